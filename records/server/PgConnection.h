#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace cw::recmgr {

// One parameter of a statement, sent in binary: bytes as bytea, or an int8.
using PgParam = std::variant<std::string_view, int64_t>;

// The rows a statement answered, in binary, owned until the object goes.
//
// Thread safety: a plain value; one thread at a time.
class PgResult {
 public:
  PgResult() = default;
  explicit PgResult(PGresult* result) : result_(result) {}

  int rows() const { return result_ ? PQntuples(result_.get()) : 0; }
  // The bytes of a bytea column. REQUIRES: row < rows(), the column is bytea.
  std::string_view Bytes(int row, int column) const;
  // An int8 column; false when the column is not an int8 of 8 bytes.
  bool Int64(int row, int column, int64_t* value) const;

 private:
  struct Clear {
    void operator()(PGresult* result) const { PQclear(result); }
  };
  std::unique_ptr<PGresult, Clear> result_;
};

// One session with a PostgreSQL server (RAII over PGconn). Every statement
// sends its parameters and reads its results in binary. Every wait for a lock
// another session holds ends after kBusyWait (Sqlite.h), as the local engine's
// waits do, and fails with lock_not_available (answered as 85).
//
// Every status is 0 or a record manager status (RecordManagerApi.h): a failed
// statement answers StatusFromSqlState of its SQLSTATE, and LastError() then
// tells the server's message. A session the server cannot be reached through
// answers 2 (the record manager has no status of its own for that).
//
// Thread safety: none; one thread at a time.
class PgConnection {
 public:
  // Connects with a libpq connection string or URI. Answers 0 and the session,
  // or 1 when `conninfo` cannot be read as a connection string, 2 when the
  // server cannot be reached or refuses the session; *error then tells why.
  static int Connect(const std::string& conninfo, std::unique_ptr<PgConnection>* out,
                     std::string* error);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs `sql` with `params` ($1, $2, ...). *result, when given, receives the
  // rows. Answers 0 or a status.
  int Exec(const std::string& sql, std::span<const PgParam> params = {},
           PgResult* result = nullptr);
  // Prepares `sql` as statement `name` of this session, its parameters typed
  // as `types` gives them (the statement is then run with parameters of the
  // same kinds). A prepared statement outlives transactions, also rolled back
  // ones. Answers 0 or a status.
  int Prepare(const std::string& name, const std::string& sql, std::span<const PgParam> types);
  bool IsPrepared(const std::string& name) const { return prepared_.contains(name); }
  // Runs prepared statement `name`. REQUIRES: IsPrepared(name).
  int ExecPrepared(const std::string& name, std::span<const PgParam> params,
                   PgResult* result = nullptr);

  int Begin();
  int Commit();
  // Ends the open transaction, also one a failed statement aborted.
  // LastError() still tells the failure that led to it.
  int Rollback();
  bool InTransaction() const;
  // Whether the open transaction was aborted by a failed statement: the
  // server accepts nothing more in it but a rollback (to a savepoint).
  bool TransactionFailed() const;

  // The server's message for the last failed call, and the constraint it
  // names (empty when none).
  const std::string& LastError() const { return lastError_; }
  const std::string& LastConstraint() const { return lastConstraint_; }

  // The record manager status for SQLSTATE `sqlState`: 5 for unique_violation;
  // 85 for lock_not_available, serialization_failure and deadlock_detected
  // (another client's transaction holds what this one needs); 2 for a
  // connection exception; 18 for disk_full; 46 for insufficient_privilege;
  // 2 for everything else.
  static int StatusFromSqlState(std::string_view sqlState);

 private:
  explicit PgConnection(PGconn* connection) : connection_(connection) {}
  int Finish(PGresult* raw, PgResult* result);

  PGconn* connection_;
  std::set<std::string> prepared_;
  std::string lastError_;
  std::string lastConstraint_;
};

}  // namespace cw::recmgr
