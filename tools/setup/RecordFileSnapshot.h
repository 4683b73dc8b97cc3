#pragma once

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace cw::setup {

// How long a RecordFileSnapshot tries to hold every file at one moment: up to
// `attempts` times, the pause between them doubling up to `longest_pause`.
struct SnapshotRetry {
  int attempts = 200;
  std::chrono::milliseconds first_pause{10};
  std::chrono::milliseconds longest_pause{200};
};

// Every record file of an office held at one moment: a read transaction (the
// SQLite SHARED lock) on each of them at once, so that no program can commit to
// any of them while they are read, and a transaction of the record manager
// that spans several files is seen either in all of them or in none.
//
// The locks are taken in the order given; when one file is busy with another
// program's commit, every lock taken so far is released and the whole set is
// tried again after a pause, so that a commit waiting for one of our files can
// finish instead of both waiting for each other. Taking a lock rolls back a
// journal left by a killed program, as every open by the record manager does.
//
// Owns one SQLite connection per file (SQLite attaches at most ten files to
// one), closed when the object goes away. The files' bytes are read through
// those connections' own file handles: opening and closing another descriptor
// on a locked file in this process would drop the process's locks on it.
//
// Thread safety: one thread.
class RecordFileSnapshot {
 public:
  // Locks every file of `paths` (each an existing record file, see
  // recmgr::IsRecordFileHeader). Throws SetupError naming the file when one cannot be
  // opened, has a journal that cannot be rolled back (a read-only folder), or
  // stays busy through every attempt of `retry`; then nothing stays locked.
  explicit RecordFileSnapshot(const std::vector<std::string>& paths, SnapshotRetry retry = {});
  ~RecordFileSnapshot();
  RecordFileSnapshot(const RecordFileSnapshot&) = delete;
  RecordFileSnapshot& operator=(const RecordFileSnapshot&) = delete;

  // Reads the whole of file `index` (in the order given) as it stands at the
  // moment of the snapshot, in pieces handed to `sink` in file order. Throws
  // SetupError naming the file on a read error.
  void Read(std::size_t index,
            const std::function<void(const char* data, std::size_t size)>& sink) const;

  // The connection that holds file `index` (in the order given), inside its
  // read transaction: what it reads is the file at the moment of the
  // snapshot. Owned by the snapshot; the caller must not end its transaction.
  sqlite3* Database(std::size_t index) const { return connections_[index]; }

 private:
  // Takes every lock once; false when a file was busy (then none is held).
  bool TryLockAll();
  void ReleaseAll();

  std::vector<std::string> paths_;
  std::vector<sqlite3*> connections_;
};

// Runs SQLite's integrity check on the record file at `path`, read-only.
// Answers "" when it passes, else what SQLite found (or why it could not look).
std::string IntegrityProblems(const std::string& path);

}  // namespace cw::setup
