/*
 * Wraps the record manager's transaction calls for the database connection. Connect loads the
 * record manager once. StartTransaction, then Commit or Rollback, each make one call with the
 * connection's own position block and key buffer. The in_transaction_ flag enforces the order of
 * these calls, and a transaction still open at destruction is rolled back.
 */
#include "data/Database.h"

#include <stdexcept>

#include "data/DataError.h"
#include "records/RecordManagerApi.h"

namespace cw {
namespace {
constexpr std::uint16_t kEnd = RM_END_TRANSACTION, kAbort = RM_ABORT_TRANSACTION,
                        kBeginConcurrent = RM_BEGIN_CONCURRENT_TRANSACTION;
}

Database::~Database() {
  if (!in_transaction_) return;
  try {
    Rollback();
  } catch (const DataError&) {
    // The record manager abandons an unfinished transaction when the program
    // ends; nothing half-done reaches the files either way.
  }
}

void Database::Connect() {
  // A second Connect does nothing, so it never loads the record manager twice.
  if (connected_) return;
  std::string message;
  // The message the record manager gives is passed on with status 20.
  if (!manager_.Load(&message)) throw DataError(20, message);
  connected_ = true;
}

void Database::StartTransaction() {
  if (!connected_) throw std::logic_error("StartTransaction before Connect");
  if (in_transaction_) throw std::logic_error("StartTransaction inside a transaction");
  std::uint16_t length = 0;
  // Begin sends no data buffer and a zero length; only the position block and key buffer go with
  // the call.
  const int status = manager_.Call(kBeginConcurrent, position_block_.data(), nullptr, &length,
                                   key_buffer_.data(), 0, 0);
  if (status != 0) {
    throw DataError(status, "Unable to start a transaction.\rBtrieve status " +
                                std::to_string(status) + ".\r" + manager_.Describe(status));
  }
  in_transaction_ = true;
}

void Database::Commit() {
  End(kEnd, "commit");
}
void Database::Rollback() {
  End(kAbort, "roll back");
}

void Database::End(std::uint16_t operation, const char* what) {
  if (!in_transaction_) throw std::logic_error(std::string("No transaction to ") + what);
  // The flag is cleared before the call. A commit or rollback that fails therefore leaves no
  // transaction recorded, and the destructor does not try again.
  in_transaction_ = false;
  std::uint16_t length = 0;
  const int status =
      manager_.Call(operation, position_block_.data(), nullptr, &length, key_buffer_.data(), 0, 0);
  if (status != 0) {
    throw DataError(status, std::string("Unable to ") + what + " a transaction.\rBtrieve status " +
                                std::to_string(status) + ".\r" + manager_.Describe(status));
  }
}

}  // namespace cw
