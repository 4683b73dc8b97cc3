/*
 * Implements Env over POSIX calls, with one process-wide instance from Env::Default. Failing calls
 * become a Status through ErrnoStatus. Descriptor closes a descriptor on early returns, and
 * release hands it either to an explicit close or to a PosixFileLock, which then owns it. Writes
 * that must survive a crash are flushed with fsync, and a rename also flushes the destination's
 * folder so the new entry is durable.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/Env.h"

namespace cw {
namespace {

// Builds e.g. "Cannot open /tmp/x: " plus the strerror text. ENOENT becomes NotFound so callers
// can treat a missing file as an ordinary answer, EEXIST becomes AlreadyExists, and anything else
// becomes IOError.
Status ErrnoStatus(const std::string& what, const std::string& path, int error) {
  std::string message = what + " " + path + ": " + std::strerror(error);
  if (error == ENOENT) return Status::NotFound(message);
  if (error == EEXIST) return Status::AlreadyExists(message);
  return Status::IOError(message);
}

// Closes a descriptor on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // The destructor skips -1, so after this the caller must close the returned descriptor.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// A write may take fewer bytes than asked, so the view is advanced by what was written and the
// rest is sent again; an interrupted write is retried.
Status WriteAll(int fd, std::string_view data, const std::string& path) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus("Cannot write", path, errno);
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return Status::Ok();
}

// "a/b/c" gives "a/b", "c" gives ".", and "/c" gives "/" rather than an empty string.
std::string ParentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes a rename durable: the directory entry itself must reach the disk.
void SyncFolder(const std::string& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Failures to open or flush the folder are ignored, so the caller's rename still reports
  // success.
  if (fd.get() >= 0) ::fsync(fd.get());
}

class PosixFileLock final : public FileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}
  ~PosixFileLock() override { ::close(fd_); }

 private:
  int fd_;
};

class PosixEnv final : public Env {
 public:
  Status ReadFile(const std::string& path, std::string* contents) override {
    contents->clear();
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return ErrnoStatus("Cannot open", path, errno);
    // contents grows chunk by chunk until read returns 0 at end of file; on an error it keeps what
    // was read so far.
    char buffer[64 * 1024];
    for (;;) {
      ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        return ErrnoStatus("Cannot read", path, errno);
      }
      if (got == 0) return Status::Ok();
      contents->append(buffer, static_cast<size_t>(got));
    }
  }

  Status WriteFile(const std::string& path, std::string_view data) override {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return ErrnoStatus("Cannot create", path, errno);
    Status status = WriteAll(fd.get(), data, path);
    // fsync before close means a successful return has the data on disk; it is skipped once
    // writing has failed.
    if (status.ok() && ::fsync(fd.get()) != 0) status = ErrnoStatus("Cannot flush", path, errno);
    // release keeps the Descriptor from closing the number a second time; a close error is
    // reported only when nothing failed earlier, so the first failure is the one returned.
    if (::close(fd.release()) != 0 && status.ok()) {
      status = ErrnoStatus("Cannot close", path, errno);
    }
    return status;
  }

  Status RenameFile(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return ErrnoStatus("Cannot rename", from, errno);
    SyncFolder(ParentFolder(to));
    return Status::Ok();
  }

  Status RemoveFile(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return ErrnoStatus("Cannot delete", path, errno);
    return Status::Ok();
  }

  Status CopyFileNoOverwrite(const std::string& from, const std::string& to) override {
    std::string contents;
    Status status = ReadFile(from, &contents);
    if (!status.ok()) return status;
    // O_EXCL makes an existing target fail with EEXIST, reported as AlreadyExists; the whole
    // source is held in memory first.
    Descriptor fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) return ErrnoStatus("Cannot create", to, errno);
    status = WriteAll(fd.get(), contents, to);
    if (status.ok() && ::fsync(fd.get()) != 0) status = ErrnoStatus("Cannot flush", to, errno);
    // A target created but not fully written is deleted so no partial copy remains.
    if (!status.ok()) ::unlink(to.c_str());
    return status;
  }

  bool FileExists(const std::string& path) override {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  }

  bool DirectoryExists(const std::string& path) override {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }

  Status ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    names->clear();
    std::error_code error;
    // The error_code form does not throw; the loop stops at the first failure, and names keeps the
    // entries gathered before it.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
      names->push_back(it->path().filename().string());
    }
    if (error) return ErrnoStatus("Cannot list", dir, error.value());
    return Status::Ok();
  }

  Status CreateDirectories(const std::string& path) override {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return ErrnoStatus("Cannot create folder", path, error.value());
    return Status::Ok();
  }

  Status ModificationTime(const std::string& path,
                          std::chrono::system_clock::time_point* time) override {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return ErrnoStatus("Cannot read", path, errno);
    *time = std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                  std::chrono::nanoseconds(info.st_mtim.tv_nsec));
    return Status::Ok();
  }

  Status Version(const std::string& path, FileVersion* version) override {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return ErrnoStatus("Cannot read", path, errno);
    version->modified = std::chrono::system_clock::time_point(
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec));
    version->size = static_cast<std::uint64_t>(info.st_size);
    version->identity = static_cast<std::uint64_t>(info.st_ino);
    return Status::Ok();
  }

  Status LockFile(const std::string& path, std::chrono::milliseconds timeout,
                  std::unique_ptr<FileLock>* lock) override {
    // flock locks belong to the open file description, so they also exclude
    // other threads of this process that open the file themselves, and vanish
    // with the process however it dies.
    Descriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0) return ErrnoStatus("Cannot open lock file", path, errno);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
        *lock = std::make_unique<PosixFileLock>(fd.release());
        return Status::Ok();
      }
      // EWOULDBLOCK means another open file description holds the lock and EINTR an interrupted
      // call; both are retried, anything else fails.
      if (errno != EWOULDBLOCK && errno != EINTR) return ErrnoStatus("Cannot lock", path, errno);
      // The attempt comes before this check, so a zero timeout still tries once; polling is every
      // 2 ms, and the lock file is never removed.
      if (std::chrono::steady_clock::now() >= deadline) {
        return Status::Busy("The lock on " + path + " is held by another program");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

}  // namespace

Env* Env::Default() {
  static PosixEnv* env = new PosixEnv;  // never destroyed: usable until the process ends
  return env;
}

}  // namespace cw
