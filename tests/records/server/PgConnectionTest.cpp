// A session with the server: connecting, binary parameters and results, and
// the statuses the server's failures answer.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "records/RecordManagerApi.h"
#include "records/server/PgConnection.h"
#include "tests/records/server/ServerTestDatabase.h"
#include "tests/support/PostgresServer.h"

namespace cw::testing {
namespace {

using recmgr::PgConnection;
using recmgr::PgParam;
using recmgr::PgResult;

// Each case is a connection string that fails before any session exists. The test expects the
// given status, an empty connection pointer, and an error text that contains the named word, so
// the reason reaches the caller. The first two cases are malformed or unknown options and answer
// invalid operation. The third names a socket folder that does not exist and answers an I/O error;
// connect_timeout bounds the wait.
TEST(PgConnectionRefusal, AConnectionThatCannotBeMadeAnswersAStatusAndSaysWhy) {
  struct Case {
    const char* conninfo;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"host=/tmp dbname", RM_STATUS_INVALID_OPERATION, "dbname"},
      {"no_such_option=1", RM_STATUS_INVALID_OPERATION, "no_such_option"},
      {"host=/nonexistent-socket-folder dbname=postgres connect_timeout=2", RM_STATUS_IO_ERROR,
       "/nonexistent-socket-folder"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PgConnection> connection;
    std::string error;
    EXPECT_EQ(PgConnection::Connect(c.conninfo, &connection, &error), c.status) << c.conninfo;
    // A failed Connect must leave the out-pointer empty, so a caller can test the pointer alone.
    EXPECT_FALSE(connection) << c.conninfo;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.conninfo << ": " << error;
  }
}

// A server that is reached but has no such database answers an I/O error, not invalid operation,
// and the error text names the database that was asked for.
TEST_F(ServerTest, AServerThatRefusesTheDatabaseAnswersTwo) {
  std::unique_ptr<PgConnection> connection;
  std::string error;
  EXPECT_EQ(PgConnection::Connect(SharedPostgresServer().ConnectionString("missing"), &connection,
                                  &error),
            RM_STATUS_IO_ERROR);
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// StatusFromSqlState is checked without a server, by the five-character code alone. Several
// different states share file locked, and I/O error covers codes from more than one class.
TEST(PgConnectionStatuses, SqlStatesAnswerTheRecordManagersStatuses) {
  const std::pair<const char*, int> cases[] = {
      {"23505", RM_STATUS_DUPLICATE_KEY}, {"55P03", RM_STATUS_FILE_LOCKED},
      {"40001", RM_STATUS_FILE_LOCKED},   {"40P01", RM_STATUS_FILE_LOCKED},
      {"08006", RM_STATUS_IO_ERROR},      {"53100", RM_STATUS_DISK_FULL},
      {"42501", RM_STATUS_ACCESS_DENIED}, {"XX001", RM_STATUS_IO_ERROR},
      {"23503", RM_STATUS_IO_ERROR}};
  for (const auto& [sqlState, status] : cases)
    EXPECT_EQ(PgConnection::StatusFromSqlState(sqlState), status) << sqlState;
}

TEST_F(ServerTest, BytesAndIntegersMakeTheRoundTripUnchanged) {
  // The explicit length keeps the embedded NULs, including the leading one, which a C-string
  // constructor would cut off. The high-bit bytes check that bytea travels as raw bytes.
  const std::string bytes("\0\x01\xFF\x80 a\0", 7);
  // Zero, minus one, both extremes, and a value whose eight bytes all differ: a byte-order slip in
  // the binary int8 encoding would change at least the last one.
  const int64_t integers[] = {0, -1, std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max(), 0x0102030405060708};
  for (int64_t integer : integers) {
    // A string_view makes a bytes parameter and an int64_t makes an integer one. The casts in the
    // SQL fix the types the server returns.
    const std::array<PgParam, 2> params = {std::string_view(bytes), integer};
    PgResult result;
    ASSERT_EQ(connection_->Exec("SELECT $1::bytea, $2::int8", params, &result), RM_STATUS_OK)
        << connection_->LastError();
    ASSERT_EQ(result.rows(), 1);
    EXPECT_EQ(result.Bytes(0, 0), bytes);
    int64_t back = 0;
    ASSERT_TRUE(result.Int64(0, 1, &back));
    EXPECT_EQ(back, integer);
  }
}

// Int64 does not widen an int4 column and does not read a NULL, even in an int8 column; both calls
// return false.
TEST_F(ServerTest, AnIntegerIsNotReadFromAColumnOfAnotherType) {
  PgResult result;
  ASSERT_EQ(connection_->Exec("SELECT 7::int4, NULL::int8", {}, &result), RM_STATUS_OK);
  int64_t value = 0;
  EXPECT_FALSE(result.Int64(0, 0, &value));
  EXPECT_FALSE(result.Int64(0, 1, &value));
}

// The array given to Prepare carries one int64_t, the same kind as the later parameter. The
// statement is prepared inside a transaction that is then rolled back. Both IsPrepared and the
// later ExecPrepared of 21 into 42 show that it survives.
TEST_F(ServerTest, PreparedStatementsRunWithTheirParametersAndOutliveARollback) {
  const std::array<PgParam, 1> types = {int64_t{0}};
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  ASSERT_EQ(connection_->Prepare("twice", "SELECT $1 * 2", types), RM_STATUS_OK);
  ASSERT_EQ(connection_->Rollback(), RM_STATUS_OK);
  EXPECT_TRUE(connection_->IsPrepared("twice"));
  const std::array<PgParam, 1> params = {int64_t{21}};
  PgResult result;
  ASSERT_EQ(connection_->ExecPrepared("twice", params, &result), RM_STATUS_OK)
      << connection_->LastError();
  int64_t value = 0;
  ASSERT_TRUE(result.Int64(0, 0, &value));
  EXPECT_EQ(value, 42);
}

TEST_F(ServerTest, ATransactionKeepsItsWritesUntilCommitAndDropsThemOnRollback) {
  ASSERT_EQ(connection_->Exec("CREATE TABLE t (v bigint)"), RM_STATUS_OK);
  // count runs after each Rollback or Commit, outside the test's transactions. It starts at -1 so
  // that a failed read cannot pass for an empty table.
  auto count = [&] {
    PgResult result;
    int64_t rows = -1;
    EXPECT_EQ(connection_->Exec("SELECT count(*) FROM t", {}, &result), RM_STATUS_OK);
    EXPECT_TRUE(result.Int64(0, 0, &rows));
    return rows;
  };
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  EXPECT_TRUE(connection_->InTransaction());
  ASSERT_EQ(connection_->Exec("INSERT INTO t VALUES (1)"), RM_STATUS_OK);
  ASSERT_EQ(connection_->Rollback(), RM_STATUS_OK);
  EXPECT_FALSE(connection_->InTransaction());
  EXPECT_EQ(count(), 0);
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  ASSERT_EQ(connection_->Exec("INSERT INTO t VALUES (1)"), RM_STATUS_OK);
  ASSERT_EQ(connection_->Commit(), RM_STATUS_OK);
  EXPECT_EQ(count(), 1);
}

// The second insert fails on the primary key, and LastConstraint names the violated index. Commit
// then answers a transaction error instead of OK and leaves no transaction open. The first insert,
// which succeeded, is gone as well.
TEST_F(ServerTest, CommittingATransactionAFailureAbortedAnswersThatNothingWasKept) {
  ASSERT_EQ(connection_->Exec("CREATE TABLE t (v bigint PRIMARY KEY)"), RM_STATUS_OK);
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  ASSERT_EQ(connection_->Exec("INSERT INTO t VALUES (1)"), RM_STATUS_OK);
  EXPECT_EQ(connection_->Exec("INSERT INTO t VALUES (1)"), RM_STATUS_DUPLICATE_KEY);
  EXPECT_EQ(connection_->LastConstraint(), "t_pkey");
  EXPECT_EQ(connection_->Commit(), RM_STATUS_TRANSACTION_ERROR);
  EXPECT_FALSE(connection_->InTransaction());
  PgResult result;
  ASSERT_EQ(connection_->Exec("SELECT v FROM t", {}, &result), RM_STATUS_OK);
  EXPECT_EQ(result.rows(), 0);
}

// An unknown table answers an I/O error, and LastError keeps the server's own message, which names
// the table.
TEST_F(ServerTest, AFailedStatementLeavesTheServersMessage) {
  EXPECT_EQ(connection_->Exec("SELECT * FROM no_such_table"), RM_STATUS_IO_ERROR);
  EXPECT_NE(connection_->LastError().find("no_such_table"), std::string::npos)
      << connection_->LastError();
}

}  // namespace
}  // namespace cw::testing
