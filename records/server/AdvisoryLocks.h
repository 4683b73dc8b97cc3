#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "records/engine/LockOwner.h"
#include "records/server/PgConnection.h"

namespace cw::recmgr {

// One client's locks on one record file on a server: session-level advisory
// locks of the client's own session, keyed by the file's id and the lock
// byte's offset. Every session of the server (every client of every
// workstation) sees them, and they vanish when the session ends, also when
// the workstation dies.
//
// Shares the session with the client's other files and its transactions.
//
// Thread safety: none; the engine serializes every call.
class AdvisoryLocks : public LockOwner {
 public:
  // REQUIRES: 0 < fileId < 2^30 (ServerSchema ids), `session` not null.
  AdvisoryLocks(std::shared_ptr<PgConnection> session, int64_t fileId);
  // Releases what it still holds.
  ~AdvisoryLocks() override;
  AdvisoryLocks(const AdvisoryLocks&) = delete;
  AdvisoryLocks& operator=(const AdvisoryLocks&) = delete;

  Result TryLock(uint64_t offset, bool exclusive) override;
  void Unlock(uint64_t offset) override;
  bool HeldByOther(uint64_t offset, bool* exclusive = nullptr) const override;
  // 2: a lock the server does not grant or answer is a failure of the server.
  int FailureStatus() const override;

 private:
  // The advisory lock key of the lock byte at `offset`.
  int64_t Key(uint64_t offset) const;
  // Runs `function` (a pg_*advisory* function of one bigint) on `key`:
  // 1 or 0 for what it answered, -1 on failure.
  int Call(const char* function, int64_t key) const;

  std::shared_ptr<PgConnection> session_;
  int64_t fileId_;
  std::map<uint64_t, bool> held_;  // offset -> exclusive
};

}  // namespace cw::recmgr
