/*
 * Runs RunGlobalReplace over a test database. A record-manager wrapper can fail a chosen update.
 * The fixture adds clients and matters, then opens the client table and dm_.Client1_ with the same
 * key before a run. Afterwards it reads the stored texts back. The tests cover last-name replaces
 * that keep name keys and matter names current, scope by filter and by selection, and the status
 * and choice fields. They also cover the open-matter block, rollback after a failed update or a
 * cancel from progress, and checks of replacement codes against a code list.
 */
#include <gtest/gtest.h>

#include <map>

#include "data/CWWDatModU.h"
#include "data/DM2U.h"
#include "grid/GlobalReplace.h"
#include "grid/OpenMatters.h"
#include "grid/ReplacementCode.h"
#include "records/RecordManagerApi.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

using testing::ScriptedMessageBox;

// Throws for an unknown name, so a misspelled entry stops the test.
const ReplaceField& Entry(std::string_view name) {
  for (const ReplaceField& field : ReplaceFieldList()) {
    if (ReplaceFieldName(field) == name) return field;
  }
  throw std::out_of_range(std::string(name));
}

// Forwards to the record manager, failing the update number `fail_at` (from 1)
// as a record held by another workstation.
class FailingUpdates final : public RecordManagerBinding {
 public:
  explicit FailingUpdates(RecordManagerBinding& inner) : inner_(inner) {}
  bool Load(std::string* message) override { return inner_.Load(message); }
  bool IsLoaded() const override { return inner_.IsLoaded(); }
  int Call(std::uint16_t operation, void* block, void* data, std::uint16_t* length, void* key,
           std::uint8_t key_length, std::int8_t key_number) override {
    // Only the remainder by 100 is compared with RM_UPDATE, so codes that add a multiple of 100
    // count as updates too. The counter is raised before the compare. A fail_at of 0 therefore
    // never matches, and the failing call never reaches the record manager.
    if (operation % 100 == RM_UPDATE && ++updates_ == fail_at) return 84;
    return inner_.Call(operation, block, data, length, key, key_length, key_number);
  }
  std::string Describe(int status) override { return inner_.Describe(status); }
  int fail_at = 0;

 private:
  RecordManagerBinding& inner_;
  int updates_ = 0;
};

class GlobalReplaceTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so environment_ exists before manager_ wraps its
  // manager.
  GlobalReplaceTest()
      : manager_(environment_.manager()),
        dm_(manager_, environment_.data_folder()),
        dm2_(manager_, environment_.data_folder()),
        clients_(manager_) {}

  struct Client {
    std::string code, last, unassigned = "", sales_tax = "0", office = "";
  };
  void Add(const Client& c) {
    Table& t = Writer();
    t.Insert();
    t.FieldByName("Client Code").SetAsString(c.code);
    t.FieldByName("Client Last Name").SetAsString(c.last);
    // Kept in step with the last name, as the run is expected to do; the first test reads it back.
    t.FieldByName("First 6 Last Name").SetAsString(c.last.substr(0, 6));
    t.FieldByName("Unassigned").SetAsString(c.unassigned);
    t.FieldByName("Sales Tax").SetAsString(c.sales_tax);
    t.FieldByName("Office Code").SetAsString(c.office);
    t.Post();
  }
  void AddMatter(const std::string& client, const std::string& suffix, const std::string& status) {
    Table matters(manager_);
    matters.SetTableName(dm_.TableName("ycase.lf", "YCASE"));
    matters.Open();
    matters.Insert();
    matters.FieldByName("Client Code").SetAsString(client);
    matters.FieldByName("Case Suffix").SetAsString(suffix);
    matters.FieldByName("Case Status 1").SetAsString(status);
    // Every matter starts as "OLD", so a rewritten matter name is easy to tell apart.
    matters.FieldByName("First 10 Client Last").SetAsString("OLD");
    matters.Post();
  }
  // Opened on first use and kept open across Adds; OpenTables closes it before a run.
  Table& Writer() {
    if (!writer_) {
      writer_ = std::make_unique<Table>(manager_);
      writer_->SetTableName(dm_.TableName("yclient.lf", "YCLIENT"));
      writer_->Open();
    }
    return *writer_;
  }
  // Code → the stored text of `field`.
  std::map<std::string, std::string> Stored(const std::string& field) {
    std::map<std::string, std::string> values;
    Table t(manager_);
    t.SetTableName(dm_.TableName("yclient.lf", "YCLIENT"));
    t.Open();
    // IsEmpty is checked first, so an empty table yields an empty map.
    for (; !t.IsEmpty() && !t.Eof(); t.Next()) {
      values[t.FieldByName("Client Code").AsString()] = t.FieldByName(field).RawText();
    }
    return values;
  }
  std::vector<std::string> MatterSortNames() {
    std::vector<std::string> rows;
    Table t(manager_);
    t.SetTableName(dm_.TableName("ycase.lf", "YCASE"));
    t.SetKeyNumber(1);
    t.Open();
    for (; !t.IsEmpty() && !t.Eof(); t.Next()) {
      rows.push_back(t.FieldByName("Client Code").AsString() + "/" +
                     t.FieldByName("Case Suffix").AsString() + " " +
                     t.FieldByName("First 10 Client Last").AsString());
    }
    return rows;
  }
  // Both tables get the same key. dm_.Client1_ is opened with the name it already has; only
  // clients_ is given one here.
  void OpenTables(int key = 1) {
    writer_.reset();
    for (Table* t : {&clients_, &dm_.Client1_}) {
      if (t != &dm_.Client1_) t->SetTableName(dm_.TableName("yclient.lf", "YCLIENT"));
      t->SetKeyNumber(key);
      t->Open();
    }
  }
  // An empty selection is the default, for runs over all occurrences.
  ReplaceResult Run(const ReplaceRun& run, std::vector<Table::Bookmark> selection = {}) {
    return RunGlobalReplace(run, clients_, selection, dm_, dm2_);
  }
  void ExpectCount(int n) {
    boxes_.Expect(MessageKind::kInformation, std::to_string(n) + " occurrences have been changed.");
  }

  testing::TestEnvironment environment_;
  FailingUpdates manager_;
  TDM dm_;
  TDM2 dm2_;
  Table clients_;
  std::unique_ptr<Table> writer_;
  ScriptedMessageBox boxes_;
};

// The find "SMITH " with its trailing blank matches "SMITH" and "  SMITH" but not "Smith", so 2
// change. Client 300 loses its leading blanks. Every matter of a changed client is renamed,
// including the one with status "X".
TEST_F(GlobalReplaceTest, LastNameOverAllClientsKeepsNameKeysAndMattersCurrent) {
  Add({"100", "SMITH"});
  Add({"200", "Smith"});
  Add({"300", "  SMITH"});
  Add({"400", "ADAMS"});
  AddMatter("100", "1", "");
  AddMatter("100", "2", "X");
  AddMatter("200", "1", "");
  AddMatter("300", "1", "");
  // Name order: a renamed client moves in the order the table walks.
  OpenTables(3);
  ExpectCount(2);
  const ReplaceResult result = Run({&Entry("Last Name"), "SMITH ", "SMYTHE", "", "", false});
  EXPECT_TRUE(result.succeeded);
  EXPECT_EQ(result.changed, 2);
  const auto last = Stored("Client Last Name");
  EXPECT_EQ(last.at("100").substr(0, 7), "SMYTHE ");
  EXPECT_EQ(last.at("200").substr(0, 6), "Smith ");
  EXPECT_EQ(last.at("300").substr(0, 7), "SMYTHE ");
  EXPECT_EQ(Stored("First 6 Last Name").at("300"), "SMYTHE");
  EXPECT_EQ(MatterSortNames(), (std::vector<std::string>{"100/1 SMYTHE", "100/2 SMYTHE",
                                                         "200/1 OLD", "300/1 SMYTHE"}));
}

// The filter set on clients_ limits the run to its rows: 100 and 300 change and 200 keeps "0".
TEST_F(GlobalReplaceTest, AllOccurrencesAreTheRowsTheFilteredTableShows) {
  Add({"100", "A", "", "0", "01"});
  Add({"200", "B", "", "0", "02"});
  Add({"300", "C", "", "0", "01"});
  clients_.SetFilterText("[Office Code] = '01'");
  OpenTables(3);
  ExpectCount(2);
  // Choice fields use from and to; find and replace stay empty.
  EXPECT_EQ(Run({&Entry("Sales Tax"), "", "", "0", "4", false}).changed, 2);
  EXPECT_EQ(Stored("Sales Tax"),
            (std::map<std::string, std::string>{{"100", "4"}, {"200", "0"}, {"300", "4"}}));
}

TEST_F(GlobalReplaceTest, StatusSwitchAndChoiceFields) {
  struct Case {
    const char* what;
    const char* field;
    const char* find;
    const char* replace;
    const char* from;
    const char* to;
    std::map<std::string, std::string> before, after;  // code → Unassigned or Sales Tax
  };
  // Worked values: activating turns "8" into "0" and "D" into "5". Deactivating turns "0", "", and
  // "x" into "8". Task to none turns "C" into "8" and "4" into "0". None to all treats "" as none
  // and gives "7".
  const std::vector<Case> cases = {
      {"activate",
       "Active Client",
       "N",
       "Y",
       "",
       "",
       {{"1", "8"}, {"2", "D"}, {"3", "5"}, {"4", ""}},
       {{"1", "0"}, {"2", "5"}, {"3", "5"}, {"4", ""}}},
      {"deactivate",
       "Active Client",
       "Y",
       "N",
       "",
       "",
       {{"1", "0"}, {"2", "5"}, {"3", "C"}, {"4", ""}, {"5", "x"}},
       {{"1", "8"}, {"2", "D"}, {"3", "C"}, {"4", "8"}, {"5", "8"}}},
      {"other pairs change nothing",
       "Active Client",
       "Y",
       "Y ",
       "",
       "",
       {{"1", "0"}, {"2", "8"}},
       {{"1", "0"}, {"2", "8"}}},
      {"task to none keeps the active switch",
       "Electronic Billing Codes",
       "",
       "",
       "4",
       "0",
       {{"1", "C"}, {"2", "4"}, {"3", "5"}, {"4", ""}},
       {{"1", "8"}, {"2", "0"}, {"3", "5"}, {"4", ""}}},
      {"none to all counts a blank field as none",
       "Electronic Billing Codes",
       "",
       "",
       "0",
       "7",
       {{"1", ""}, {"2", "8"}, {"3", "1"}},
       {{"1", "7"}, {"2", "F"}, {"3", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh database for each case, so no client carries over.
    testing::TestEnvironment environment;
    FailingUpdates manager(environment.manager());
    TDM dm(manager, environment.data_folder());
    TDM2 dm2(manager, environment.data_folder());
    {
      Table writer(manager);
      writer.SetTableName(dm.TableName("yclient.lf", "YCLIENT"));
      writer.Open();
      for (const auto& [code, value] : c.before) {
        writer.Insert();
        writer.FieldByName("Client Code").SetAsString(code);
        writer.FieldByName("Unassigned").SetAsString(value);
        writer.Post();
      }
    }
    Table clients(manager);
    clients.SetTableName(dm.TableName("yclient.lf", "YCLIENT"));
    clients.SetKeyNumber(1);
    clients.Open();
    dm.Client1_.Open();
    int changed = 0;
    // The expected count is the number of clients whose value differs before and after.
    for (const auto& [code, value] : c.before)
      changed += value != c.after.at(code);
    boxes_.Expect(MessageKind::kInformation,
                  std::to_string(changed) + " occurrences have been changed.");
    const ReplaceResult result = RunGlobalReplace(
        {&Entry(c.field), c.find, c.replace, c.from, c.to, false}, clients, {}, dm, dm2);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.changed, changed);
    Table check(manager);
    check.SetTableName(dm.TableName("yclient.lf", "YCLIENT"));
    check.Open();
    std::map<std::string, std::string> after;
    for (; !check.Eof(); check.Next()) {
      after[check.FieldByName("Client Code").AsString()] =
          check.FieldByName("Unassigned").AsString();
    }
    EXPECT_EQ(after, c.after);
  }
}

// Client 100 has open matters 1 and 3, listed in the message, so it stays active. Matter 2 has
// status "X" and is not listed. Client 200 has only an "X" matter and is deactivated, so 1
// changes.
TEST_F(GlobalReplaceTest, ClientWithOpenMattersStaysActive) {
  Add({"100", "A"});
  Add({"200", "B"});
  AddMatter("200", "7", "X");
  AddMatter("100", "1", "");
  AddMatter("100", "2", "X");
  AddMatter("100", "3", "");
  OpenTables();
  boxes_.Expect(MessageKind::kInformation,
                "The following open matters are assigned to client 100:\r\r1\r3\r\rAs a result, "
                "you may not make this client inactive until each open matter is closed.");
  ExpectCount(1);
  EXPECT_EQ(Run({&Entry("Active Client"), "Y", "N", "", "", false}).changed, 1);
  EXPECT_EQ(Stored("Unassigned"),
            (std::map<std::string, std::string>{{"100", "      "}, {"200", "8     "}}));
}

// An unsaved edit on Client1_ must survive the open-matter check, with its state and field value
// kept.
TEST_F(GlobalReplaceTest, OpenMattersCheckLeavesTheClientTableEditing) {
  Add({"100", "A"});
  AddMatter("100", "1", "X");
  OpenTables();
  dm_.Client1_.Edit();
  dm_.Client1_.FieldByName("City").SetAsString("Reno");
  EXPECT_TRUE(NoOpenMatters(dm_, "100"));
  // A client with no matters at all also has no open matters.
  EXPECT_TRUE(NoOpenMatters(dm_, "999"));
  EXPECT_EQ(dm_.Client1_.state(), TableState::kEdit);
  EXPECT_EQ(dm_.Client1_.FieldByName("City").AsString(), "Reno");
}

// The bookmarks are given last first; only those two rows change, and 200 keeps "4".
TEST_F(GlobalReplaceTest, SelectedRowsOnlyAndSalesTax) {
  Add({"100", "A", "", "4"});
  Add({"200", "B", "", "4"});
  Add({"300", "C", "", "4"});
  OpenTables();
  clients_.Last();
  std::vector<Table::Bookmark> selection = {clients_.GetBookmark()};
  clients_.First();
  selection.push_back(clients_.GetBookmark());
  ExpectCount(2);
  EXPECT_TRUE(Run({&Entry("Sales Tax"), "", "", "4", "7", true}, selection).succeeded);
  EXPECT_EQ(Stored("Sales Tax"),
            (std::map<std::string, std::string>{{"100", "7"}, {"200", "4"}, {"300", "7"}}));
}

// Clients 10 to 21 all have office "01". Update 10 fails, and the nine made before it are rolled
// back. The warning includes the record manager's description of the status.
TEST_F(GlobalReplaceTest, FailureOnTheTenthRowRollsBackTheRun) {
  for (int i = 10; i < 22; ++i)
    Add({std::to_string(i), "SMITH", "", "0", "01"});
  OpenTables();
  manager_.fail_at = 10;
  boxes_.Expect(MessageKind::kWarning,
                "This record could not be updated.\rBtrieve status 84.\r" + manager_.Describe(84) +
                    "\r Unable to execute search and replace.Please contact Norvane, Inc. for "
                    "assistance.");
  // The nine changed before the failure were rolled back: none is left changed.
  ExpectCount(0);
  const ReplaceResult result = Run({&Entry("Office Code"), "01", "02", "", "", false});
  EXPECT_FALSE(result.succeeded);
  EXPECT_EQ(result.changed, 0);
  // After the failure the table is back in browse and no transaction is left open.
  EXPECT_EQ(clients_.state(), TableState::kBrowse);
  EXPECT_FALSE(dm2_.CWDatabase.InTransaction());
  for (const auto& [code, office] : Stored("Office Code"))
    EXPECT_EQ(office, "01") << code;
}

TEST_F(GlobalReplaceTest, CancellingThroughTheProgressRollsBackTheRun) {
  for (int i = 10; i < 22; ++i)
    Add({std::to_string(i), "SMITH", "", "0", "01"});
  OpenTables();
  boxes_.Expect(MessageKind::kInformation,
                "Search and replace cancelled.  No client has been changed.");
  ExpectCount(0);
  std::vector<size_t> told;
  const ReplaceResult result =
      RunGlobalReplace({&Entry("Office Code"), "01", "02", "", "", false}, clients_, {}, dm_, dm2_,
                       [&](size_t done, size_t total) {
                         EXPECT_EQ(12u, total);
                         told.push_back(done);
                         return done < 5;
                       });
  EXPECT_FALSE(result.succeeded);
  EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3, 4, 5}), told);
  EXPECT_FALSE(dm2_.CWDatabase.InTransaction());
  for (const auto& [code, office] : Stored("Office Code"))
    EXPECT_EQ(office, "01") << code;
}

TEST_F(GlobalReplaceTest, ReplacementCodesAgainstTheOfficeList) {
  {
    // One office code "01" in the code list, with type code "O".
    Table codes(manager_);
    codes.SetTableName(dm_.TableName("ytable.lf", "SIMPLECD"));
    codes.Open();
    codes.Insert();
    codes.FieldByName("type code").SetAsString("O");
    codes.FieldByName("transaction type").SetAsString(" ");
    codes.FieldByName("code").SetAsString("01");
    codes.Post();
  }
  const std::string refused =
      "The replacement text you have specified is not valid for\rthe "
      "field Office Code.";
  struct Case {
    const char* mode;
    const char* replace;
    bool valid;
  };
  // With ValOff "Y", "01" and "" pass and "02" is refused. With "R", "" is refused. With "N", "02"
  // passes unchecked.
  for (const Case& c : {Case{"Y", "01", true}, Case{"Y", "02", false}, Case{"Y", "", true},
                        Case{"R", "", false}, Case{"N", "02", true}}) {
    SCOPED_TRACE(std::string(c.mode) + " '" + c.replace + "'");
    SystemOptions options;
    options.ValOff = c.mode;
    // A refused code shows this error box before returning false.
    if (!c.valid) boxes_.Expect(MessageKind::kError, refused);
    EXPECT_EQ(ReplacementCodeIsValid(manager_, environment_.data_folder(), options,
                                     Entry("Office Code"), c.replace),
              c.valid);
  }
  SystemOptions required;
  required.ValCl1 = "R";
  boxes_.Expect(MessageKind::kError,
                "Casewright was unable to determine whether the replacement text you\rhave "
                "specified meets the requirements for Client Type 1 Code.\r\rPlease contact "
                "Norvane, Inc. for assistance.");
  boxes_.Expect(MessageKind::kError,
                "The replacement text you have specified is not valid for\rthe field Client Type "
                "1 Code.");
  // With no code list found under the missing folder, the check cannot decide. It shows the
  // unable-to-determine box, then the refusal box, and returns false.
  EXPECT_FALSE(ReplacementCodeIsValid(manager_, environment_.data_folder() + "/missing", required,
                                      Entry("Client Type 1 Code"), "IN"));
}

}  // namespace
}  // namespace cw
