#include "records/server/AdvisoryLocks.h"

#include <array>
#include <string>

#include "records/RecordManagerApi.h"

namespace cw::recmgr {
namespace {

// Lock offsets relative to the open lock take up to 33 bits (a position is up
// to 32 bits, plus one).
constexpr int kOffsetBits = 33;

}  // namespace

AdvisoryLocks::AdvisoryLocks(std::shared_ptr<PgConnection> session, int64_t fileId)
    : session_(std::move(session)), fileId_(fileId) {}

AdvisoryLocks::~AdvisoryLocks() {
  while (!held_.empty())
    Unlock(held_.begin()->first);
}

int64_t AdvisoryLocks::Key(uint64_t offset) const {
  return (fileId_ << kOffsetBits) | static_cast<int64_t>(offset - kOpenLockOffset);
}

int AdvisoryLocks::Call(const char* function, int64_t key) const {
  const std::array<PgParam, 1> params = {key};
  PgResult result;
  if (session_->Exec(std::string("SELECT ") + function + "($1)::int::int8", params, &result) !=
      RM_STATUS_OK)
    return -1;
  int64_t answer = 0;
  if (result.rows() != 1 || !result.Int64(0, 0, &answer)) return -1;
  return answer != 0 ? 1 : 0;
}

LockOwner::Result AdvisoryLocks::TryLock(uint64_t offset, bool exclusive) {
  auto held = held_.find(offset);
  if (held != held_.end() && held->second == exclusive) return Result::kLocked;
  // A session's own locks never conflict with each other: the new kind is
  // taken beside the old one, which then goes, as a conversion would.
  int64_t key = Key(offset);
  int taken = Call(exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared", key);
  if (taken < 0) return Result::kFailed;
  if (taken == 0) return Result::kBusy;
  if (held != held_.end())
    Call(held->second ? "pg_advisory_unlock" : "pg_advisory_unlock_shared", key);
  held_[offset] = exclusive;
  return Result::kLocked;
}

void AdvisoryLocks::Unlock(uint64_t offset) {
  auto held = held_.find(offset);
  if (held == held_.end()) return;
  // A lock the server failed to release goes with the session at the latest.
  Call(held->second ? "pg_advisory_unlock" : "pg_advisory_unlock_shared", Key(offset));
  held_.erase(held);
}

bool AdvisoryLocks::HeldByOther(uint64_t offset, bool* exclusive) const {
  // pg_locks shows a bigint key as its high and low 32 bits.
  auto key = static_cast<uint64_t>(Key(offset));
  const std::array<PgParam, 2> params = {static_cast<int64_t>(key >> 32),
                                         static_cast<int64_t>(key & 0xffffffffu)};
  PgResult result;
  if (session_->Exec("SELECT (mode = 'ExclusiveLock')::int::int8 FROM pg_locks "
                     "WHERE locktype = 'advisory' AND granted AND objsubid = 1 "
                     "AND database = (SELECT oid FROM pg_database WHERE datname = "
                     "current_database()) AND classid::int8 = $1 AND objid::int8 = $2 "
                     "AND pid <> pg_backend_pid() ORDER BY 1 DESC LIMIT 1",
                     params, &result) != RM_STATUS_OK)
    return true;  // unknown counts as held: nothing is written over a lock
  if (result.rows() == 0) return false;
  int64_t isExclusive = 1;
  result.Int64(0, 0, &isExclusive);
  if (exclusive != nullptr) *exclusive = isExclusive != 0;
  return true;
}

int AdvisoryLocks::FailureStatus() const {
  return RM_STATUS_IO_ERROR;
}

}  // namespace cw::recmgr
