/*
 * Implements the operations that can fail on demand. Each one checks its atomic switch and, when
 * the switch is set, returns an I/O or Busy status instead of passing the call to the wrapped Env.
 * Writes that fail still send part of their data to the target first, so tests see the partly
 * written file a real failure leaves behind.
 */
#include "tests/support/FaultInjectingEnv.h"

namespace cw::testing {

Status FaultInjectingEnv::ReadFile(const std::string& path, std::string* contents) {
  // Counted before the failure check, so failed reads are included in FileReads.
  ++file_reads_;
  if (reads_fail_) return Status::IOError("Injected read failure on " + path);
  return target_->ReadFile(path, contents);
}

Status FaultInjectingEnv::Version(const std::string& path, FileVersion* version) {
  if (reads_fail_) return Status::IOError("Injected read failure on " + path);
  return target_->Version(path, version);
}

Status FaultInjectingEnv::WriteFile(const std::string& path, std::string_view data) {
  // exchange(-1) takes the one-shot tear and clears it in one atomic step, so only one write is
  // torn and later writes go through. For example, TearNextWrite(3) on a 10-byte write stores 3
  // bytes and fails.
  long torn = torn_write_bytes_.exchange(-1);
  if (torn >= 0) {
    // A tear longer than the data stores all of it, yet the write is still reported as failed.
    target_->WriteFile(path, data.substr(0, std::min(data.size(), static_cast<size_t>(torn))));
    return Status::IOError("Injected crash while writing " + path);
  }
  if (disk_full_) {
    // Stores half the data, rounded down: a 7-byte write keeps 3 bytes.
    target_->WriteFile(path, data.substr(0, data.size() / 2));
    return Status::IOError("No space left on device: " + path);
  }
  return target_->WriteFile(path, data);
}

Status FaultInjectingEnv::CopyFileNoOverwrite(const std::string& from, const std::string& to) {
  if (disk_full_) return Status::IOError("No space left on device: " + to);
  return target_->CopyFileNoOverwrite(from, to);
}

Status FaultInjectingEnv::CreateDirectories(const std::string& path) {
  if (disk_full_) return Status::IOError("No space left on device: " + path);
  return target_->CreateDirectories(path);
}

Status FaultInjectingEnv::LockFile(const std::string& path, std::chrono::milliseconds timeout,
                                   std::unique_ptr<FileLock>* lock) {
  if (lock_held_) return Status::Busy("Injected: the lock on " + path + " is held");
  return target_->LockFile(path, timeout, lock);
}

}  // namespace cw::testing
