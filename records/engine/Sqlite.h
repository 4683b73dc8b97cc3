#pragma once

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>

namespace cw::recmgr {

// The longest one call of the library waits, all waits together, for locks
// another client holds briefly (a commit in progress).
inline constexpr std::chrono::milliseconds kBusyWait{250};

// Starts the wait budget of a call: from now on, waits for locks end at most
// kBusyWait from now. REQUIRES: called by the engine, with its lock held, at
// the start of every call.
void StartBusyBudget();

// The status a failed SQLite call answers to the caller: 85 for a lock held
// elsewhere, 5 for a duplicate key, 18 for a full disk, 46 for a read-only
// file, 2 for everything else (damage, I/O).
int StatusFromSqlite(int resultCode);

// One SQLite connection with the settings every record file needs: full
// synchronous writes, rollback journal left as it is, no cache spill (so other
// clients keep reading while a transaction grows), defensive schema handling and
// waits for locks within the call's budget (StartBusyBudget).
//
// Owns the sqlite3 handle; closing it finalizes nothing, so the owner finalizes
// its statements first (a Statement does so when destroyed).
//
// Thread safety: none; the engine serializes every call.
class Connection {
 public:
  // How a transaction's rollback journal ends: deleted (every connection's
  // way), or with its header zeroed, for a connection that must play back a
  // journal in a folder where it cannot delete one. Such a connection keeps its
  // lock on the file until EndKeepingLock.
  enum class JournalEnd { kDelete, kZeroHeader };

  // Opens an existing file (never creates one). Answers 0 or a status.
  static int Open(const std::string& path, std::unique_ptr<Connection>* out,
                  JournalEnd journalEnd = JournalEnd::kDelete);
  // Opens or creates a file for building a new record file.
  static int Create(const std::string& path, std::unique_ptr<Connection>* out);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* db() const { return db_; }
  // Lets other connections at the file again after an Open with
  // JournalEnd::kZeroHeader. Answers 0 or a status.
  int EndKeepingLock();
  // Runs statements without results. Answers the SQLite result code.
  int Exec(const std::string& sql);
  // The same, answering busy at once instead of waiting for a lock.
  int ExecWithoutWaiting(const std::string& sql);
  // Whether a transaction is open (SQLite may end one by itself after I/O errors).
  bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

 private:
  explicit Connection(sqlite3* db);
  static int OnBusy(void* unused, int attempt);
  int Configure(JournalEnd journalEnd);

  sqlite3* db_;
};

// A prepared statement, reset after every use so that no read transaction
// outlives the call that started it.
class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Prepares once; answers the SQLite result code.
  int Prepare(sqlite3* db, const std::string& sql);
  bool prepared() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement and clears its bindings when the scope ends.
class StatementUse {
 public:
  explicit StatementUse(const Statement& statement) : stmt_(statement.get()) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

// The name under which SQLite must be given `path` so that it reads it as a
// plain file name, never as a URI (which could name an in-memory database).
std::string SqliteFileName(const std::string& path);

// Quotes an SQL identifier (a schema name).
std::string QuoteIdentifier(const std::string& name);

}  // namespace cw::recmgr
