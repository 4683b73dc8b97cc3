#pragma once

#include <string>
#include <vector>

#include "records/engine/FileLayout.h"
#include "records/engine/Sqlite.h"

namespace cw::recmgr {

// How a record file looks inside: an SQLite database (rollback journal) marked
// with this library's application id and format version, holding exactly
//   definition(id, create_buffer)        the layout as given to Create
//   counters(id, record_count, next_position, change_sequence)
//   records(position, version, data, key0, key1, ...)
// and one index per key over its sortable key column (unique unless the key
// allows duplicates; the position breaks ties, so duplicates keep their order).
// A record's position never changes and is never reused; its version is the
// file's change sequence at its last write, so (position, version) names one
// state of one record for the file's whole life.

// The statements that create a file of this layout, in order.
std::vector<std::string> SchemaStatements(const FileLayout& layout);

// The name of key k's column.
std::string KeyColumn(size_t key);

// Checks the first bytes of a file (read through `fd`, which stays open) before
// SQLite is let near it: an SQLite rollback-journal database of this library's
// kind and format version, not shorter than its header says. Answers 0 or 2.
int CheckHeader(int fd);
// The part of that check that holds while a journal may still have to repair
// the first page: an SQLite file in rollback-journal mode. Answers 0 or 2.
int CheckJournalMode(int fd);

// Checks that schema `schema` of `db` is a record file of this library's
// format and nothing else, and reads its layout. Answers 0 or 2 (or 85 when
// another client's commit keeps the file busy).
int ReadLayout(sqlite3* db, const std::string& schema, FileLayout* layout);

// Writes a new, empty record file at `path`, which must not exist, synced to
// disk. Answers 0 or a status; on failure `path` may be left behind.
int WriteEmptyRecordFile(const std::string& path, const FileLayout& layout);

}  // namespace cw::recmgr
