/*
 * Tests the functions that move a client between the client file and the deleted-clients file, and
 * the check for a client's matters. The fixture writes clients C1 and C2, deleted client D1 and
 * one matter of C1 through the environment's plain manager. It then connects a Database and opens
 * the client tables through a FailingOperationManager that wraps that manager. Moves can therefore
 * be made to fail at a chosen record-manager operation, while Held reads the results back through
 * the plain manager.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/ClientFileMoves.h"
#include "records/RecordManagerApi.h"
#include "tests/client/FailingOperationManager.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

using testing::FailingOperationManager;

// Clients C1 and C2 in the client file, D1 among the deleted clients, and
// matters of C1 only; the moves go through a manager that can be made to fail.
class ClientFileMovesTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so failing_ exists before the Database and Tables that
  // are given it; the records are added before Connect and before the tables open.
  ClientFileMovesTest()
      : failing_(environment_.manager()),
        database_(failing_),
        clients_(failing_),
        deleted_(failing_),
        matters_(failing_) {
    Add("yclient.lf", "YCLIENT", "C1", "Ann", "Dover");
    Add("yclient.lf", "YCLIENT", "C2", "Bo", "Troy");
    Add("clntsave.lf", "YCLIENT", "D1", "Di", "Rome");
    Add("ycase.lf", "YCASE", "C1", "", "");
    database_.Connect();
    clients_.SetTableName(Name("yclient.lf", "YCLIENT"));
    deleted_.SetTableName(Name("clntsave.lf", "YCLIENT"));
    matters_.SetTableName(Name("ycase.lf", "YCASE"));
    // matters_ is given only its name here, because ClientHasMatters opens it itself and leaves it
    // closed again, as the last test checks.
    for (Table* table : {&clients_, &deleted_}) {
      table->SetKeyNumber(1);
      table->Open();
    }
  }

  std::string Name(const char* file, const char* definition) const {
    return environment_.data_folder() + "/" + file + ";RES:" + definition;
  }
  // An empty first name writes only the code, which is how the matter record is made; otherwise
  // the threshold is set to 250, so Held yields for example "Troy 250".
  void Add(const char* file, const char* definition, const std::string& code,
           const std::string& first_name, const std::string& city) {
    Table table(environment_.manager());
    table.SetTableName(Name(file, definition));
    table.Open();
    table.Insert();
    table.FieldByName("Client Code").SetAsString(code);
    if (!first_name.empty()) {
      table.FieldByName("Client First Name").SetAsString(first_name);
      table.FieldByName("City").SetAsString(city);
      table.FieldByName("Threshhold").SetAsFloat(250);
    }
    table.Post();
    table.Close();
  }
  // "city threshold" of client `code` in `file`, empty when it is not there.
  std::string Held(const char* file, const std::string& code) {
    Table table(environment_.manager());
    table.SetTableName(Name(file, "YCLIENT"));
    table.SetKeyNumber(1);
    table.Open();
    std::string held;
    if (table.FindKey({code})) {
      held =
          table.FieldByName("City").AsString() + " " + table.FieldByName("Threshhold").AsString();
    }
    table.Close();
    return held;
  }

  testing::TestEnvironment environment_;
  FailingOperationManager failing_;
  Database database_;
  Table clients_;
  Table deleted_;
  Table matters_;
};

TEST_F(ClientFileMovesTest, DeleteAndUndeleteMoveTheWholeClient) {
  // MoveClientToDeleted moves the table's current record, so C2 has to be found first.
  ASSERT_TRUE(clients_.FindKey({"C2"}));
  std::optional<ClientMoveFailure> failure = MoveClientToDeleted(clients_, deleted_, database_);
  // Streaming failure->text is evaluated only when the expectation fails, that is, only when a
  // failure is present.
  EXPECT_FALSE(failure.has_value()) << failure->text;
  EXPECT_EQ("", Held("yclient.lf", "C2"));
  EXPECT_EQ("Troy 250", Held("clntsave.lf", "C2"));
  EXPECT_FALSE(database_.InTransaction());

  // Moves the client back by its code, and leaves the client table on the moved record, as the
  // first-name check shows.
  failure = MoveClientBack(deleted_, clients_, database_, "D1");
  EXPECT_FALSE(failure.has_value()) << failure->text;
  EXPECT_EQ("Rome 250", Held("yclient.lf", "D1"));
  EXPECT_EQ("", Held("clntsave.lf", "D1"));
  EXPECT_EQ("Di", clients_.FieldByName("Client First Name").AsString());
}

TEST_F(ClientFileMovesTest, AFailedStepLeavesBothFilesAsTheyWere) {
  struct Case {
    const char* what;
    std::uint16_t operation;
    ClientMoveStep step;
  } cases[] = {
      {"copy", RM_INSERT, ClientMoveStep::kCopy},
      {"removal", RM_DELETE, ClientMoveStep::kRemove},
      {"commit", RM_END_TRANSACTION, ClientMoveStep::kCommit},
      {"start", RM_BEGIN_CONCURRENT_TRANSACTION, ClientMoveStep::kStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case makes one record-manager operation fail, and both moves must then report the
    // matching step.
    failing_.Fail(c.operation, 0, 2);
    ASSERT_TRUE(clients_.FindKey({"C2"}));
    std::optional<ClientMoveFailure> failure = MoveClientToDeleted(clients_, deleted_, database_);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(c.step, failure->step);
    EXPECT_FALSE(failure->text.empty());
    failure = MoveClientBack(deleted_, clients_, database_, "D1");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(c.step, failure->step);
    // Fail is called again with different arguments before the files are checked, so the checks
    // below see both files as the failed moves left them.
    failing_.Fail(0xFFFF, 0, 0);
    EXPECT_FALSE(database_.InTransaction());
    // After every failed step both moves leave all four holdings as they were, and no transaction
    // is left open.
    EXPECT_EQ("Troy 250", Held("yclient.lf", "C2"));
    EXPECT_EQ("", Held("clntsave.lf", "C2"));
    EXPECT_EQ("Rome 250", Held("clntsave.lf", "D1"));
    EXPECT_EQ("", Held("yclient.lf", "D1"));
  }
}

TEST_F(ClientFileMovesTest, UndeletingAClientNoLongerDeletedChangesNothing) {
  // C1 is held only in the client file, so the move back stops at the find step with
  // kNotInDeletedClients and changes nothing.
  const std::optional<ClientMoveFailure> failure =
      MoveClientBack(deleted_, clients_, database_, "C1");
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(ClientMoveStep::kFind, failure->step);
  EXPECT_EQ(kNotInDeletedClients, failure->text);
  EXPECT_EQ("Dover 250", Held("yclient.lf", "C1"));
}

TEST_F(ClientFileMovesTest, MattersAreFoundByTheirClientCode) {
  EXPECT_TRUE(ClientHasMatters(matters_, "C1"));
  // A code padded with trailing spaces still finds C1's matter, but "C" does not match as a prefix
  // of C1.
  EXPECT_TRUE(ClientHasMatters(matters_, "C1     "));
  EXPECT_FALSE(ClientHasMatters(matters_, "C"));
  EXPECT_FALSE(ClientHasMatters(matters_, "C2"));
  EXPECT_FALSE(matters_.IsOpen());
}

}  // namespace
}  // namespace cw
