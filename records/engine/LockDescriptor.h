#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "records/engine/LockOwner.h"

namespace cw::recmgr {

// The lock bytes (LockOwner.h) lie far beyond SQLite's own lock bytes (which
// sit at 1 GiB) and beyond any real file size, so that locking them never
// touches data or SQLite's locking.
static_assert(kOpenLockOffset > (uint64_t{1} << 30));

// The status of a failed look at or open of a record file's path (errno).
int StatusFromErrno(int error);

// A descriptor of a record file used only for locks: open-file-description
// locks, which belong to this descriptor (so each client in a process, having
// its own, is a separate lock owner) and vanish when the process dies, however
// it dies.
//
// Closing any descriptor of a file drops every classic POSIX lock the process
// holds on it, SQLite's included. So a LockDescriptor is opened once per client
// and file and destroyed only when no SQLite connection of the process has the
// file open any more.
//
// Thread safety: none; the engine serializes every call.
class LockDescriptor : public LockOwner {
 public:
  // Opens `path` for reading and writing, or for reading when writing is not
  // allowed. Answers 0, 12 (missing), 46 (not allowed) or 2.
  static int Open(const std::string& path, std::unique_ptr<LockDescriptor>* out);
  ~LockDescriptor() override;
  LockDescriptor(const LockDescriptor&) = delete;
  LockDescriptor& operator=(const LockDescriptor&) = delete;

  int fd() const { return fd_; }
  bool writable() const { return writable_; }
  // The identity of the file the descriptor is open on.
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }

  // LockOwner, on the lock bytes of the file.
  Result TryLock(uint64_t offset, bool exclusive) override;
  void Unlock(uint64_t offset) override;
  bool HeldByOther(uint64_t offset, bool* exclusive = nullptr) const override;
  // 46 on a descriptor open for reading only.
  int FailureStatus() const override;

 private:
  LockDescriptor(int fd, bool writable);

  int fd_;
  bool writable_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace cw::recmgr
