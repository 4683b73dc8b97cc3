/*
 * Sets up each RecordFolderTest: it loads the library under test. For the server engine it also
 * creates a fresh database on the shared PostgreSQL server and installs the record file catalogue
 * there. It then writes a binding file into the test's folder that holds that database's
 * connection string.
 */
#include "tests/records/engine/RecordFolderTesting.h"

#include <unistd.h>

#include <fstream>
#include <memory>

#include "records/RecordManagerApi.h"
#include "records/server/DataFolderBinding.h"
#include "records/server/PgConnection.h"
#include "records/server/ServerSchema.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/PostgresServer.h"

namespace cw::testing {
namespace {

// A fresh database with the record file catalogue, on the shared server:
// answers its connection string, or "" after a failed assertion.
std::string FreshDatabase() {
  std::string error;
  std::string conninfo = SharedPostgresServer().CreateDatabase("engine", &error);
  EXPECT_FALSE(conninfo.empty()) << error;
  // An empty answer tells SetUp to stop, because the failed expectation is already recorded.
  if (conninfo.empty()) return "";
  std::unique_ptr<recmgr::PgConnection> connection;
  EXPECT_EQ(recmgr::PgConnection::Connect(conninfo, &connection, &error), RM_STATUS_OK) << error;
  if (!connection) return "";
  EXPECT_EQ(recmgr::CreateCatalogue(connection.get()), RM_STATUS_OK) << connection->LastError();
  return conninfo;
}

}  // namespace

std::string RecordEngineName(const ::testing::TestParamInfo<RecordEngine>& info) {
  return info.param == RecordEngine::kLocal ? "Local" : "Server";
}

void RecordFolderTest::SetUp() {
  ASSERT_EQ(TestLibrary().Load(), RM_STATUS_OK) << TestLibrary().LoadError();
  if (!OnServer()) return;
  std::string conninfo = FreshDatabase();
  // FreshDatabase reports trouble only through nonfatal EXPECTs, so this turns any of them into a
  // stop before a binding with an empty connection is written.
  ASSERT_FALSE(HasFailure());
  std::ofstream(folder_.File(recmgr::kBindingFileName)) << "connection = " << conninfo << "\n";
}

}  // namespace cw::testing
