#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/engine/FileLayout.h"

namespace cw::recmgr {

// The file-wide counters kept with a record file (see FileSchema.h).
struct Counters {
  int64_t recordCount = 0;
  int64_t nextPosition = 1;
  int64_t changeSequence = 0;
};

// One record as stored.
struct RecordRow {
  int64_t position = 0;
  int64_t version = 0;
  std::string data;  // exactly the record length
};

enum class Seek { kEqual, kGreater, kGreaterOrEqual, kLess, kLessOrEqual, kFirst, kLast };

// The records of one record file as one connection or session sees them,
// whatever keeps them: the engine reads, steps and writes through this alone,
// so that its cursors, read-ahead, record locks and write rules serve every
// kind of store.
//
// Every status is 0 or a record manager status. Sortable keys are those of
// FileLayout.h. A stored row that is damaged (data not exactly the record
// length, a checksum that does not match) answers 2.
//
// Thread safety: none; the engine serializes every call.
class RecordAccess {
 public:
  virtual ~RecordAccess() = default;

  // The record `seek` finds on `key` (`sortable` is ignored by kFirst/kLast).
  // Answers 4 when kEqual finds none, 9 when any other seek finds none.
  virtual int Find(size_t key, Seek seek, const std::string& sortable, RecordRow* row) = 0;
  // Fills rows[0..*count) with up to `limit` records that follow (or, when
  // !forward, precede) the position (sortable, position) in key order.
  // Reuses the rows' storage.
  virtual int Scan(size_t key, bool forward, const std::string& sortable, int64_t position,
                   size_t limit, std::vector<RecordRow>* rows, size_t* count) = 0;
  // The record at `position`: 0, or 43 when there is none.
  virtual int Fetch(int64_t position, RecordRow* row) = 0;
  virtual int ReadCounters(Counters* counters) = 0;
  // The largest sortable key of `key`; *found false in an empty file.
  virtual int HighestSortable(size_t key, std::string* sortable, bool* found) = 0;

  // Writes. REQUIRE: a write transaction is open where the store reads and
  // writes (see FileBackend.h).
  // Takes the file's write lock until the transaction ends, waiting at most
  // kBusyWait: 0, or 85 while another client's transaction holds it.
  virtual int TakeWriteLock() = 0;
  virtual int WriteCounters(const Counters& counters) = 0;
  // `sortables` holds one sortable key per key of the layout. A unique key's
  // value already taken answers 5.
  virtual int Insert(const RecordRow& row, const std::vector<std::string>& sortables) = 0;
  // Replaces record row.position, if its version is still `readVersion` (the
  // one the caller read), with row's version and data: 0, or 80 when it was
  // changed or deleted since.
  virtual int Update(const RecordRow& row, const std::vector<std::string>& sortables,
                     int64_t readVersion) = 0;
  // Deletes record `position` if its version is still `readVersion`: 0, or
  // 80 when it was changed or deleted since.
  virtual int Delete(int64_t position, int64_t readVersion) = 0;
};

}  // namespace cw::recmgr
