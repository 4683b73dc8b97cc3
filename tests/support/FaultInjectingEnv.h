#pragma once

#include <atomic>
#include <optional>

#include "platform/Env.h"

namespace cw::testing {

// Wraps another Env and makes chosen operations fail the way disks and other
// programs make them fail, so storage tests can show that nothing is lost.
//
// Thread safety: any thread; the fault switches are atomic.
class FaultInjectingEnv final : public Env {
 public:
  // REQUIRES: `target` outlives this object.
  explicit FaultInjectingEnv(Env* target) : target_(target) {}

  // Every write stores only half of its data, then fails, as on a full disk.
  void SetDiskFull(bool full) { disk_full_ = full; }
  // The next write stores only its first `bytes` bytes and fails, as a write cut
  // short by a crash.
  void TearNextWrite(size_t bytes) { torn_write_bytes_ = static_cast<long>(bytes); }
  // Every lock is reported as held by another program.
  void SetLockHeld(bool held) { lock_held_ = held; }
  // Every read fails with an I/O error.
  void SetReadsFail(bool fail) { reads_fail_ = fail; }
  // How many whole-file reads were asked for, failed ones included.
  int FileReads() const { return file_reads_; }

  Status ReadFile(const std::string& path, std::string* contents) override;
  Status WriteFile(const std::string& path, std::string_view data) override;
  Status RenameFile(const std::string& from, const std::string& to) override {
    return target_->RenameFile(from, to);
  }
  Status RemoveFile(const std::string& path) override { return target_->RemoveFile(path); }
  Status CopyFileNoOverwrite(const std::string& from, const std::string& to) override;
  bool FileExists(const std::string& path) override { return target_->FileExists(path); }
  bool DirectoryExists(const std::string& path) override { return target_->DirectoryExists(path); }
  Status ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    return target_->ListDirectory(dir, names);
  }
  Status CreateDirectories(const std::string& path) override;
  Status ModificationTime(const std::string& path,
                          std::chrono::system_clock::time_point* time) override {
    return target_->ModificationTime(path, time);
  }
  Status Version(const std::string& path, FileVersion* version) override;
  Status LockFile(const std::string& path, std::chrono::milliseconds timeout,
                  std::unique_ptr<FileLock>* lock) override;

 private:
  Env* target_;
  std::atomic<bool> disk_full_{false};
  std::atomic<long> torn_write_bytes_{-1};
  std::atomic<bool> lock_held_{false};
  std::atomic<bool> reads_fail_{false};
  std::atomic<int> file_reads_{0};
};

}  // namespace cw::testing
