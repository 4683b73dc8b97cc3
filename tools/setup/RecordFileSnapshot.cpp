/*
 * Holds a set of SQLite record files at one consistent moment and reads them through that hold.
 * The constructor opens one connection per path; TryLockAll then begins a read transaction on each
 * in turn. When any file is busy, it lets go of all of them and the constructor tries again after
 * a growing pause. Read and Database see every file as it stood then, until ReleaseAll rolls back
 * and closes the connections.
 */
#include "tools/setup/RecordFileSnapshot.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "records/engine/Sqlite.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

using recmgr::SqliteFileName;

// These READONLY codes mean that a leftover journal needs rolling back on a file that could not be
// opened for writing.
std::string Explain(sqlite3* db, int rc) {
  if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY ||
      rc == SQLITE_READONLY_CANTLOCK || rc == SQLITE_READONLY_DIRECTORY)
    return "it has a journal of a transaction a program left unfinished, and it needs write "
           "access to its folder to roll that back (" +
           std::string(sqlite3_errstr(rc)) + ")";
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// The low byte of an extended code is its primary code, so variants such as SQLITE_BUSY_SNAPSHOT
// also count as busy.
bool IsBusy(int rc) {
  return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

}  // namespace

std::string IntegrityProblems(const std::string& path) {
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(SqliteFileName(path).c_str(), &db,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
  std::string problems;
  sqlite3_stmt* statement = nullptr;
  // If the open fails, nothing is prepared, the loop is skipped, and Explain reports the failure
  // below; finalizing a null statement and closing a null connection are harmless in SQLite.
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) break;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const std::string row = text != nullptr ? text : "";
    if (row != "ok") problems += (problems.empty() ? "" : "; ") + row;
  }
  if (rc != SQLITE_DONE) problems += (problems.empty() ? "" : "; ") + Explain(db, rc);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return problems;
}

RecordFileSnapshot::RecordFileSnapshot(const std::vector<std::string>& paths, SnapshotRetry retry)
    : paths_(paths) {
  for (const std::string& path : paths_) {
    // Write access lets SQLite roll back a journal a killed program left; a
    // file we may not write is read as it is, unless such a journal needs it.
    const int access =
        ::access(path.c_str(), W_OK) == 0 ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(SqliteFileName(path).c_str(), &db,
                                   access | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
      const std::string reason = Explain(db, rc);
      sqlite3_close(db);
      ReleaseAll();
      throw SetupError("Cannot open the record file " + path + ": " + reason + ".");
    }
    connections_.push_back(db);
  }
  // With the defaults the pauses run 10, 20, 40, 80 and 160 ms, then 200 ms; the 199 pauses before
  // the 200th attempt fails add up to about 39 seconds.
  std::chrono::milliseconds pause = retry.first_pause;
  for (int attempt = 1;; ++attempt) {
    if (TryLockAll()) return;
    if (attempt >= retry.attempts) {
      ReleaseAll();
      throw SetupError("The record files stayed busy with other programs' commits through " +
                       std::to_string(retry.attempts) +
                       " attempts to hold them all at one moment; try again when the office "
                       "is quieter.");
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, retry.longest_pause);
  }
}

RecordFileSnapshot::~RecordFileSnapshot() {
  ReleaseAll();
}

bool RecordFileSnapshot::TryLockAll() {
  for (std::size_t i = 0; i < connections_.size(); ++i) {
    sqlite3* db = connections_[i];
    // The read makes the transaction take its SHARED lock now, not later.
    int rc =
        sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) continue;
    // The extended code is read here, before the rollbacks below replace the connection's error.
    const std::string reason = Explain(db, sqlite3_extended_errcode(db));
    // Includes file i, whose BEGIN may have succeeded even though its read failed.
    for (std::size_t held = 0; held <= i; ++held)
      sqlite3_exec(connections_[held], "ROLLBACK", nullptr, nullptr, nullptr);
    if (IsBusy(rc)) return false;
    ReleaseAll();
    throw SetupError("Cannot read the record file " + paths_[i] + ": " + reason + ".");
  }
  return true;
}

void RecordFileSnapshot::ReleaseAll() {
  for (sqlite3* db : connections_) {
    // A connection that is out of autocommit still has its read transaction open.
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // Emptied so that a later call, such as the destructor's, does nothing twice.
  connections_.clear();
}

void RecordFileSnapshot::Read(
    std::size_t index, const std::function<void(const char* data, std::size_t size)>& sink) const {
  sqlite3_file* file = nullptr;
  // Uses the handle the connection already holds, so no second descriptor is opened on the locked
  // file.
  if (sqlite3_file_control(connections_[index], "main", SQLITE_FCNTL_FILE_POINTER, &file) !=
          SQLITE_OK ||
      file == nullptr || file->pMethods == nullptr)
    throw SetupError("Cannot reach the open record file " + paths_[index] + ".");
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
    throw SetupError("Cannot read the size of the record file " + paths_[index] + ".");
  // The file goes to `sink` in pieces of 64 KiB: a 150000-byte file arrives as 65536, 65536 and
  // 18928 bytes.
  std::vector<char> buffer(1 << 16);
  for (sqlite3_int64 offset = 0; offset < size;) {
    const int piece = static_cast<int>(
        std::min<sqlite3_int64>(static_cast<sqlite3_int64>(buffer.size()), size - offset));
    if (file->pMethods->xRead(file, buffer.data(), piece, offset) != SQLITE_OK)
      throw SetupError("Cannot read the record file " + paths_[index] + " at byte " +
                       std::to_string(offset) + ".");
    sink(buffer.data(), static_cast<std::size_t>(piece));
    offset += piece;
  }
}

}  // namespace cw::setup
