#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/engine/FileLayout.h"
#include "records/server/PgConnection.h"

namespace cw::recmgr {

// How record files live in a PostgreSQL database, all in schema "recmgr":
//   recmgr.files(id, path, create_buffer, record_count, next_position,
//                change_sequence)
// catalogues every record file by its path relative to the data folder bound
// to the server (unique; the bytes of the name, as file names are bytes), with its create buffer
// exactly as FileLayout::CreateBuffer gives it and its counters (those of FileSchema.h). Each
// record file is then one table
//   recmgr.file_<id>(position, version, data, checksum, key0, ..., keyN)
// with `position` its primary key, `checksum` RecordChecksum(position, data)
// and keyK (KeyColumn, FileSchema.h) the sortable key (FileLayout.h) of key K. Key K has one index:
// on (keyK) and unique when the key allows no duplicates, else on (keyK, position), so duplicates
// keep the order they were inserted in. bytea compares byte by byte whatever the database's
// collation, so the server orders keys exactly as the local engine does.
//
// Every function answers 0 or a record manager status and, on failure,
// leaves PgConnection::LastError() telling why.
//
// Thread safety: none; one thread per connection.

// A record file as the catalogue knows it.
struct ServerFile {
  int64_t id = 0;
  std::string path;  // relative to the data folder
  FileLayout layout;
  std::string table;  // the qualified name of its records table
};

// Creates the schema and the catalogue where they do not exist yet.
// REQUIRES: no transaction open on `connection`. Two sessions doing so at the
// same moment may see one fail; setting up a server is one session's work.
int CreateCatalogue(PgConnection* connection);

// Creates record file `path` with `layout` in one transaction. An existing
// file of that path answers 59, unless `replace`: then it is dropped with its
// records and the new one takes its place in the same transaction (85 while
// another client's transaction uses it). `path` must be relative and not
// empty (else 11). Inside a transaction of the caller's it answers 37 and
// does nothing. REQUIRES: the catalogue exists.
int CreateRecordFile(PgConnection* connection, const std::string& path, const FileLayout& layout,
                     bool replace, ServerFile* file);

// CreateRecordFile inside the caller's open transaction, which it neither
// commits nor rolls back: the file is there for others once the caller
// commits, and gone with a rollback, so that many files are made at once.
// Answers as CreateRecordFile (39 when no transaction is open); after a
// failure the caller rolls back.
int CreateRecordFileInTransaction(PgConnection* connection, const std::string& path,
                                  const FileLayout& layout, bool replace, ServerFile* file);

// Finds record file `path`: 0, or 12 when there is none; 2 when its create
// buffer is not one this library reads.
int FindRecordFile(PgConnection* connection, const std::string& path, ServerFile* file);

// Drops record file `path` and its records in one transaction: 0, or 12 when
// there is none; 37 and nothing done inside a transaction of the caller's.
int DropRecordFile(PgConnection* connection, const std::string& path);
// DropRecordFile inside the caller's open transaction (39 when none is open),
// which it neither commits nor rolls back.
int DropRecordFileInTransaction(PgConnection* connection, const std::string& path);

// The paths of every record file in the catalogue, in byte order.
int ListRecordFiles(PgConnection* connection, std::vector<std::string>* paths);

}  // namespace cw::recmgr
