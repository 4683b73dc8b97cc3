/*
 * Checks the client panel's lookup rules by calling its handlers directly rather than sending
 * keys. A code is entered, set and left in that order, and the test then inspects the panel boxes,
 * the screen state and the two client tables Client1_ and Client2_. StartWith seeds C100 and C200
 * into yclient.lf and C300 into clntsave.lf, with fixed finance-charge and sales-tax system
 * options. Several tests also write raw 93-character note records to file 60 to drive the
 * delinquent marker.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "app/SecurityRights.h"
#include "client/ClientLookU.h"
#include "lookups/FCSalesTaxU.h"
#include "lookups/LookupDropDown.h"
#include "tests/client/ClientScreenFixture.h"

namespace cw {
namespace {

using testing::ClientScreenFixture;

class ClientLookupTest : public ClientScreenFixture {
 protected:
  // ClFinChg Y and ClSalesTax 4 become a new client's defaults, as NewCodeStartsAClient checks.
  // adjust runs after them, so it can add to or override options.
  void StartWith(const std::function<void(setup::InitOptions&)>& adjust = nullptr) {
    Start([&](setup::InitOptions& options) {
      options.system_options = {{"ClFinChg", "Y"}, {"ClSalesTax", "4"}};
      if (adjust) adjust(options);
    });
    AddClient(values_.data_folder + "/yclient.lf", "C100", "Ann", "Smith", "0");
    AddClient(values_.data_folder + "/yclient.lf", "C200", "Bo", "Inactive", "8");
    // C300 goes into clntsave.lf, which the screen reports as a previously used code.
    AddClient(values_.data_folder + "/clntsave.lf", "C300", "Del", "Eted", "0");
    ASSERT_TRUE(screen_->PrepareFirstShow());
    panel_ = screen_->ClientPanel();
  }
  void AddClient(const std::string& file, const std::string& code, const std::string& first,
                 const std::string& last, const std::string& unassigned) {
    Table table(environment_->manager());
    table.SetTableName(file + ";RES:YCLIENT");
    table.Open();
    table.Insert();
    table.FieldByName("Client Code").SetAsString(code);
    table.FieldByName("Client First Name").SetAsString(first);
    table.FieldByName("Client Last Name").SetAsString(last);
    table.FieldByName("Unassigned").SetAsString(unassigned);
    table.Post();
  }
  // Mirrors focus entering the code box, the text changing and focus leaving, which is the order
  // the panel's handlers expect.
  void TypeCode(const QString& code) {
    panel_->CodeBoxEntered();
    panel_->ClientCode()->setText(code);
    panel_->CodeBoxLeft();
  }

  TClientLookF* panel_ = nullptr;
};

TEST_F(ClientLookupTest, ExistingCodeShowsTheClient) {
  StartWith();
  TypeCode("C100");
  EXPECT_TRUE(panel_->InEditMode());
  EXPECT_EQ("Smith", panel_->ClientName()->text());
  EXPECT_EQ("Ann", panel_->FirstName()->text());
  EXPECT_TRUE(screen_->EditPanelsShown());
  EXPECT_EQ("Viewing Current Record", screen_->StateText());
  EXPECT_EQ("Smith, Ann", dm_->Client2_.FieldByName("LastCommaFirst").AsString());
}

TEST_F(ClientLookupTest, NewCodeStartsAClientWithTheOfficeDefaults) {
  StartWith();
  TypeCode("NEW1");
  EXPECT_EQ("Adding Current Record", screen_->StateText());
  Table& clients = dm_->Client1_;
  EXPECT_EQ(TableState::kInsert, clients.state());
  // The stored code is padded with blanks to seven characters.
  EXPECT_EQ("NEW1   ", clients.FieldByName("Client Code").RawText());
  EXPECT_EQ("Y", clients.FieldByName("Finance Charge").AsString());
  EXPECT_EQ("4", clients.FieldByName("Sales Tax").AsString());
  EXPECT_EQ("", panel_->ClientName()->text());
}

// Neither the asterisk nor the used code C300 leaves edit mode, and Client1_ stays in browse
// state.
TEST_F(ClientLookupTest, CodesThatCannotBeUsed) {
  StartWith();
  boxes_.Expect(MessageKind::kError, "The Client Code may not contain an asterisk.");
  TypeCode("C*");
  boxes_.Expect(MessageKind::kWarning,
                "Client code C300 has previously been used.\r\rIf you wish to UNDELETE this "
                "client, select Undelete from the Edit\rmenu or click on the Undelete button.");
  TypeCode("C300");
  EXPECT_FALSE(panel_->InEditMode());
  EXPECT_EQ(TableState::kBrowse, dm_->Client1_.state());
}

TEST_F(ClientLookupTest, RightsDecideWhatACodeMayDo) {
  // With file rights 6 and 8 turned off, an existing code shows no-access and an unknown code
  // refuses to create a client.
  StartWith([](setup::InitOptions& options) {
    setup::RightsLetters rights = setup::RightsLetters::Full();
    setup::SetRight(&rights, setup::RightsSet::kFile, 6, 'N');
    setup::SetRight(&rights, setup::RightsSet::kFile, 8, 'N');
    options.rights = rights;
  });
  boxes_.Expect(MessageKind::kInformation, kNoAccessMessage);
  TypeCode("C100");
  boxes_.Expect(MessageKind::kInformation,
                "Code does not exist.\r\rYour security rights do not permit you to create a new "
                "client.");
  TypeCode("NEW1");
  EXPECT_FALSE(panel_->InEditMode());
}

// C200 is stored with Unassigned 8, so the filter [Unassigned] < '8' hides it. Answering No clears
// the code, Yes loads it for editing with Inactive unticked, and Clear leaves the filter in place.
TEST_F(ClientLookupTest, InactiveClientCanBeReactivated) {
  StartWith();
  SetHostValue("HideInactiveClientsOnClientScreen", "Y");
  values_.hide_inactive = true;
  dm_->Client1_.Close();
  dm_->Client2_.Close();

  boxes_.Expect(MessageKind::kInformation,
                "This client is inactive. Do you wish to activate this client now?",
                MessageButtons::kYesNo, MessageAnswer::kNo);
  TypeCode("C200");
  EXPECT_EQ("", panel_->ClientCode()->text());
  EXPECT_EQ("[Unassigned] < '8'", dm_->Client1_.filter_text());

  boxes_.Expect(MessageKind::kInformation,
                "This client is inactive. Do you wish to activate this client now?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  boxes_.Expect(MessageKind::kInformation,
                "This client has been inactivated. Please click the Save button to complete "
                "this operation.\r\rIf you wish to make other changes to this client's "
                "information before saving, you may do so.");
  TypeCode("C200");
  EXPECT_EQ("Inactive", panel_->ClientName()->text());
  // The second message may appear after TypeCode returns, so the test waits up to 5000 ms for it.
  ASSERT_TRUE(WaitFor([&] { return boxes_.AllExpectedShown(); }, 5000));
  EXPECT_EQ(TableState::kEdit, dm_->Client1_.state());
  EXPECT_FALSE(screen_->TaxPanel()->Inactive()->isChecked());
  screen_->Clear();
  EXPECT_EQ("[Unassigned] < '8'", dm_->Client1_.filter_text());
}

TEST_F(ClientLookupTest, NameBoxChoosesByLastCommaFirst) {
  StartWith();
  // The name box matches the Last, First form, so Smith, Ann finds C100 and leaves only the last
  // name shown.
  panel_->ClientName()->setText("Nobody, At All");
  boxes_.Expect(MessageKind::kInformation, "No such Client.  Please select from the list.");
  panel_->NameBoxLeft();
  panel_->ClientName()->setText("Smith, Ann");
  panel_->NameBoxLeft();
  EXPECT_EQ("C100", panel_->ClientCode()->text());
  EXPECT_EQ("Smith", panel_->ClientName()->text());
  EXPECT_TRUE(screen_->EditPanelsShown());
}

TEST_F(ClientLookupTest, DelinquentMarkerFollowsTheNotes) {
  StartWith();
  layer_->OpenRecordFile(60, values_.data_folder + "/note.lf");
  // The note's first seven characters hold the blank-padded client code; the rest stays blank.
  std::string note(93, ' ');
  note.replace(0, 7, "C100   ");
  layer_->InsertRecord(60, note);
  layer_->CloseRecordFile(60);
  panel_->ClientCode()->setText("C100");
  EXPECT_TRUE(panel_->Delinquent()->isVisibleTo(panel_));
  panel_->ClientCode()->setText("C200");
  EXPECT_FALSE(panel_->Delinquent()->isVisibleTo(panel_));
}

TEST_F(ClientLookupTest, DelinquentMarkerCountsOnlyNotesOfTheCodeItself) {
  StartWith();
  layer_->OpenRecordFile(60, values_.data_folder + "/note.lf");
  // Client code (7) and matter (7), then the kind and the text.
  for (const char* head :
       {"C10           ", "C1000         ", "  C300        ", "C400   0000001", "c500          "}) {
    std::string note(93, ' ');
    note.replace(0, 14, head);
    layer_->InsertRecord(60, note);
  }
  layer_->CloseRecordFile(60);
  const struct {
    const char* code;
    bool marked;
  } cases[] = {
      {"C10", true},   {"C1000", true},
      {"C100", false},                  // between two neighbours, neither of them its own
      {"C1", false},   {"C300", true},  // stored with blanks before it
      {"C400", true},                   // a note on one of its matters
      {"C500", false},                  // codes are matched as stored, case and all
      {"D100", false},                  // past the last note
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    panel_->ClientCode()->setText(c.code);
    EXPECT_EQ(c.marked, panel_->Delinquent()->isVisibleTo(panel_));
    // File 192 must not stay open after any lookup.
    EXPECT_FALSE(layer_->IsFileOpen(192));
  }
}

TEST_F(ClientLookupTest, DropDownListsFollowTheTypingAndHandOverTheChoice) {
  StartWith();
  panel_->CodeBoxEntered();
  LookupDropDown* codes = panel_->CodeList();
  ASSERT_NE(nullptr, codes);
  // Lowercase c2 still highlights C200. Up then moves to C100, and Return closes the list and
  // hands C100 to the box.
  QTest::keyClicks(panel_->ClientCode(), "c2");
  EXPECT_TRUE(codes->IsOpen());
  ASSERT_GE(codes->CurrentRow(), 0);
  EXPECT_EQ("C200", codes->Text(codes->CurrentRow(), "Client Code"));
  EXPECT_EQ("Inactive, Bo", codes->Text(codes->CurrentRow(), "LastCommaFirst"));
  QTest::keyClick(panel_->ClientCode(), Qt::Key_Up);
  QTest::keyClick(panel_->ClientCode(), Qt::Key_Return);
  EXPECT_FALSE(codes->IsOpen());
  EXPECT_EQ("C100", panel_->ClientCode()->text());

  QTest::keyClicks(panel_->ClientName(), "smi");
  LookupDropDown* names = panel_->NameList();
  ASSERT_GE(names->CurrentRow(), 0);
  EXPECT_EQ("Smith, Ann", names->Text(names->CurrentRow(), "LastCommaFirst"));
  // Enter on the name list keeps the full Smith, Ann in the name box.
  QTest::keyClick(panel_->ClientName(), Qt::Key_Enter);
  EXPECT_EQ("Smith, Ann", panel_->ClientName()->text());
}

}  // namespace
}  // namespace cw
