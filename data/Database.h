#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/RecordManagerBinding.h"

namespace cw {

// The program's connection to the data folder of an alias, and its
// transactions: everything the tables of this program write between Start and
// Commit reaches every file, or nothing does (Rollback, or a failure).
//
// A transaction holds the files it writes for this workstation until it ends;
// other workstations' writes to them fail with a file lock meanwhile, so keep
// transactions short.
//
// Requires: `manager` outlives the database.
// Thread safety: user-interface thread only.
class Database {
 public:
  explicit Database(RecordManagerBinding& manager) : manager_(manager) {}
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The alias name ("CWWIN") and the folder it stands for.
  void SetDatabaseName(std::string name) { name_ = std::move(name); }
  const std::string& database_name() const { return name_; }
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& folder() const { return folder_; }

  // Loads the record manager. Throws DataError when it cannot be loaded.
  void Connect();
  bool connected() const { return connected_; }

  // Throw DataError with the record manager's status when it refuses.
  // REQUIRES: connected; Start with no transaction active, the others with one.
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return in_transaction_; }

 private:
  void End(std::uint16_t operation, const char* what);

  RecordManagerBinding& manager_;
  std::string name_;
  std::string folder_;
  bool connected_ = false;
  bool in_transaction_ = false;
  std::array<std::uint8_t, 128> position_block_{};
  std::array<std::uint8_t, 256> key_buffer_{};
};

}  // namespace cw
