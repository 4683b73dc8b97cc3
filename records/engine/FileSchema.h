#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/engine/FileLayout.h"
#include "records/engine/Sqlite.h"

namespace cw::recmgr {

// How a record file looks inside: an SQLite database (rollback journal) marked
// with this library's application id and format version, holding exactly
//   definition(id, create_buffer)        the layout as given to Create
//   counters(id, record_count, next_position, change_sequence)
//   records(position, version, data, key0, key1, ..., checksum)
// and one index per key over its sortable key column (unique unless the key
// allows duplicates; the position breaks ties, so duplicates keep their order).
// `checksum` is RecordChecksum(position, data) (RecordChecksum.h). Files of
// format version 1 lack that column; they are read as they are where they
// cannot be written, and upgraded (UpgradeRecordFile) where they can.
// A record's position never changes and is never reused; its version is the
// file's change sequence at its last write, so (position, version) names one
// state of one record for the file's whole life.

// The statements that create a file of this layout, in order.
std::vector<std::string> SchemaStatements(const FileLayout& layout);

// The name of key k's column.
std::string KeyColumn(size_t key);

// Checks the first bytes of a file (read through `fd`, which stays open) before
// SQLite is let near it: an SQLite rollback-journal database of this library's
// kind and of a format version it reads, not shorter than its header says.
// Answers 0 or 2.
int CheckHeader(int fd);
// Whether `header` (a file's first bytes, at least 100 of them) begins a file
// of this library, of any format version: tools that copy files must know
// them all, including versions newer than their own.
bool IsRecordFileHeader(std::string_view header);
// The part of that check that holds while a journal may still have to repair
// the first page: an SQLite file in rollback-journal mode. Answers 0 or 2.
int CheckJournalMode(int fd);

// Checks that schema `schema` of `db` is a record file of this library's
// format and nothing else, and reads its layout and whether its records carry
// checksums (false only for a version 1 file). Answers 0 or 2 (or 85 when
// another client's commit keeps the file busy).
int ReadLayout(sqlite3* db, const std::string& schema, FileLayout* layout, bool* checksums);

// Brings a version 1 file, which ReadLayout read as schema "main" of
// `connection`, to the current version in one transaction: adds the checksum
// column, fills every record's checksum and sets the version, so that its
// schema is then exactly that of a new file. *checksums tells whether the file
// now carries checksums. Answers 0, also when the file or its folder is not
// writable (the file stays as it was, to be read without checks); otherwise
// the failure's status (85 while another client writes), the file unchanged.
int UpgradeRecordFile(Connection* connection, const std::string& path, bool* checksums);

// Writes a new, empty record file at `path`, which must not exist, synced to
// disk. Answers 0 or a status; on failure `path` may be left behind.
int WriteEmptyRecordFile(const std::string& path, const FileLayout& layout);

}  // namespace cw::recmgr
