#include "tests/records/server/ServerTestDatabase.h"

#include <unistd.h>

#include <iostream>

#include "records/RecordManagerApi.h"
#include "records/server/ServerSchema.h"
#include "tests/support/PostgresServer.h"

namespace cw::testing {

using recmgr::PgConnection;

recmgr::FileLayout Layout(uint16_t recordLength, const std::vector<SegmentSpec>& segments) {
  std::string buffer = CreateBuffer(recordLength, segments);
  recmgr::FileLayout layout;
  EXPECT_EQ(recmgr::ParseFileLayout(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size(),
                                    &layout),
            RM_STATUS_OK);
  return layout;
}

void ServerTest::SetUp() {
  PostgresServer& server = SharedPostgresServer();
  ASSERT_TRUE(server.started()) << server.error();
  static bool told = false;
  if (!told) {
    std::cerr << "PostgreSQL test server: initdb and start took " << server.startMilliseconds()
              << " ms\n";
    told = true;
  }
  static int databases = 0;
  std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++databases);
  std::unique_ptr<PgConnection> admin;
  std::string error;
  ASSERT_EQ(PgConnection::Connect(server.ConnectionString(), &admin, &error), RM_STATUS_OK)
      << error;
  ASSERT_EQ(admin->Exec("CREATE DATABASE " + name +
                        " TEMPLATE template0 STRATEGY file_copy LOCALE_PROVIDER icu "
                        "ICU_LOCALE 'en-US'"),
            RM_STATUS_OK)
      << admin->LastError();
  conninfo_ = server.ConnectionString(name);
  connection_ = Connect();
  ASSERT_TRUE(connection_);
  ASSERT_EQ(recmgr::CreateCatalogue(connection_.get()), RM_STATUS_OK) << connection_->LastError();
}

std::unique_ptr<PgConnection> ServerTest::Connect() {
  std::unique_ptr<PgConnection> connection;
  std::string error;
  EXPECT_EQ(PgConnection::Connect(conninfo_, &connection, &error), RM_STATUS_OK) << error;
  return connection;
}

}  // namespace cw::testing
