#pragma once

#include <string>
#include <vector>

#include "records/engine/RecordAccess.h"
#include "records/engine/RecordStore.h"
#include "records/server/PgConnection.h"
#include "records/server/ServerSchema.h"

namespace cw::recmgr {

// The records of one record file on a PostgreSQL server (ServerSchema.h) as
// one session sees them: the server's counterpart of RecordStore, with the
// same operations and statuses. Its statements are prepared once per session,
// named after the file's id, so a file dropped and created again never meets
// the old file's statements.
//
// Every status is 0 or a record manager status. Sortable keys are those of
// FileLayout.h. A row whose data is not exactly the record length, or whose
// checksum does not match its position and data, answers 2. A file dropped
// since `file` was found answers 12 (its catalogue row is gone) or 2 (its
// table is). After a failed statement inside a transaction the server
// accepts nothing more in it: the caller rolls back.
//
// Thread safety: none; one thread per connection.
class ServerRecordStore : public RecordAccess {
 public:
  // REQUIRES: `connection` and `file` outlive the store.
  ServerRecordStore(PgConnection* connection, const ServerFile* file);

  // The record `seek` finds on `key` (`sortable` is ignored by kFirst/kLast).
  // Answers 4 when kEqual finds none, 9 when any other seek finds none.
  int Find(size_t key, Seek seek, const std::string& sortable, RecordRow* row) override;
  // Fills rows[0..*count) with up to `limit` records that follow (or, when
  // !forward, precede) the position (sortable, position) in key order.
  // Reuses the rows' storage.
  int Scan(size_t key, bool forward, const std::string& sortable, int64_t position, size_t limit,
           std::vector<RecordRow>* rows, size_t* count) override;
  // The record at `position`: 0, or 43 when there is none.
  int Fetch(int64_t position, RecordRow* row) override;
  int ReadCounters(Counters* counters) override;
  // The largest sortable key of `key`; *found false in an empty file.
  int HighestSortable(size_t key, std::string* sortable, bool* found) override;

  // Writes run in the connection's open transaction (each on its own when
  // none is open). The engine opens one and takes the write lock first.
  //
  // Takes the file's write lock (its catalogue row, until the transaction
  // ends), waiting at most kBusyWait: 0, or 85 while another client's
  // transaction holds it. REQUIRES: a transaction is open on the connection.
  int TakeWriteLock() override;
  int WriteCounters(const Counters& counters) override;
  // `sortables` holds one sortable key per key of the layout. A unique key's
  // value already taken answers 5.
  int Insert(const RecordRow& row, const std::vector<std::string>& sortables) override;
  // Replaces record row.position, if its version is still `readVersion` (the
  // one the caller read), with row's version and data: 0, or 80 when another
  // client changed or deleted it since. The comparison and the write are one
  // statement, so nothing slips in between even without the write lock.
  int Update(const RecordRow& row, const std::vector<std::string>& sortables,
             int64_t readVersion) override;
  // Deletes record `position` if its version is still `readVersion`: 0, or 80
  // when another client changed or deleted it since.
  int Delete(int64_t position, int64_t readVersion) override;

 private:
  // Prepares statement `kind` (unique per file and kind) from `sql` the first
  // time, then runs it.
  int Run(const std::string& kind, const std::string& sql, std::span<const PgParam> params,
          PgResult* result);
  // "SELECT <the columns ReadRow reads> FROM <the table>".
  std::string SelectRows() const;
  int ReadRow(const PgResult& result, int index, RecordRow* row) const;
  int ReadRows(const PgResult& result, size_t limit, std::vector<RecordRow>* rows,
               size_t* count) const;
  // Runs `sql` (an UPDATE or DELETE of the table) on the record whose
  // position is $1 and version $2: answers 80 when it touched none.
  int WriteVersioned(const std::string& kind, const std::string& sql,
                     std::span<const PgParam> params);

  PgConnection* connection_;
  const ServerFile* file_;
  std::string prefix_;  // of the file's statement names
};

}  // namespace cw::recmgr
