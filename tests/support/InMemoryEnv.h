#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/Env.h"

namespace cw::testing {

// A file system held in memory, for storage tests that need no disk. Folders
// exist when created or when a file lies below them. Locks exclude other holders
// in this process, as file locks exclude other processes.
//
// Thread safety: any thread.
class InMemoryEnv final : public Env {
 public:
  Status ReadFile(const std::string& path, std::string* contents) override;
  Status WriteFile(const std::string& path, std::string_view data) override;
  Status RenameFile(const std::string& from, const std::string& to) override;
  Status RemoveFile(const std::string& path) override;
  Status CopyFileNoOverwrite(const std::string& from, const std::string& to) override;
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  Status ListDirectory(const std::string& dir, std::vector<std::string>* names) override;
  Status CreateDirectories(const std::string& path) override;
  Status ModificationTime(const std::string& path,
                          std::chrono::system_clock::time_point* time) override;
  // Every file has the same time; each write or rename gives it a new identity.
  Status Version(const std::string& path, FileVersion* version) override;
  Status LockFile(const std::string& path, std::chrono::milliseconds timeout,
                  std::unique_ptr<FileLock>* lock) override;

  // Every file path, sorted; for tests that check nothing was left behind.
  std::set<std::string> FilePaths();

 private:
  class MemoryLock;
  void Unlock(const std::string& path);

  std::mutex mutex_;
  std::condition_variable unlocked_;
  std::uint64_t next_identity_ = 1;  // the identity the next written file gets
  std::map<std::string, std::string> files_;
  std::map<std::string, std::uint64_t> identities_;
  std::set<std::string> folders_;
  std::set<std::string> held_locks_;
};

}  // namespace cw::testing
