/*
 * Keeps files as a sorted map from path to contents, guarded by one mutex. A second map gives each
 * file an identity from a shared counter; every write, rename and copy takes a new identity, so
 * Version can tell contents apart even though every time is the epoch. Folders are the set of
 * created paths, plus any prefix of a file path. Locks are a set of held paths. LockFile waits on
 * a condition variable until its path is free and returns a MemoryLock, whose destructor releases
 * the path through Unlock.
 */
#include "tests/support/InMemoryEnv.h"

namespace cw::testing {

class InMemoryEnv::MemoryLock final : public FileLock {
 public:
  MemoryLock(InMemoryEnv* env, std::string path) : env_(env), path_(std::move(path)) {}
  // Releases the path when the lock is destroyed, so the env must outlive every lock it has handed
  // out.
  ~MemoryLock() override { env_->Unlock(path_); }

 private:
  InMemoryEnv* env_;
  std::string path_;
};

Status InMemoryEnv::ReadFile(const std::string& path, std::string* contents) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(path);
  if (it == files_.end()) return Status::NotFound(path);
  *contents = it->second;
  return Status::Ok();
}

Status InMemoryEnv::WriteFile(const std::string& path, std::string_view data) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Overwriting replaces the contents and gives a new identity, even when the data are unchanged.
  files_[path] = std::string(data);
  identities_[path] = next_identity_++;
  return Status::Ok();
}

Status InMemoryEnv::RenameFile(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(from);
  if (it == files_.end()) return Status::NotFound(from);
  // The data are moved out before the entry is erased. A rename onto an existing path replaces
  // that file. The renamed file gets a fresh identity instead of keeping the source's.
  std::string data = std::move(it->second);
  files_.erase(it);
  identities_.erase(from);
  files_[to] = std::move(data);
  identities_[to] = next_identity_++;
  return Status::Ok();
}

Status InMemoryEnv::RemoveFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the file is removed; created folders stay, even when they become empty.
  if (files_.erase(path) == 0) return Status::NotFound(path);
  identities_.erase(path);
  return Status::Ok();
}

Status InMemoryEnv::CopyFileNoOverwrite(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(from);
  if (it == files_.end()) return Status::NotFound(from);
  if (files_.count(to) != 0) return Status::AlreadyExists(to);
  files_[to] = it->second;
  identities_[to] = next_identity_++;
  return Status::Ok();
}

bool InMemoryEnv::FileExists(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_.count(path) != 0;
}

bool InMemoryEnv::DirectoryExists(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (folders_.count(path) != 0) return true;
  const std::string prefix = path + "/";
  // The map is sorted, so the first path at or after "dir/" is the only one that can lie below
  // dir. For "a", the path "a.txt" sorts before "a/" and "ab/c" fails the prefix test, while "a/b"
  // matches.
  auto it = files_.lower_bound(prefix);
  return it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

Status InMemoryEnv::ListDirectory(const std::string& dir, std::vector<std::string>* names) {
  std::lock_guard<std::mutex> lock(mutex_);
  names->clear();
  const std::string prefix = dir + "/";
  std::set<std::string> found;
  // Keeps only the first name below dir, so "d/x/y" contributes "x". The set removes duplicates
  // and sorts the names.
  auto collect = [&](const std::string& path) {
    if (path.compare(0, prefix.size(), prefix) != 0) return;
    std::string rest = path.substr(prefix.size());
    found.insert(rest.substr(0, rest.find('/')));
  };
  for (const auto& [path, data] : files_)
    collect(path);
  for (const std::string& folder : folders_)
    collect(folder);
  // A created but empty folder lists as Ok with no names; a folder known only through its files is
  // found through them.
  if (found.empty() && folders_.count(dir) == 0) return Status::NotFound(dir);
  names->assign(found.begin(), found.end());
  return Status::Ok();
}

Status InMemoryEnv::CreateDirectories(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The search starts at index 1 so that a leading slash is skipped: "/a/b" adds "/a" and "/a/b",
  // not "".
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    folders_.insert(path.substr(0, slash));
  }
  folders_.insert(path);
  return Status::Ok();
}

Status InMemoryEnv::ModificationTime(const std::string& path,
                                     std::chrono::system_clock::time_point* time) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (files_.count(path) == 0) return Status::NotFound(path);
  *time = std::chrono::system_clock::time_point();
  return Status::Ok();
}

Status InMemoryEnv::Version(const std::string& path, FileVersion* version) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(path);
  if (it == files_.end()) return Status::NotFound(path);
  *version = {std::chrono::system_clock::time_point(), it->second.size(), identities_[path]};
  return Status::Ok();
}

Status InMemoryEnv::LockFile(const std::string& path, std::chrono::milliseconds timeout,
                             std::unique_ptr<FileLock>* lock) {
  std::unique_lock<std::mutex> guard(mutex_);
  // The predicate is rechecked after each wakeup. wait_for returns false only if the path is still
  // held when the timeout ends; a zero timeout checks once.
  if (!unlocked_.wait_for(guard, timeout, [&] { return held_locks_.count(path) == 0; })) {
    return Status::Busy("The lock on " + path + " is held");
  }
  held_locks_.insert(path);
  *lock = std::make_unique<MemoryLock>(this, path);
  return Status::Ok();
}

void InMemoryEnv::Unlock(const std::string& path) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // The path is erased under the mutex, and the notification comes after the guard is released,
    // so woken waiters can take the mutex at once. All waiters are woken because they may wait on
    // different paths.
    held_locks_.erase(path);
  }
  unlocked_.notify_all();
}

std::set<std::string> InMemoryEnv::FilePaths() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::set<std::string> paths;
  for (const auto& [path, data] : files_)
    paths.insert(path);
  return paths;
}

}  // namespace cw::testing
