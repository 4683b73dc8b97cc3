#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "records/engine/FileLayout.h"
#include "records/engine/Sqlite.h"

namespace cw::recmgr {

// The file-wide counters kept in the file (see FileSchema.h).
struct Counters {
  int64_t recordCount = 0;
  int64_t nextPosition = 1;
  int64_t changeSequence = 0;
};

// The largest position a record may have: callers see positions as 4 bytes.
inline constexpr int64_t kMaxPosition = std::numeric_limits<uint32_t>::max();

// One record as stored.
struct RecordRow {
  int64_t position = 0;
  int64_t version = 0;
  std::string data;  // exactly the record length
};

enum class Seek { kEqual, kGreater, kGreaterOrEqual, kLess, kLessOrEqual, kFirst, kLast };

// The records of one record file as one schema of one connection sees them:
// the file's shared connection ("main"), or a client's transaction connection
// where the file is attached. Keeps its prepared statements; every call resets
// what it used, so nothing stays open between calls.
//
// Every status is 0 or a record manager status. Sortable keys are those of
// FileLayout.h. A row whose data is not exactly the record length, or (in a
// file with checksums) whose checksum does not match its position and data,
// answers 2. A file without checksums is read unchecked and never written:
// writes answer 46.
//
// Thread safety: none; the engine serializes every call.
class RecordStore {
 public:
  // REQUIRES: `db` and `layout` outlive the store; `checksums` as ReadLayout
  // found it for this schema.
  RecordStore(sqlite3* db, std::string schema, const FileLayout* layout, bool checksums);

  const std::string& schema() const { return schema_; }
  bool checksums() const { return checksums_; }

  // The record `seek` finds on `key` (`sortable` is ignored by kFirst/kLast).
  // Answers 4 when kEqual finds none, 9 when any other seek finds none.
  int Find(size_t key, Seek seek, const std::string& sortable, RecordRow* row);
  // Fills rows[0..*count) with up to `limit` records that follow (or, when
  // !forward, precede) the position (sortable, position) in key order.
  // Reuses the rows' storage.
  int Scan(size_t key, bool forward, const std::string& sortable, int64_t position, size_t limit,
           std::vector<RecordRow>* rows, size_t* count);
  // The record at `position`: 0, or 43 when there is none.
  int Fetch(int64_t position, RecordRow* row);
  int ReadCounters(Counters* counters);
  // The largest sortable key of `key`; *found false in an empty file.
  int HighestSortable(size_t key, std::string* sortable, bool* found);

  // Writes. REQUIRE: the connection holds a write transaction on this schema.
  // Takes the file's write lock (waiting at most kBusyWait): 0 or 85.
  int TakeWriteLock();
  int WriteCounters(const Counters& counters);
  // `sortables` holds one sortable key per key of the layout.
  int Insert(const RecordRow& row, const std::vector<std::string>& sortables);
  int Update(const RecordRow& row, const std::vector<std::string>& sortables);
  int Delete(int64_t position);

 private:
  static constexpr size_t kSeekCount = 7;
  struct KeyStatements {
    std::array<Statement, kSeekCount> find;
    Statement sameForward, sameBackward, beyondForward, beyondBackward, highest;
  };

  Statement* Prepared(Statement* statement, const std::string& sql, int* status);
  std::string Table() const;
  // "SELECT <the columns ReadRow reads> FROM <the table>".
  std::string SelectRows() const;
  int ReadRows(sqlite3_stmt* statement, size_t limit, std::vector<RecordRow>* rows, size_t* count);
  int ReadRow(sqlite3_stmt* statement, RecordRow* row) const;
  int StepWrite(sqlite3_stmt* statement) const;
  // The parameter number of the checksum in the insert and update statements.
  int ChecksumParameter() const;
  void BindRecord(sqlite3_stmt* statement, const RecordRow& row,
                  const std::vector<std::string>& sortables) const;

  sqlite3* db_;
  std::string schema_;
  const FileLayout* layout_;
  bool checksums_;
  std::vector<KeyStatements> keys_;
  Statement fetch_, readCounters_, writeCounters_, writeLock_, insert_, update_, delete_;
};

}  // namespace cw::recmgr
