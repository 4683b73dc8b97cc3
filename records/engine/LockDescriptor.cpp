/*
 * Opens a record file once per client only for locking, and takes, tests and drops one-byte
 * open-file-description locks on it. Each descriptor's locks belong to that descriptor, so two
 * clients of one process conflict as two processes would. Failures of opening a path map from
 * errno to record manager statuses.
 */
#include "records/engine/LockDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "records/RecordManagerApi.h"

namespace cw::recmgr {
namespace {

// Describes exactly one byte at `offset` from the file's start, so the open byte and each record's
// byte lock independently.
struct flock ByteLock(short type, uint64_t offset) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = 1;
  lock.l_pid = 0;  // required for open-file-description locks
  return lock;
}

}  // namespace

int StatusFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return RM_STATUS_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return RM_STATUS_ACCESS_DENIED;
    case ENAMETOOLONG:
      return RM_STATUS_INVALID_FILE_NAME;
    default:
      return RM_STATUS_IO_ERROR;
  }
}

LockDescriptor::LockDescriptor(int fd, bool writable) : fd_(fd), writable_(writable) {
  struct stat info {};
  if (::fstat(fd_, &info) == 0) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
}

LockDescriptor::~LockDescriptor() {
  ::close(fd_);
}

int LockDescriptor::Open(const std::string& path, std::unique_ptr<LockDescriptor>* out) {
  bool writable = true;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  // Without write permission, or on a read-only disk, the file is still opened for reading; such a
  // descriptor cannot take an exclusive lock, so that lock comes back as kFailed and FailureStatus
  // answers 46.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    writable = false;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  }
  if (fd < 0) return StatusFromErrno(errno);
  out->reset(new LockDescriptor(fd, writable));
  return RM_STATUS_OK;
}

LockDescriptor::Result LockDescriptor::TryLock(uint64_t offset, bool exclusive) {
  struct flock lock = ByteLock(exclusive ? F_WRLCK : F_RDLCK, offset);
  if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) return Result::kLocked;
  return (errno == EAGAIN || errno == EACCES) ? Result::kBusy : Result::kFailed;
}

void LockDescriptor::Unlock(uint64_t offset) {
  struct flock lock = ByteLock(F_UNLCK, offset);
  ::fcntl(fd_, F_OFD_SETLK, &lock);
}

bool LockDescriptor::HeldByOther(uint64_t offset, bool* exclusive) const {
  // Probing with a write lock reports any lock another description holds on the byte, shared or
  // exclusive; this descriptor's own locks never conflict with the probe, so they are not
  // reported.
  struct flock lock = ByteLock(F_WRLCK, offset);
  if (::fcntl(fd_, F_OFD_GETLK, &lock) != 0) {
    // Unknown: say held, so that no write goes past a lock it could not see.
    if (exclusive != nullptr) *exclusive = true;
    return true;
  }
  if (exclusive != nullptr) *exclusive = lock.l_type == F_WRLCK;
  return lock.l_type != F_UNLCK;
}

int LockDescriptor::FailureStatus() const {
  return writable_ ? RM_STATUS_IO_ERROR : RM_STATUS_ACCESS_DENIED;
}

}  // namespace cw::recmgr
