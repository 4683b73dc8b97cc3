#pragma once

// A record server for the benchmarks that compare server-bound data folders
// with local ones: a PostgreSQL server of the benchmark's own (the one the
// tests start, stopped and removed with the object), and in it one database
// holding the record file catalogue.

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "records/RecordManagerApi.h"
#include "records/server/DataFolderBinding.h"
#include "records/server/PgConnection.h"
#include "records/server/ServerSchema.h"
#include "tests/support/PostgresServer.h"

namespace cw::bench {

// Thread safety: construct, use and destroy on one thread.
class BenchServer {
 public:
  // Starts the server and makes a database named after `database` with the
  // catalogue.
  // Throws std::runtime_error saying what failed.
  explicit BenchServer(const std::string& database = "bench") {
    if (!server_.started()) throw std::runtime_error("record server: " + server_.error());
    std::string error;
    conninfo_ = server_.CreateDatabase(database, &error);
    if (conninfo_.empty()) throw std::runtime_error("record server: " + error);
    std::unique_ptr<recmgr::PgConnection> connection;
    if (recmgr::PgConnection::Connect(conninfo_, &connection, &error) != RM_STATUS_OK)
      throw std::runtime_error("record server: " + error);
    if (recmgr::CreateCatalogue(connection.get()) != RM_STATUS_OK)
      throw std::runtime_error("record server: " + connection->LastError());
  }

  // The database's libpq connection string.
  const std::string& conninfo() const { return conninfo_; }

  // Writes the binding file that puts the record files of `folder` (which
  // exists) on this server. Throws std::runtime_error when it cannot.
  void Bind(const std::string& folder) const {
    std::ofstream binding(folder + "/" + recmgr::kBindingFileName);
    binding << "connection = " << conninfo_ << "\n";
    if (!binding.flush()) throw std::runtime_error("cannot write the binding file in " + folder);
  }

 private:
  testing::PostgresServer server_;
  std::string conninfo_;
};

}  // namespace cw::bench
