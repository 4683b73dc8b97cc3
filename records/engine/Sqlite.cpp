#include "records/engine/Sqlite.h"

#include <algorithm>
#include <thread>

#include "records/RecordManagerApi.h"

namespace cw::recmgr {
namespace {

// The call the budget belongs to, and when its waiting ends; the deadline is
// set by the call's first wait, so calls that never wait never read the clock.
uint64_t currentCall = 0;
uint64_t budgetCall = 0;
std::chrono::steady_clock::time_point busyDeadline;

int OpenWithFlags(const std::string& path, int flags, sqlite3** db) {
  *db = nullptr;
  int rc = sqlite3_open_v2(SqliteFileName(path).c_str(), db,
                           flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(*db);
    *db = nullptr;
  }
  return rc;
}

}  // namespace

void StartBusyBudget() {
  ++currentCall;
}

int StatusFromSqlite(int resultCode) {
  switch (resultCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return RM_STATUS_OK;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return RM_STATUS_FILE_LOCKED;
    case SQLITE_CONSTRAINT:
      return RM_STATUS_DUPLICATE_KEY;
    case SQLITE_FULL:
      return RM_STATUS_DISK_FULL;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return RM_STATUS_ACCESS_DENIED;
    case SQLITE_CANTOPEN:
      return RM_STATUS_FILE_NOT_FOUND;
    default:
      return RM_STATUS_IO_ERROR;
  }
}

Connection::Connection(sqlite3* db) : db_(db) {}

Connection::~Connection() {
  sqlite3_close(db_);
}

int Connection::Open(const std::string& path, std::unique_ptr<Connection>* out,
                     JournalEnd journalEnd) {
  sqlite3* db = nullptr;
  int rc = OpenWithFlags(path, SQLITE_OPEN_READWRITE, &db);
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  std::unique_ptr<Connection> connection(new Connection(db));
  if (int status = connection->Configure(journalEnd)) return status;
  *out = std::move(connection);
  return RM_STATUS_OK;
}

int Connection::Create(const std::string& path, std::unique_ptr<Connection>* out) {
  sqlite3* db = nullptr;
  int rc = OpenWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  std::unique_ptr<Connection> connection(new Connection(db));
  if (int status = connection->Configure(JournalEnd::kDelete)) return status;
  *out = std::move(connection);
  return RM_STATUS_OK;
}

int Connection::Configure(JournalEnd journalEnd) {
  sqlite3_extended_result_codes(db_, 1);
  // Before anything reads the file, since the first read plays back a hot
  // journal: a connection that keeps its lock ends a journal by zeroing its
  // header instead of deleting it. (Setting the journal mode would read.)
  if (journalEnd == JournalEnd::kZeroHeader) {
    if (int rc = Exec("PRAGMA locking_mode=EXCLUSIVE"); rc != SQLITE_OK)
      return StatusFromSqlite(rc);
  }
  // A record file holds three tables and its key indexes, nothing else: no
  // trigger or view of a damaged or foreign file ever runs.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_busy_handler(db_, &Connection::OnBusy, nullptr);
  int rc = Exec(
      "PRAGMA synchronous=FULL; PRAGMA cache_spill=OFF; PRAGMA cell_size_check=ON; "
      "PRAGMA foreign_keys=OFF; PRAGMA recursive_triggers=OFF");
  return StatusFromSqlite(rc);
}

int Connection::EndKeepingLock() {
  // The lock goes with the next access after the mode changes back.
  return StatusFromSqlite(Exec("PRAGMA locking_mode=NORMAL; SELECT 1 FROM sqlite_schema LIMIT 1"));
}

int Connection::Exec(const std::string& sql) {
  return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

int Connection::ExecWithoutWaiting(const std::string& sql) {
  sqlite3_busy_handler(db_, nullptr, nullptr);
  int rc = Exec(sql);
  sqlite3_busy_handler(db_, &Connection::OnBusy, nullptr);
  return rc;
}

int Connection::OnBusy(void* /*unused*/, int attempt) {
  auto now = std::chrono::steady_clock::now();
  if (budgetCall != currentCall) {
    budgetCall = currentCall;
    busyDeadline = now + kBusyWait;
  }
  if (now >= busyDeadline) return 0;
  // Short naps first: a commit in progress usually ends within a millisecond.
  auto nap = std::chrono::microseconds(250 << std::min(attempt, 5));
  std::this_thread::sleep_for(
      std::min<std::chrono::steady_clock::duration>(nap, busyDeadline - now));
  return 1;
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

int Statement::Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                            SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

std::string SqliteFileName(const std::string& path) {
  // This SQLite reads names beginning with "file:" as URIs.
  if (path.rfind("file:", 0) == 0) return "./" + path;
  return path;
}

std::string QuoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace cw::recmgr
