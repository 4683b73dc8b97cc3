#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "records/engine/FileLayout.h"
#include "records/engine/RecordAccess.h"
#include "records/engine/Sqlite.h"

namespace cw::recmgr {

// The largest position a record may have: callers see positions as 4 bytes.
inline constexpr int64_t kMaxPosition = std::numeric_limits<uint32_t>::max();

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
class RecordStore : public RecordAccess {
 public:
  // REQUIRES: `db` and `layout` outlive the store; `checksums` as ReadLayout
  // found it for this schema.
  RecordStore(sqlite3* db, std::string schema, const FileLayout* layout, bool checksums);

  const std::string& schema() const { return schema_; }
  bool checksums() const { return checksums_; }

  // RecordAccess. Update and Delete compare versions in the statement that
  // writes.
  int Find(size_t key, Seek seek, const std::string& sortable, RecordRow* row) override;
  int Scan(size_t key, bool forward, const std::string& sortable, int64_t position, size_t limit,
           std::vector<RecordRow>* rows, size_t* count) override;
  int Fetch(int64_t position, RecordRow* row) override;
  int ReadCounters(Counters* counters) override;
  int HighestSortable(size_t key, std::string* sortable, bool* found) override;
  // REQUIRES (writes): the connection holds a write transaction on this schema.
  int TakeWriteLock() override;
  int WriteCounters(const Counters& counters) override;
  int Insert(const RecordRow& row, const std::vector<std::string>& sortables) override;
  int Update(const RecordRow& row, const std::vector<std::string>& sortables,
             int64_t readVersion) override;
  int Delete(int64_t position, int64_t readVersion) override;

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
