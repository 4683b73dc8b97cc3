#pragma once

#include <cstdint>

namespace cw::recmgr {

// Where a record file's locks lie, as offsets of lock bytes: one byte says who
// has the file open (shared: open, exclusive: open exclusively); one byte per
// record position says who holds a record lock.
inline constexpr uint64_t kOpenLockOffset = uint64_t{1} << 40;
inline uint64_t RecordLockOffset(int64_t position) {
  return kOpenLockOffset + 1 + static_cast<uint64_t>(position);
}

// One client's locks on one record file, as every other client and process
// sees them. Whatever keeps them, they vanish when the process holding them
// dies, however it dies, so a dead workstation never leaves a file or a
// record locked.
//
// Thread safety: none; the engine serializes every call.
class LockOwner {
 public:
  enum class Result { kLocked, kBusy, kFailed };

  virtual ~LockOwner() = default;

  // Takes (or converts) this owner's lock on the byte at `offset` without
  // waiting: kBusy when another owner's lock conflicts, kFailed when the lock
  // cannot be taken at all (then FailureStatus() tells the status).
  virtual Result TryLock(uint64_t offset, bool exclusive) = 0;
  virtual void Unlock(uint64_t offset) = 0;
  // Whether another owner holds a lock on the byte; *exclusive tells its kind.
  virtual bool HeldByOther(uint64_t offset, bool* exclusive = nullptr) const = 0;
  // The status a kFailed lock answers: 46 where this owner may not lock, else 2.
  virtual int FailureStatus() const = 0;
};

}  // namespace cw::recmgr
