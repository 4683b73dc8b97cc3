/*
 * Wraps one libpq session so that every statement sends binary parameters and reads binary
 * results. Exec, Prepare and ExecPrepared each build a BinaryParams for the call and pass libpq's
 * result to Finish. On success Finish keeps the result for the caller; on failure it records the
 * server's message and constraint and turns the SQLSTATE into a record manager status. Connect
 * checks the connection string, opens the session, silences notices and sets the lock wait before
 * handing the session out. Commit and Rollback adjust the recorded error, so a caller learns that
 * a transaction was aborted and still sees the failure behind it.
 */
#include "records/server/PgConnection.h"

#include <endian.h>

#include <cstring>
#include <vector>

#include "records/RecordManagerApi.h"
#include "records/engine/Sqlite.h"

namespace cw::recmgr {
namespace {

// Type oids of the built-in types (pg_type.h is a server header).
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr int kBinary = 1;

// The parameters of one call in libpq's shape. Holds the big-endian copies of
// the integers, so it must outlive the call.
class BinaryParams {
 public:
  // Each vector is sized once here and never resized, so the pointers in values_ into integers_
  // stay valid. Bytes are not copied, so the caller's string_views must also outlive the call.
  explicit BinaryParams(std::span<const PgParam> params)
      : integers_(params.size()),
        types_(params.size()),
        values_(params.size()),
        lengths_(params.size()),
        formats_(params.size(), kBinary) {
    for (size_t i = 0; i < params.size(); ++i) {
      if (const auto* bytes = std::get_if<std::string_view>(&params[i])) {
        types_[i] = kByteaOid;
        values_[i] = bytes->data();
        lengths_[i] = static_cast<int>(bytes->size());
      } else {
        types_[i] = kInt8Oid;
        // A binary int8 is eight big-endian bytes, and the cast keeps the two's-complement bits,
        // so -1 goes out as eight 0xFF bytes.
        integers_[i] = htobe64(static_cast<uint64_t>(std::get<int64_t>(params[i])));
        values_[i] = reinterpret_cast<const char*>(&integers_[i]);
        lengths_[i] = sizeof(uint64_t);
      }
    }
  }

  int count() const { return static_cast<int>(values_.size()); }
  const Oid* types() const { return types_.data(); }
  const char* const* values() const { return values_.data(); }
  const int* lengths() const { return lengths_.data(); }
  const int* formats() const { return formats_.data(); }

 private:
  std::vector<uint64_t> integers_;
  std::vector<Oid> types_;
  std::vector<const char*> values_;
  std::vector<int> lengths_;
  std::vector<int> formats_;
};

// The server's notices (a table that did not exist for IF EXISTS and the like)
// are not failures; they must not reach the program's error output.
void IgnoreNotice(void*, const PGresult*) {}

}  // namespace

std::string_view PgResult::Bytes(int row, int column) const {
  return {PQgetvalue(result_.get(), row, column),
          static_cast<size_t>(PQgetlength(result_.get(), row, column))};
}

bool PgResult::Int64(int row, int column, int64_t* value) const {
  // Anything but a non-null int8 column of exactly eight bytes answers false rather than reading
  // stray bytes.
  if (PQftype(result_.get(), column) != kInt8Oid || PQgetisnull(result_.get(), row, column) ||
      PQgetlength(result_.get(), row, column) != sizeof(uint64_t))
    return false;
  uint64_t bigEndian;
  std::memcpy(&bigEndian, PQgetvalue(result_.get(), row, column), sizeof bigEndian);
  *value = static_cast<int64_t>(be64toh(bigEndian));
  return true;
}

int PgConnection::Connect(const std::string& conninfo, std::unique_ptr<PgConnection>* out,
                          std::string* error) {
  // Parsing first tells an unreadable string (answered 1) apart from a server that cannot be
  // reached (answered 2).
  char* parseError = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parseError);
  if (options == nullptr) {
    *error = parseError ? parseError : "the connection string cannot be read (out of memory)";
    PQfreemem(parseError);
    return RM_STATUS_INVALID_OPERATION;
  }
  PQconninfoFree(options);

  // From here the unique_ptr owns the PGconn, so each early return below closes the failed session
  // through the destructor.
  std::unique_ptr<PgConnection> connection(new PgConnection(PQconnectdb(conninfo.c_str())));
  if (connection->connection_ == nullptr) {
    *error = "out of memory for a server connection";
    return RM_STATUS_IO_ERROR;
  }
  if (PQstatus(connection->connection_) != CONNECTION_OK) {
    *error = PQerrorMessage(connection->connection_);
    return RM_STATUS_IO_ERROR;
  }
  PQsetNoticeReceiver(connection->connection_, IgnoreNotice, nullptr);
  // A bare number, which PostgreSQL reads as milliseconds. A statement that waits longer than this
  // on another session's lock fails with 55P03, which maps to the locked status.
  std::string timeout = "SET lock_timeout = " + std::to_string(kBusyWait.count());
  if (int status = connection->Exec(timeout)) {
    *error = connection->LastError();
    return status;
  }
  *out = std::move(connection);
  return RM_STATUS_OK;
}

PgConnection::~PgConnection() {
  PQfinish(connection_);
}

int PgConnection::Finish(PGresult* raw, PgResult* result) {
  // Owning the result from the start clears it on every path, including failure, where *result is
  // left untouched.
  PgResult owned(raw);
  ExecStatusType outcome = PQresultStatus(raw);
  if (outcome == PGRES_COMMAND_OK || outcome == PGRES_TUPLES_OK) {
    lastError_.clear();
    lastConstraint_.clear();
    if (result) *result = std::move(owned);
    return RM_STATUS_OK;
  }
  // Without a result (the session is gone, out of memory) the connection's
  // own message tells why.
  const char* message = raw ? PQresultErrorMessage(raw) : "";
  lastError_ = *message ? message : PQerrorMessage(connection_);
  const char* constraint = raw ? PQresultErrorField(raw, PG_DIAG_CONSTRAINT_NAME) : nullptr;
  lastConstraint_ = constraint ? constraint : "";
  const char* sqlState = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
  // When there is no result or no SQLSTATE, class 08 (connection exception) is used, and it maps
  // to an I/O error.
  return StatusFromSqlState(sqlState ? sqlState : "08000");
}

int PgConnection::Exec(const std::string& sql, std::span<const PgParam> params, PgResult* result) {
  BinaryParams binary(params);
  return Finish(PQexecParams(connection_, sql.c_str(), binary.count(), binary.types(),
                             binary.values(), binary.lengths(), binary.formats(), kBinary),
                result);
}

int PgConnection::Prepare(const std::string& name, const std::string& sql,
                          std::span<const PgParam> types) {
  BinaryParams binary(types);
  int status = Finish(
      PQprepare(connection_, name.c_str(), sql.c_str(), binary.count(), binary.types()), nullptr);
  if (status == RM_STATUS_OK) prepared_.insert(name);
  return status;
}

int PgConnection::ExecPrepared(const std::string& name, std::span<const PgParam> params,
                               PgResult* result) {
  BinaryParams binary(params);
  return Finish(PQexecPrepared(connection_, name.c_str(), binary.count(), binary.values(),
                               binary.lengths(), binary.formats(), kBinary),
                result);
}

int PgConnection::Begin() {
  return Exec("BEGIN");
}

int PgConnection::Commit() {
  // COMMIT of an aborted transaction rolls back and still succeeds; the caller
  // must hear that nothing was kept.
  bool aborted = PQtransactionStatus(connection_) == PQTRANS_INERROR;
  int status = Exec("COMMIT");
  if (status == RM_STATUS_OK && aborted) {
    lastError_ = "the transaction was aborted by an earlier failure and rolled back";
    return RM_STATUS_TRANSACTION_ERROR;
  }
  return status;
}

int PgConnection::Rollback() {
  // A successful ROLLBACK goes through Finish, which clears both fields. They are saved here and
  // put back so that the earlier failure stays readable; if the rollback itself fails, its own
  // error is kept instead.
  std::string error = std::move(lastError_);
  std::string constraint = std::move(lastConstraint_);
  int status = Exec("ROLLBACK");
  if (status == RM_STATUS_OK) {
    lastError_ = std::move(error);
    lastConstraint_ = std::move(constraint);
  }
  return status;
}

bool PgConnection::TransactionFailed() const {
  return PQtransactionStatus(connection_) == PQTRANS_INERROR;
}

bool PgConnection::InTransaction() const {
  PGTransactionStatusType state = PQtransactionStatus(connection_);
  // PQTRANS_ACTIVE counts too: a command is still running inside the session.
  return state == PQTRANS_INTRANS || state == PQTRANS_INERROR || state == PQTRANS_ACTIVE;
}

int PgConnection::StatusFromSqlState(std::string_view sqlState) {
  if (sqlState == "23505") return RM_STATUS_DUPLICATE_KEY;
  if (sqlState == "55P03" || sqlState == "40001" || sqlState == "40P01")
    return RM_STATUS_FILE_LOCKED;
  if (sqlState == "53100") return RM_STATUS_DISK_FULL;
  if (sqlState == "42501") return RM_STATUS_ACCESS_DENIED;
  // Class 08 (connection exception) and everything else: the record manager
  // has no status closer than an I/O error.
  return RM_STATUS_IO_ERROR;
}

}  // namespace cw::recmgr
