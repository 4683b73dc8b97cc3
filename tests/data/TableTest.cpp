/*
 * Checks Table, a cursor over a keyed record file. It covers moves both ways in a chosen key
 * order, exact and nearest searches, filters by text or by function that hide records from both,
 * and calculated fields filled when a record is fetched. It also covers Edit, Insert, Post, Cancel
 * and Delete, with their state changes reported to observers. A failed post keeps the pending edit
 * and leaves the stored record alone, whether the cause is a duplicate key, a change another Table
 * made since the read, or another client's lock. Typed text goes through picture masks and discard
 * rules, and a failed Open throws DataError and leaves the table closed.
 */
#include <gtest/gtest.h>

#include "data/ClientTexts.h"
#include "data/Table.h"
#include "tests/data/ClientFileFixture.h"

namespace cw {
namespace {

using testing::ClientFileFixture;

class TableTest : public ClientFileFixture {
 protected:
  // Five clients. 1002 and 2001 carry Unassigned values "8" and "C1", which the byte-wise filter
  // "[Unassigned] < '8'" hides, and the last names Smith and smith differ only in case.
  void SetUp() override {
    for (const Client& client : std::vector<Client>{{"1000", "Ann", "Smith"},
                                                    {"1001", "Bob", "adams"},
                                                    {"1002", "Cy", "Young", "8"},
                                                    {"2000", "Dee", "smith"},
                                                    {"2001", "", "Baker", "C1"}}) {
      AddClient(client);
    }
  }
};

// Remembers the states a table went through.
class StateRecorder : public TableObserver {
 public:
  // Each call records the state at that moment. The expected list in the state test shows that
  // searches and Delete make no call.
  void StateChanged(Table& table) override { states.push_back(table.state()); }
  std::vector<TableState> states;
};

// Key 1 orders by code. Walking to the end leaves the cursor on the last record with Eof set, not
// past it.
TEST_F(TableTest, WalksEachKeyOrderBothWays) {
  auto table = ClientTable(1);
  table->Open();
  EXPECT_TRUE(table->Bof());
  EXPECT_EQ((std::vector<std::string>{"1000", "1001", "1002", "2000", "2001"}),
            CodesFromHere(*table));
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ("2001", table->FieldByName("Client Code").AsString());  // stays on the last

  table->SetKeyNumber(3);  // last name, first name, without regard to case
  // "adams" sorts first because case is ignored, and between Smith and smith the first names Ann
  // and Dee decide.
  EXPECT_EQ((std::vector<std::string>{"1001", "2001", "1000", "2000", "1002"}),
            CodesFromHere(*table));
  table->Last();
  std::vector<std::string> backwards;
  // Prior on the first record sets Bof, which ends the loop after that record is taken.
  while (!table->Bof()) {
    backwards.push_back(table->FieldByName("Client Code").AsString());
    table->Prior();
  }
  EXPECT_EQ((std::vector<std::string>{"1002", "2000", "1000", "2001", "1001"}), backwards);
  EXPECT_EQ(5, table->RecordCount());
}

TEST_F(TableTest, FindsByExactAndNearestKey) {
  auto table = ClientTable(1);
  table->Open();
  EXPECT_TRUE(table->FindKey({"2000"}));
  EXPECT_EQ("Dee", table->FieldByName("Client First Name").AsString());
  // A failed FindKey leaves the cursor where it was, and later moves go on from there.
  EXPECT_FALSE(table->FindKey({"1500"}));
  EXPECT_EQ("2000", table->FieldByName("Client Code").AsString());  // stayed
  table->Next();
  EXPECT_EQ("2001", table->FieldByName("Client Code").AsString());  // and goes on from there

  // FindNearest lands on the first key at or after the value, or on the last record with Eof set
  // when every key is smaller.
  table->FindNearest({"1500"});
  EXPECT_EQ("2000", table->FieldByName("Client Code").AsString());
  table->FindNearest({"9999"});
  EXPECT_EQ("2001", table->FieldByName("Client Code").AsString());
  EXPECT_TRUE(table->Eof());

  table->SetKeyNumber(3);
  // "SMI" matches the start of the first segment without regard to case, and reaches Smith, Ann,
  // the first of the two.
  table->FindNearestText("SMI");
  EXPECT_EQ("Ann", table->FieldByName("Client First Name").AsString());
  EXPECT_TRUE(table->FindKey({"SMITH", "dee"}));  // both segments ignore case
  EXPECT_EQ("2000", table->FieldByName("Client Code").AsString());
  EXPECT_TRUE(table->FindKey({"young"}));  // a partial key: its first segment
  EXPECT_EQ("1002", table->FieldByName("Client Code").AsString());
}

TEST_F(TableTest, FilterHidesRecordsFromMovesAndSearches) {
  auto table = ClientTable(1);
  table->SetFilterText("[Unassigned] < '8'");
  table->Open();
  // 1002 and 2001 are hidden, since '8' is not below '8' and 'C' sorts above '8'.
  EXPECT_EQ((std::vector<std::string>{"1000", "1001", "2000"}), CodesFromHere(*table));
  EXPECT_FALSE(table->FindKey({"1002"}));
  EXPECT_EQ("2000", table->FieldByName("Client Code").AsString());
  // 1002 is itself hidden, so the nearest passing record is 2000.
  table->FindNearest({"1002"});  // lands on the first passing record after it
  EXPECT_EQ("2000", table->FieldByName("Client Code").AsString());
  table->Next();  // 2001 is hidden: the end
  EXPECT_TRUE(table->Eof());
  EXPECT_EQ("2000", table->FieldByName("Client Code").AsString());
  table->Prior();
  EXPECT_EQ("1001", table->FieldByName("Client Code").AsString());

  // The function filter replaces the text one. It passes nothing, so after First the table is
  // empty with both Bof and Eof set.
  table->SetFilter([](const Table& t) { return t.FieldByName("Client Code").AsString() == "x"; });
  table->First();
  EXPECT_TRUE(table->IsEmpty());
  EXPECT_TRUE(table->Bof() && table->Eof());
}

TEST_F(TableTest, CalculatedFieldsAreComputedWhenARecordIsFetched) {
  auto table = ClientTable(1);
  // FieldAt counts in the order SetFieldNames gives below, so indexes 3 and 4 are the first and
  // last names.
  table->AddCalculatedField("LastCommaFirst", 72, [](const Table& t) {
    return LastCommaFirst(t.FieldAt(3).AsString(), t.FieldAt(4).AsString());
  });
  table->SetFieldNames(
      {"LastCommaFirst", "City", "Client Code", "Client First Name", "Client Last Name"});
  table->Open();
  EXPECT_EQ("Smith, Ann", table->FieldAt(0).AsString());
  ASSERT_TRUE(table->FindKey({"2001"}));
  // Client 2001 has no first name, and the result is the last name alone, with no comma.
  EXPECT_EQ("Baker", table->FieldByName("LastCommaFirst").AsString());
  EXPECT_THROW(table->FieldByName("Phone 1"), std::out_of_range);  // not in this table's list
}

// A filter that reads a calculated field weighs the record it is on, and the
// records it passes carry every calculated field of their own, read or not.
TEST_F(TableTest, AFilterSeesTheCalculatedFieldsOfTheRecordItWeighs) {
  auto table = ClientTable(1);
  table->AddCalculatedField("LastCommaFirst", 72, [](const Table& t) {
    return LastCommaFirst(t.FieldByName("Client First Name").AsString(),
                          t.FieldByName("Client Last Name").AsString());
  });
  table->AddCalculatedField(
      "Tag", 8, [](const Table& t) { return "#" + t.FieldByName("Client Code").AsString(); });
  // The filter reads a calculated field, so that field is filled before each record is weighed. It
  // passes 1000 and 2000 only.
  table->SetFilter([](const Table& t) {
    const std::string name = t.FieldByName("LastCommaFirst").AsString();
    return name.starts_with("Smith") || name.starts_with("smith");
  });
  table->Open();
  using Row = std::vector<std::string>;
  const auto row = [&] {
    return Row{table->FieldByName("Client Code").AsString(), table->FieldByName("Tag").AsString(),
               table->FieldByName("LastCommaFirst").AsString()};
  };
  std::vector<Row> rows;
  // Next past the last passing record sets Eof and stays on that record.
  for (; !table->Eof(); table->Next())
    rows.push_back(row());
  EXPECT_EQ((std::vector<Row>{{"1000", "#1000", "Smith, Ann"}, {"2000", "#2000", "smith, Dee"}}),
            rows);
  EXPECT_EQ((Row{"2000", "#2000", "smith, Dee"}), row());  // stays on the last passing one
  table->Prior();
  EXPECT_EQ((Row{"1000", "#1000", "Smith, Ann"}), row());
}

TEST_F(TableTest, EditInsertPostCancelAndDeleteReportTheirStates) {
  auto table = ClientTable(1);
  StateRecorder recorder;
  table->AddObserver(&recorder);
  table->Open();
  ASSERT_TRUE(table->FindKey({"1001"}));

  table->Edit();
  table->FieldByName("City").SetAsString("Springfield");
  // Cancel drops the unposted City, which reads blank as stored.
  table->Cancel();
  EXPECT_EQ("", table->FieldByName("City").AsString());

  table->Edit();
  table->FieldByName("City").SetAsString("Springfield");
  table->FieldByName("Threshhold").SetAsFloat(250);
  table->Post();

  table->Insert();
  table->FieldByName("Client Code").SetAsString("3000");
  table->FieldByName("Client Last Name").SetAsString("Zimmer");
  table->Post();
  // The inserted record gets the value after those of the five fixture clients.
  EXPECT_EQ(6, table->FieldByName("AutoIncrement").AsInteger());

  // A second Table on the same file sees both posted changes.
  auto reader = ClientTable(1);
  reader->Open();
  ASSERT_TRUE(reader->FindKey({"1001"}));
  EXPECT_EQ("Springfield", reader->FieldByName("City").AsString());
  EXPECT_EQ("250", reader->FieldByName("Threshhold").AsString());
  ASSERT_TRUE(reader->FindKey({"3000"}));
  EXPECT_EQ("Zimmer", reader->FieldByName("Client Last Name").AsString());

  ASSERT_TRUE(table->FindKey({"2000"}));
  table->Delete();
  // After Delete the cursor moves to the record that followed the deleted one.
  EXPECT_EQ("2001", table->FieldByName("Client Code").AsString());
  EXPECT_FALSE(reader->FindKey({"2000"}));
  table->Close();

  using S = TableState;
  // Open gives kBrowse, each Edit or Insert returns to kBrowse on Cancel or Post, and Close gives
  // kClosed.
  EXPECT_EQ((std::vector<S>{S::kBrowse, S::kEdit, S::kBrowse, S::kEdit, S::kBrowse, S::kInsert,
                            S::kBrowse, S::kClosed}),
            recorder.states);
}

TEST_F(TableTest, FailedPostKeepsTheEditAndTheStoredRecord) {
  auto table = ClientTable(1);
  table->Open();
  table->Insert();
  table->FieldByName("Client Code").SetAsString("1000");  // already taken
  try {
    // Code 1000 is taken, so Post throws DataError with the status checked below.
    table->Post();
    FAIL() << "a duplicate code was posted";
  } catch (const DataError& error) {
    EXPECT_EQ(5, error.status());
  }
  // The insert stays pending with its typed values, and only Cancel ends it. The count shows that
  // nothing was added.
  EXPECT_EQ(TableState::kInsert, table->state());
  EXPECT_EQ("1000", table->FieldByName("Client Code").AsString());
  table->Cancel();
  EXPECT_EQ(5, table->RecordCount());
}

TEST_F(TableTest, ChangesOfAnotherWorkstationAreNeverOverwritten) {
  auto mine = ClientTable(1);
  auto theirs = ClientTable(1);
  mine->Open();
  theirs->Open();
  // Both tables read 1000 before either edits. Theirs posts first, so mine posts over a record
  // that changed since its read, and throws.
  ASSERT_TRUE(mine->FindKey({"1000"}));
  ASSERT_TRUE(theirs->FindKey({"1000"}));
  theirs->Edit();
  theirs->FieldByName("City").SetAsString("Theirs");
  theirs->Post();
  mine->Edit();
  mine->FieldByName("City").SetAsString("Mine");
  try {
    mine->Post();
    FAIL() << "a lost update was posted";
  } catch (const DataError& error) {
    EXPECT_EQ(80, error.status());
  }
  auto reader = ClientTable(1);
  reader->Open();
  ASSERT_TRUE(reader->FindKey({"1000"}));
  // Their City survives the refused post.
  EXPECT_EQ("Theirs", reader->FieldByName("City").AsString());
}

TEST_F(TableTest, RecordLockedByAnotherClientIsAnErrorOfThePost) {
  // Another client, with its own id, reads 1001 through key 1 and locks it without waiting.
  testing::RecordHandle other(testing::ClientId(7));
  ASSERT_EQ(0, other.Open(path_));
  ASSERT_EQ(0, other.Get(RM_GET_EQUAL + RM_LOCK_SINGLE_NO_WAIT, 1, testing::Padded("1001", 7)));
  auto table = ClientTable(1);
  table->Open();
  ASSERT_TRUE(table->FindKey({"1001"}));  // reading is never blocked
  table->Edit();
  table->FieldByName("City").SetAsString("Blocked");
  try {
    table->Post();
    FAIL() << "posted over another client's lock";
  } catch (const DataError& error) {
    // The test asks only that IsLock class the status as a lock, not for any one number.
    EXPECT_TRUE(error.IsLock()) << error.status();
  }
  // The edit stays pending after the refused post.
  EXPECT_EQ(TableState::kEdit, table->state());
}

TEST_F(TableTest, TypedTextGoesThroughMasksAndDiscardRules) {
  auto table = ClientTable(1);
  table->SetPictureMask("Threshhold", "#[#][#][#][#]");
  table->SetDiscardTypedText("Sales Tax");
  table->Open();
  table->Edit();
  // The mask takes up to five digits. Text it refuses makes SetTypedText return false and leaves
  // the field as it was.
  EXPECT_TRUE(table->FieldByName("Threshhold").SetTypedText("12345"));
  EXPECT_FALSE(table->FieldByName("Threshhold").SetTypedText("123456"));
  EXPECT_FALSE(table->FieldByName("Threshhold").SetTypedText("1.5"));
  EXPECT_EQ("12345", table->FieldByName("Threshhold").AsString());
  // A discarded field accepts typed text but keeps nothing of it.
  EXPECT_TRUE(table->FieldByName("Sales Tax").SetTypedText("7"));
  EXPECT_EQ("", table->FieldByName("Sales Tax").AsString());
  table->FieldByName("Sales Tax").SetAsString("7");  // from code it is taken
  EXPECT_EQ("7", table->FieldByName("Sales Tax").AsString());
  table->Cancel();
  // After Cancel the table is back in browse, where setting a field throws std::logic_error.
  EXPECT_THROW(table->FieldByName("City").SetAsString("x"), std::logic_error);
}

TEST_F(TableTest, OpenFailuresAreErrors) {
  struct Case {
    std::string name;
    int status;
  } cases[] = {
      {folder_.File("missing.lf;RES:YCLIENT"), 12},
      {folder_.File("yclient.lf;RES:NOSUCH"), 0},
      {folder_.File("yclient.lf"), 0},
      {folder_.File("yclient.lf;RES:YCASE"), 2},  // the records are not matters
  };
  // The cases are a missing file, an unknown resource, a name with no resource part, and a
  // resource whose records do not match the file.
  for (const Case& c : cases) {
    Table table(manager_);
    table.SetTableName(c.name);
    try {
      table.Open();
      ADD_FAILURE() << c.name << " opened";
    } catch (const DataError& error) {
      // Each case needs only a DataError carrying the listed status.
      EXPECT_EQ(c.status, error.status()) << c.name << ": " << error.what();
    }
    // A failed Open leaves the table closed.
    EXPECT_FALSE(table.IsOpen());
  }
}

}  // namespace
}  // namespace cw
