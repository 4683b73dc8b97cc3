#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"

namespace cw {

// An exclusive lock on a file, held until the object is destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// What tells one version of a file from the next without reading it: a file
// replaced by a rename gets a new identity even when its time and size repeat.
struct FileVersion {
  std::chrono::system_clock::time_point modified;
  std::uint64_t size = 0;
  std::uint64_t identity = 0;
  bool operator==(const FileVersion&) const = default;
};

// The file system as the program sees it. Code that stores data goes through an
// Env so that tests can run it against an in-memory file system or one that
// fails on purpose (disk full, torn write, lock held).
//
// Paths are plain strings joined with "/".
//
// Thread safety: every implementation may be called from any thread.
class Env {
 public:
  virtual ~Env() = default;

  // The real file system. Never null; lives for the whole process.
  static Env* Default();

  // Reads the whole file. NotFound when it does not exist.
  virtual Status ReadFile(const std::string& path, std::string* contents) = 0;
  // Creates or truncates `path` and writes `data` durably (flushed to disk).
  virtual Status WriteFile(const std::string& path, std::string_view data) = 0;
  // Replaces `to` with `from` in one step: a reader sees the old or the new file.
  virtual Status RenameFile(const std::string& from, const std::string& to) = 0;
  virtual Status RemoveFile(const std::string& path) = 0;
  // Copies a file; AlreadyExists, with `to` untouched, when `to` exists.
  virtual Status CopyFileNoOverwrite(const std::string& from, const std::string& to) = 0;

  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;
  // The names (not paths) of the entries of `dir`, in no particular order.
  virtual Status ListDirectory(const std::string& dir, std::vector<std::string>* names) = 0;
  // Creates `path` and its missing parents; Ok when it already exists.
  virtual Status CreateDirectories(const std::string& path) = 0;
  virtual Status ModificationTime(const std::string& path,
                                  std::chrono::system_clock::time_point* time) = 0;
  // NotFound when the file does not exist.
  virtual Status Version(const std::string& path, FileVersion* version) = 0;

  // Takes an exclusive lock on `path` (created when missing), waiting at most
  // `timeout`. Busy when another holder keeps it that long. The lock ends with
  // the returned object or with the process, however the process ends.
  virtual Status LockFile(const std::string& path, std::chrono::milliseconds timeout,
                          std::unique_ptr<FileLock>* lock) = 0;
};

// Writes `data` to a temporary file beside `path` and renames it over `path`, so
// that `path` holds the old or the new contents, never a mixture, whatever fails.
// REQUIRES: the caller holds whatever lock serialises writers of `path`.
Status WriteFileAtomically(Env& env, const std::string& path, std::string_view data);

}  // namespace cw
