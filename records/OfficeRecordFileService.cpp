/*
 * Decides for each path whether its record file lives on a record server, by looking for
 * RM_SERVER_BINDING_FILE in the folders above it, and sends each request either to the local file
 * service or to the record manager. Server requests first check the 255-character path limit and
 * load the manager. They then work through OneFile, a scoped open of one file that is closed again
 * on destruction. Record manager statuses become Status values whose text names the path and gives
 * the manager's description.
 */
#include "records/OfficeRecordFileService.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/FileNames.h"
#include "records/RecordManagerApi.h"

namespace cw {
namespace {

constexpr std::size_t kPositionBlockSize = 128;
constexpr std::size_t kKeyBufferSize = 256;
constexpr std::size_t kStatBufferSize = 1920;
// Bytes 6 to 9 of a Stat answer hold the record count; a create buffer has
// zeros there.
constexpr std::size_t kRecordCountAt = 6;
constexpr std::size_t kRecordCountSize = 4;

// One record file opened through the record manager for one question.
class OneFile {
 public:
  OneFile(RecordManagerBinding& manager, const std::string& path) : manager_(manager) {
    // At most 255 path bytes are copied, so the key buffer always ends with a zero byte.
    std::memcpy(key_.data(), path.data(), std::min(path.size(), kKeyBufferSize - 1));
  }
  ~OneFile() {
    // Only a successful Open leaves something to close.
    if (open_) {
      std::uint16_t length = 0;
      manager_.Call(RM_CLOSE, block_.data(), nullptr, &length, key_.data(), 0, 0);
    }
  }
  OneFile(const OneFile&) = delete;
  OneFile& operator=(const OneFile&) = delete;

  int Open() {
    char owner[1] = {'\0'};
    std::uint16_t length = 0;
    // The open is read-only with an empty owner name; open_ records success so the destructor
    // closes only a file that really opened.
    const int status = manager_.Call(RM_OPEN, block_.data(), owner, &length, key_.data(),
                                     kKeyBufferSize - 1, RM_MODE_READ_ONLY);
    open_ = status == RM_STATUS_OK;
    return status;
  }
  // The buffer that creates a file of this one's layout.
  int CreateBuffer(std::string* buffer) {
    std::array<char, kStatBufferSize> stat{};
    std::uint16_t length = kStatBufferSize;
    const int status = manager_.Call(RM_STAT, block_.data(), stat.data(), &length, key_.data(),
                                     kKeyBufferSize - 1, 0);
    if (status != RM_STATUS_OK) return status;
    // The buffer takes the length the manager reported, which may be shorter than kStatBufferSize.
    buffer->assign(stat.data(), length);
    std::memset(buffer->data() + kRecordCountAt, 0, kRecordCountSize);
    return RM_STATUS_OK;
  }

 private:
  RecordManagerBinding& manager_;
  std::array<char, kPositionBlockSize> block_{};
  std::array<char, kKeyBufferSize> key_{};
  bool open_ = false;
};

// The record manager takes paths of at most 255 characters.
Status CheckPathLength(const std::string& path) {
  if (path.size() < kKeyBufferSize) return Status::Ok();
  return Status::InvalidArgument(path + " is longer than 255 characters.");
}

// Every status, even success, is described first; NotFound, AlreadyExists and Busy cover the three
// statuses callers tell apart, and all others become IOError.
Status FromRecordManager(RecordManagerBinding& manager, int status, const std::string& path) {
  const std::string message = path + ": " + manager.Describe(status);
  switch (status) {
    case RM_STATUS_OK:
      return Status::Ok();
    case RM_STATUS_FILE_NOT_FOUND:
      return Status::NotFound(message);
    case RM_STATUS_FILE_EXISTS:
      return Status::AlreadyExists(message);
    case RM_STATUS_FILE_LOCKED:
      return Status::Busy(message);
    default:
      return Status::IOError(message);
  }
}

}  // namespace

OfficeRecordFileService::OfficeRecordFileService(Env& env, RecordManagerBinding& manager)
    : env_(env), manager_(manager), files_(env) {}

bool OfficeRecordFileService::OnServer(const std::string& path) {
  // Walks up from the nearest folder: for "/data/firm/clients.dat" it checks "/data/firm" and then
  // "/data", and stops before the root because a slash at index 0 ends the loop.
  for (std::size_t slash = path.find_last_of('/'); slash != std::string::npos && slash > 0;
       slash = path.find_last_of('/', slash - 1)) {
    if (env_.FileExists(JoinPath(path.substr(0, slash), RM_SERVER_BINDING_FILE))) return true;
  }
  return false;
}

Status OfficeRecordFileService::Loaded() {
  std::string message;
  if (!manager_.Load(&message)) return Status::IOError(message);
  return Status::Ok();
}

std::string OfficeRecordFileService::StoredPath(const std::string& path) {
  // A server matches names without regard to case itself.
  return OnServer(path) ? path : files_.StoredPath(path);
}

Status OfficeRecordFileService::Exists(const std::string& path) {
  // A local path never loads the record manager.
  if (!OnServer(path)) return files_.Exists(path);
  if (Status length = CheckPathLength(path); !length.ok()) return length;
  if (Status loaded = Loaded(); !loaded.ok()) return loaded;
  OneFile file(manager_, path);
  return FromRecordManager(manager_, file.Open(), path);
}

Status OfficeRecordFileService::CopyEmptyClone(const std::string& clone_path,
                                               const std::string& target_path) {
  if (!OnServer(target_path)) return files_.CopyEmptyClone(clone_path, target_path);
  // Both paths are length-checked before the manager is loaded.
  for (const std::string* path : {&clone_path, &target_path}) {
    if (Status length = CheckPathLength(*path); !length.ok()) return length;
  }
  if (Status loaded = Loaded(); !loaded.ok()) return loaded;
  std::string buffer;
  {
    OneFile clone(manager_, clone_path);
    int status = clone.Open();
    // CreateBuffer runs only on a clone that opened; either failure is reported against
    // clone_path.
    if (status == RM_STATUS_OK) status = clone.CreateBuffer(&buffer);
    if (status != RM_STATUS_OK) return FromRecordManager(manager_, status, clone_path);
  }
  std::array<char, kPositionBlockSize> block{};
  std::array<char, kKeyBufferSize> key{};
  std::memcpy(key.data(), target_path.data(), std::min(target_path.size(), kKeyBufferSize - 1));
  // The create takes the clone's stat answer, with its record count zeroed, as the new file's
  // specification.
  auto length = static_cast<std::uint16_t>(buffer.size());
  const int status = manager_.Call(RM_CREATE, block.data(), buffer.data(), &length, key.data(),
                                   kKeyBufferSize - 1, RM_CREATE_FAIL_IF_EXISTS);
  return FromRecordManager(manager_, status, target_path);
}

Status OfficeRecordFileService::Remove(const std::string& path) {
  if (!OnServer(path)) return files_.Remove(path);
  return Status::InvalidArgument(path + " is kept by a record server, which removes no files.");
}

}  // namespace cw
