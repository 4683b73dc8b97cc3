/*
 * Gives each server test a fresh database on the shared PostgreSQL server and turns segment specs
 * into the file layout that a Create buffer yields. SetUp stores the new database's conninfo_ and
 * opens connection_ on it, then creates the record file catalogue through that connection. Connect
 * dials the stored conninfo_, so it is only useful after SetUp has run.
 */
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
  // This is EXPECT, not ASSERT, so a failed parse marks the test failed but still returns the
  // default-constructed layout, and the caller carries on with it.
  EXPECT_EQ(recmgr::ParseFileLayout(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size(),
                                    &layout),
            RM_STATUS_OK);
  return layout;
}

void ServerTest::SetUp() {
  PostgresServer& server = SharedPostgresServer();
  ASSERT_TRUE(server.started()) << server.error();
  // Because the flag is static, the server's start time is printed once per test program rather
  // than once per test.
  static bool told = false;
  if (!told) {
    std::cerr << "PostgreSQL test server: initdb and start took " << server.startMilliseconds()
              << " ms\n";
    told = true;
  }
  std::string error;
  // A collation that sorts text by language rules: key bytes must not care.
  conninfo_ = server.CreateDatabase("test", &error,
                                    "STRATEGY file_copy LOCALE_PROVIDER icu ICU_LOCALE 'en-US'");
  // An empty conninfo is how CreateDatabase reports failure here, and the error text it filled in
  // becomes the assertion message.
  ASSERT_FALSE(conninfo_.empty()) << error;
  connection_ = Connect();
  ASSERT_TRUE(connection_);
  ASSERT_EQ(recmgr::CreateCatalogue(connection_.get()), RM_STATUS_OK) << connection_->LastError();
}

std::unique_ptr<PgConnection> ServerTest::Connect() {
  std::unique_ptr<PgConnection> connection;
  std::string error;
  // On failure the test is marked failed, but whatever Connect left in the pointer is still
  // returned, so callers check it, as SetUp does.
  EXPECT_EQ(PgConnection::Connect(conninfo_, &connection, &error), RM_STATUS_OK) << error;
  return connection;
}

}  // namespace cw::testing
