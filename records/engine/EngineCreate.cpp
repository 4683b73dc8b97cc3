// Create: a new record file appears at its path complete or not at all. It is
// built under a temporary name beside the path and then moved there in one
// step, so a crash never leaves half a file where a record file belongs.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "records/RecordManagerApi.h"
#include "records/engine/Engine.h"
#include "records/engine/FileSchema.h"
#include "records/server/AdvisoryLocks.h"
#include "records/server/DataFolderBinding.h"
#include "records/server/ServerSchema.h"

namespace cw::recmgr {
namespace {

int CreateStatusFromErrno(int error) {
  switch (error) {
    case EEXIST:
      return RM_STATUS_FILE_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
      return RM_STATUS_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
      return RM_STATUS_DISK_FULL;
    case ENAMETOOLONG:
      return RM_STATUS_INVALID_FILE_NAME;
    default:
      return RM_STATUS_CREATE_FAILED;
  }
}

std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".create-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

void RemoveTemporary(const std::string& temporary) {
  ::unlink((temporary + "-journal").c_str());
  ::unlink(temporary.c_str());
}

// Makes the new directory entry durable.
void SyncFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Moves `from` to `to` unless `to` exists.
int MoveNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: a hard link fails the same way.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

int Engine::Create(const Request& request) {
  if (request.key == nullptr) return RM_STATUS_INVALID_FILE_NAME;
  std::string path = PathFromKeyBuffer(request.key, request.keyLength);
  if (path.empty()) return RM_STATUS_INVALID_FILE_NAME;
  if (request.keyNumber != RM_CREATE_FAIL_IF_EXISTS && request.keyNumber != RM_CREATE_REPLACE)
    return RM_STATUS_INVALID_OPERATION;
  bool replace = request.keyNumber == RM_CREATE_REPLACE;
  if (request.data == nullptr || request.dataLength == nullptr) return RM_STATUS_DATA_BUFFER_LENGTH;
  FileLayout layout;
  if (int status =
          ParseFileLayout(static_cast<const uint8_t*>(request.data), *request.dataLength, &layout))
    return status;

  FileKey key;
  std::optional<DataFolderBinding> binding;
  std::string bindingError;
  if (FindDataFolderBinding(path, &binding, &bindingError) != RM_STATUS_OK)
    return RM_STATUS_IO_ERROR;
  if (binding) {
    key.server = binding->conninfo;
    key.serverName = ServerFileName(*binding, path);
    return CreateOnServer(key, layout, replace);
  }

  struct stat existing {};
  bool exists = ::stat(path.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return CreateStatusFromErrno(errno);
  if (exists && !replace) return RM_STATUS_FILE_EXISTS;
  // Replacing a file someone has open would leave them writing to a file that
  // no longer has a name: their work would be lost. Hold its open lock
  // exclusively until the new file has taken its place.
  std::unique_ptr<LockDescriptor> oldFile;
  if (exists) {
    if (!S_ISREG(existing.st_mode)) return RM_STATUS_CREATE_FAILED;
    FileId id{existing.st_dev, existing.st_ino};
    if (files_.count(FileKey{id, {}, {}}) != 0) return RM_STATUS_FILE_LOCKED;
    if (int status = LockDescriptor::Open(path, &oldFile)) return status;
    if (FileId{oldFile->device(), oldFile->inode()} != id) return RM_STATUS_FILE_LOCKED;
    switch (oldFile->TryLock(kOpenLockOffset, true)) {
      case LockOwner::Result::kLocked:
        break;
      case LockOwner::Result::kBusy:
        return RM_STATUS_FILE_LOCKED;
      case LockOwner::Result::kFailed:
        return RM_STATUS_ACCESS_DENIED;
    }
  }

  std::string temporary = TemporaryName(path);
  int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return CreateStatusFromErrno(errno);
  if (exists) ::fchmod(fd, existing.st_mode & 07777);
  ::close(fd);  // nothing holds locks on a file made a moment ago
  if (int status = WriteEmptyRecordFile(temporary, layout)) {
    RemoveTemporary(temporary);
    return status == RM_STATUS_DISK_FULL || status == RM_STATUS_ACCESS_DENIED
               ? status
               : RM_STATUS_CREATE_FAILED;
  }
  int error = replace ? (::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno)
                      : MoveNoReplace(temporary, path);
  if (error != 0) {
    RemoveTemporary(temporary);
    return CreateStatusFromErrno(error);
  }
  SyncFolderOf(path);
  return RM_STATUS_OK;
}

int Engine::CreateOnServer(const FileKey& key, const FileLayout& layout, bool replace) {
  std::shared_ptr<PgConnection> shared;
  if (int status = sessions_.Shared(key.server, &shared)) return status;
  // As on a local disk, a file someone has open is not replaced under them:
  // its open lock is held exclusively until the new file has taken its place.
  std::unique_ptr<AdvisoryLocks> oldFile;
  if (replace) {
    if (files_.count(key) != 0) return RM_STATUS_FILE_LOCKED;
    ServerFile old;
    int status = FindRecordFile(shared.get(), key.serverName, &old);
    if (status == RM_STATUS_OK) {
      oldFile = std::make_unique<AdvisoryLocks>(shared, old.id);
      switch (oldFile->TryLock(kOpenLockOffset, true)) {
        case LockOwner::Result::kLocked:
          break;
        case LockOwner::Result::kBusy:
          return RM_STATUS_FILE_LOCKED;
        case LockOwner::Result::kFailed:
          return oldFile->FailureStatus();
      }
    } else if (status != RM_STATUS_FILE_NOT_FOUND) {
      return RM_STATUS_CREATE_FAILED;
    }
  }
  ServerFile created;
  int status = CreateRecordFile(shared.get(), key.serverName, layout, replace, &created);
  return status == RM_STATUS_FILE_EXISTS || status == RM_STATUS_FILE_LOCKED ||
                 status == RM_STATUS_ACCESS_DENIED || status == RM_STATUS_DISK_FULL ||
                 status == RM_STATUS_OK
             ? status
             : RM_STATUS_CREATE_FAILED;
}

}  // namespace cw::recmgr
