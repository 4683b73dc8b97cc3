/*
 * Drives the client screen through ClientOfficeFixture as a user would, and checks what reaches
 * the client and matter files, the audit lines and the screen state. The suite run on each engine
 * covers showing, changing and adding a client. The rest run once and cover matters following
 * client changes, refused saves with their messages and focus, lookup panels, the navigator,
 * reactivation and the audit trail menu choice. Each expected message box is registered on boxes_
 * before the key or click that raises it. StartOffice builds the same office each time, with
 * clients C100 and C200 and one matter each.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <map>

#include "client/ClientLookU.h"
#include "lookups/AddressU.h"
#include "lookups/BillingBoxU.h"
#include "lookups/CCAU.h"
#include "lookups/ClType1U.h"
#include "lookups/ClType2U.h"
#include "lookups/FCSalesTaxU.h"
#include "lookups/OfficeCodeU.h"
#include "platform/TextUtil.h"
#include "records/FileDates.h"
#include "tests/client/ClientOfficeFixture.h"

namespace cw {
namespace {

// Shown both when leaving the attorney box on an inactive employee and again at save.
constexpr char kInactiveEmployee[] = "The employee you have entered is currently inactive.";

class ClientSaveTest : public testing::ClientOfficeFixture {};
// Showing, changing and adding a client, on either engine's record files.
class ClientSaveOnEachEngine : public testing::OnEachEngine<ClientSaveTest> {};
RECORD_FOLDER_TEST_SUITE(ClientSaveOnEachEngine);

TEST_P(ClientSaveOnEachEngine, ChoosingByCodeShowsEveryPanel) {
  StartOffice();
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  ChooseByCode("C100");
  EXPECT_EQ("Viewing Current Record", screen_->StateText());
  EXPECT_EQ("Smith", NameBox()->text());
  EXPECT_EQ("Ann", screen_->ClientPanel()->FirstName()->text());
  TAddressForm* address = screen_->AddressPanel();
  EXPECT_EQ("1 Main Street", address->AddressLine1()->text());
  EXPECT_EQ("Springfield", address->City()->text());
  EXPECT_EQ("555-0100", address->Phone1()->text());
  EXPECT_EQ("Adams, Eve", screen_->AttorneyPanel()->CCAName()->text());
  EXPECT_EQ("Downtown  (DT)", screen_->OfficePanel()->TableDesc()->text());
  EXPECT_EQ("Corporate  (CO)", screen_->ClientType1Panel()->TableDesc()->text());
  EXPECT_EQ("R1", screen_->BillingPanel()->BillingRate()->text());
  // Status digit B: inactive, Activity and Expense; sales tax 5: fees and indirect costs.
  TFCSalesTaxF* tax = screen_->TaxPanel();
  TBillingBoxF* billing = screen_->BillingPanel();
  EXPECT_TRUE(tax->Inactive()->isChecked());
  EXPECT_FALSE(billing->Task()->isChecked());
  EXPECT_TRUE(billing->Activity()->isChecked());
  EXPECT_TRUE(billing->Expense()->isChecked());
  EXPECT_TRUE(tax->Fees()->isChecked());
  EXPECT_FALSE(tax->DirectCosts()->isChecked());
  EXPECT_TRUE(tax->IndirectCosts()->isChecked());
  EXPECT_TRUE(tax->FinanceCharge()->isChecked());
  // Showing a record leaves the client table browsing, not editing.
  EXPECT_EQ(TableState::kBrowse, dm_->Client1_.state());
}

TEST_P(ClientSaveOnEachEngine, PhoneOnlyChangeStoresItAndWritesItsAuditLines) {
  StartOffice();
  ChooseByCode("C100");
  TypeInto(screen_->AddressPanel()->Phone1(), "555-0199");
  EXPECT_EQ("Editing Current Record", screen_->StateText());
  ClickSave();
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  EXPECT_EQ("C100", CodeBox()->text());
  // After a save the name box shows "last, first", as the lookup list does.
  EXPECT_EQ("Smith, Ann", NameBox()->text());
  EXPECT_EQ("555-0199", Client("C100", "Phone 1"));
  // Status digit B and sales tax 5 go back as they came.
  EXPECT_EQ("B", Client("C100", "Unassigned"));
  EXPECT_EQ("5", Client("C100", "Sales Tax"));
  EXPECT_EQ("Springfield", Client("C100", "City"));
  // Two blank lines, the header with code and name, the workstation line and a blank line are
  // followed by one line per changed field with its old and new value. Only Phone 1 changed, so
  // there is only one change line.
  const std::vector<std::string> expected = {
      "",
      "",
      "Client Code: C100   Client Name:  Ann Smith      has been modified.",
      "\r       WSID: 01  Front Desk",
      "",
      "  Phone 1: \"555-0100\" changed to \"555-0199\""};
  EXPECT_EQ(expected, values_.client_audit_list);
}

TEST_P(ClientSaveOnEachEngine, NewClientIsFilledAndSavedWithoutTouchingMatters) {
  StartOffice();
  // The unknown code N1 starts a new record instead of showing one.
  ChooseByCode("N1");
  EXPECT_EQ("Adding Current Record", screen_->StateText());
  // The office's defaults for a new client show before anything is typed.
  EXPECT_TRUE(screen_->TaxPanel()->FinanceCharge()->isChecked());
  EXPECT_TRUE(screen_->TaxPanel()->Fees()->isChecked());
  TypeInto(screen_->ClientPanel()->FirstName(), "Nia");
  TypeInto(NameBox(), "Newman");
  TypeInto(screen_->AddressPanel()->City(), "Shelbyville");
  TypeInto(screen_->AttorneyPanel()->CCACode(), "JB");
  TypeInto(screen_->BillingPanel()->Threshold(), "250");
  QTest::mouseClick(screen_->BillingPanel()->Task(), Qt::LeftButton);
  ClickSave();
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  EXPECT_EQ("Nia", Client("N1", "Client First Name"));
  EXPECT_EQ("Newman", Client("N1", "Client Last Name"));
  EXPECT_EQ("NEWMAN", Client("N1", "First 6 Last Name"));
  EXPECT_EQ("Shelbyville", Client("N1", "City"));
  EXPECT_EQ("JB", Client("N1", "CCA"));
  EXPECT_EQ("250", Client("N1", "Threshhold"));
  // Sales Tax 4 is the office's ClSalesTax default, and Finance Charge Y follows ClFinChg.
  EXPECT_EQ("4", Client("N1", "Unassigned"));
  EXPECT_EQ("4", Client("N1", "Sales Tax"));
  EXPECT_EQ("Y", Client("N1", "Finance Charge"));
  // C100's matter keeps EA, because adding a client touches no matter.
  EXPECT_EQ("EA", Stored("ycase.lf", "YCASE", {"C100", "1"}, "Client Coord Atty"));
}

TEST_F(ClientSaveTest, ChangedLastNameAndAttorneyFollowToTheMatters) {
  StartOffice();
  ChooseByCode("C100");
  // The change falls within the first ten characters of the last name, so the matters must follow.
  // They store those ten characters uppercased, SMITHSONIA.
  TypeInto(NameBox(), "Smithsonian-Jones");
  TypeInto(screen_->AttorneyPanel()->CCACode(), "JB");
  // Tabbing away runs the attorney lookup, which fills in the name.
  Tab(screen_->AttorneyPanel()->CCACode());
  EXPECT_EQ("Baker, Jo", screen_->AttorneyPanel()->CCAName()->text());
  ClickSave();
  EXPECT_EQ("JB", Client("C100", "CCA"));
  EXPECT_EQ("JB", Stored("ycase.lf", "YCASE", {"C100", "1"}, "Client Coord Atty"));
  EXPECT_EQ("SMITHSONIA", Stored("ycase.lf", "YCASE", {"C100", "1"}, "First 10 Client Last"));
}

TEST_F(ClientSaveTest, MattersThatCannotFollowTakeTheClientChangeBack) {
  StartOffice();
  ChooseByCode("C200");
  TypeInto(screen_->AttorneyPanel()->CCACode(), "JB");
  Tab(screen_->AttorneyPanel()->CCACode());
  // Removing the matter file makes the matter update fail during the save.
  std::filesystem::remove(values_.data_folder + "/ycase.lf");
  // Two errors are shown: first the failure to open ycase.lf, then the save refusal carrying
  // engine status 12 and the engine's own description of it.
  boxes_.Expect(MessageKind::kError,
                std::string("Unable to open or access the file ycase.lf.") + AssistanceTrailer);
  boxes_.Expect(MessageKind::kError, std::string("Unable to save this record.\r\r") + "The table " +
                                         values_.data_folder +
                                         "/ycase.lf could not be opened.\rBtrieve status 12.\r" +
                                         environment_->manager().Describe(12));
  ClickSave();
  EXPECT_TRUE(boxes_.AllExpectedShown());
  // The stored client keeps its old attorney, so the client change was taken back when the matters
  // could not follow.
  EXPECT_EQ("EA", Client("C200", "CCA"));
  // Still being edited, with what the user typed.
  EXPECT_EQ("Editing Current Record", screen_->StateText());
  // The screen and the table still hold the typed value, so the user can correct it and save
  // again.
  EXPECT_EQ("JB", screen_->AttorneyPanel()->CCACode()->text());
  EXPECT_EQ("JB", dm_->Client1_.FieldByName("CCA").AsString());
}

// Each case restarts the office with its own options, makes one change and clicks Save. The save
// must show exactly the listed messages, leave focus on the named box, keep the table editing and
// write no audit lines.
TEST_F(ClientSaveTest, SaveRefusesWithItsMessageAndFocus) {
  struct Case {
    const char* name;
    std::vector<setup::OptionValue> options;
    const char* client;
    std::function<void()> change;
    std::vector<std::pair<MessageKind, std::string>> messages;
    const char* focused;  // object name of the box that keeps focus
  };
  // With ValOff R, an empty office code is refused even though the change was made to Phone 2.
  // C200 has matter 7 open, so it cannot be made inactive.
  const Case cases[] = {
      {"no last name",
       {},
       "C100",
       [this] { TypeInto(NameBox(), ""); },
       {{MessageKind::kError, "A client last name is required!"}},
       "ClientName"},
      {"required office code left empty",
       {{"ValOff", "R"}},
       "C200",
       [this] { TypeInto(screen_->AddressPanel()->Phone2(), "1"); },
       {{MessageKind::kWarning, "A valid entry is required."}},
       "TableCode"},
      {"client type 1 not in the list",
       {},
       "C200",
       [this] { TypeInto(screen_->ClientType1Panel()->TableCode(), "ZZ"); },
       {{MessageKind::kWarning, "A valid entry is required."}},
       "TableCode"},
      {"inactive with an open matter",
       {},
       "C200",
       [this] { QTest::mouseClick(screen_->TaxPanel()->Inactive(), Qt::LeftButton); },
       {{MessageKind::kInformation,
         "The following open matters are assigned to client C200:\r\r7\r\rAs a result, you "
         "may not make this client inactive until each open matter is closed."}},
       "CBInactive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOffice(c.options);
    ChooseByCode(c.client);
    c.change();
    for (const auto& [kind, text] : c.messages)
      boxes_.Expect(kind, text);
    ClickSave();
    EXPECT_TRUE(boxes_.AllExpectedShown());
    ASSERT_NE(nullptr, QApplication::focusWidget());
    EXPECT_EQ(c.focused, QApplication::focusWidget()->objectName().toStdString());
    EXPECT_EQ(TableState::kEdit, dm_->Client1_.state());
    EXPECT_TRUE(values_.client_audit_list.empty());
  }
}

TEST_F(ClientSaveTest, InactiveAttorneyIsRefusedOnLeavingAndConfirmedAtSave) {
  StartOffice();
  ChooseByCode("C200");
  BoundLineEdit* code = screen_->AttorneyPanel()->CCACode();
  TypeInto(code, "IN");
  // Leaving the box on an inactive employee shows the error and keeps focus in the box, while the
  // name is still looked up.
  boxes_.Expect(MessageKind::kError, kInactiveEmployee);
  Tab(code);
  EXPECT_EQ(code, QApplication::focusWidget());
  EXPECT_EQ("Gone, Ian", screen_->AttorneyPanel()->CCAName()->text());

  // At save the error shows again, followed by the confirmation. No keeps the stored attorney EA
  // and puts focus back in the box.
  boxes_.Expect(MessageKind::kError, kInactiveEmployee);
  boxes_.Expect(MessageKind::kConfirmation,
                "Are you sure you wish to assign this employee as your Coordinating Attorney?",
                MessageButtons::kYesNo, MessageAnswer::kNo);
  ClickSave();
  EXPECT_EQ("EA", Client("C200", "CCA"));
  EXPECT_EQ(code, QApplication::focusWidget());

  // A second save answered Yes stores IN.
  boxes_.Expect(MessageKind::kError, kInactiveEmployee);
  boxes_.Expect(MessageKind::kConfirmation,
                "Are you sure you wish to assign this employee as your Coordinating Attorney?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  ClickSave();
  EXPECT_EQ("IN", Client("C200", "CCA"));
}

TEST_F(ClientSaveTest, UnknownOfficeCodeUnderModeNIsOfferedForAdding) {
  StartOffice({{"ValOff", "N"}});
  ChooseByCode("C200");
  BoundLineEdit* office = screen_->OfficePanel()->TableCode();
  TypeInto(office, "ZZ");
  // With ValOff N an unknown code shows NOT FOUND and is offered for adding on leaving the box.
  // Yes keeps focus in the box. No lets focus move on, and the code is saved as typed.
  EXPECT_EQ("NOT FOUND", screen_->OfficePanel()->TableDesc()->text());
  boxes_.Expect(MessageKind::kConfirmation, "Do you wish to add this code now?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  Tab(office);
  EXPECT_EQ(office, QApplication::focusWidget());
  boxes_.Expect(MessageKind::kConfirmation, "Do you wish to add this code now?",
                MessageButtons::kYesNo, MessageAnswer::kNo);
  Tab(office);
  EXPECT_NE(office, QApplication::focusWidget());
  ClickSave();
  EXPECT_EQ("ZZ", Client("C200", "Office Code"));
}

// Typing part of a name and pressing Return picks the match as "Smith, Ann". Tabbing away then
// loads the record, and the name box is left holding only the last name.
TEST_F(ClientSaveTest, PersonChosenByNameFromTheList) {
  StartOffice();
  NameBox()->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(NameBox(), "smi");
  QTest::keyClick(NameBox(), Qt::Key_Return);
  EXPECT_EQ("Smith, Ann", NameBox()->text());
  Tab(NameBox());
  EXPECT_EQ("C100", CodeBox()->text());
  EXPECT_EQ("Smith", NameBox()->text());
  EXPECT_EQ("Ann", screen_->ClientPanel()->FirstName()->text());
  EXPECT_TRUE(screen_->EditPanelsShown());
  EXPECT_EQ("Springfield", screen_->AddressPanel()->City()->text());
}

// The navigator walks in the order of the key used to choose the client. By name, C100 is last, so
// Next stays on it and greys; by code, C200 follows it.
TEST_F(ClientSaveTest, NavigatorWalksInTheOrderTheClientWasChosenIn) {
  StartOffice();
  auto* next = screen_->findChild<QToolButton*>("Next");
  // By name, Smith is the last client: Next stays on it.
  NameBox()->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(NameBox(), "Smith, Ann");
  Tab(NameBox());
  ASSERT_EQ("C100", CodeBox()->text());
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ("C100", CodeBox()->text());
  EXPECT_TRUE(next->property("greyed").toBool());
  // By code, C200 follows C100; everything shown follows the client.
  QTest::mouseClick(screen_->findChild<QPushButton*>("ClearBitBtn"), Qt::LeftButton);
  ChooseByCode("C100");
  EXPECT_TRUE(screen_->TaxPanel()->Inactive()->isChecked());
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ("C200", CodeBox()->text());
  EXPECT_EQ("Busy", NameBox()->text());
  EXPECT_EQ("Bo", screen_->ClientPanel()->FirstName()->text());
  EXPECT_FALSE(screen_->TaxPanel()->Inactive()->isChecked());
  EXPECT_EQ("", screen_->AddressPanel()->City()->text());
  // The screen's snapshot has moved to C200 along with the boxes.
  EXPECT_EQ("Busy", std::string(TrimAscii(screen_->Snapshot().last_name)));
}

// With inactive clients hidden, choosing the inactive client C100 offers to activate it. Yes
// unchecks Inactive and leaves the record editing, so the save stores status digit 3 in place of
// B.
TEST_F(ClientSaveTest, ReactivatedClientIsSavedActive) {
  StartOffice();
  SetHostValue("HideInactiveClientsOnClientScreen", "Y");
  values_.hide_inactive = true;
  boxes_.Expect(MessageKind::kInformation,
                "This client is inactive. Do you wish to activate this client now?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  boxes_.Expect(MessageKind::kInformation,
                "This client has been inactivated. Please click the Save button to complete "
                "this operation.\r\rIf you wish to make other changes to this client's "
                "information before saving, you may do so.");
  ChooseByCode("C100");
  // The two boxes appear on later event turns, which is why this waits up to 5000 ms for them.
  ASSERT_TRUE(WaitFor([&] { return boxes_.AllExpectedShown(); }, 5000));
  EXPECT_FALSE(screen_->TaxPanel()->Inactive()->isChecked());
  EXPECT_EQ("Editing Current Record", screen_->StateText());
  ClickSave();
  EXPECT_EQ("3", Client("C100", "Unassigned"));
}

TEST_F(ClientSaveTest, AuditTrailChoiceIsStored) {
  StartOffice();
  QAction* audit = screen_->findChild<QAction*>("Printaudittrail1");
  ASSERT_TRUE(audit->isChecked());  // as the office is set up
  audit->trigger();
  EXPECT_FALSE(audit->isChecked());
  // Each toggle writes the host value ClientAuditTrail straight away, without a save.
  EXPECT_EQ("N", environment_->settings().ReadHostValue("ClientAuditTrail"));
  audit->trigger();
  EXPECT_TRUE(audit->isChecked());
  EXPECT_EQ("Y", environment_->settings().ReadHostValue("ClientAuditTrail"));
}

// The Save button and menu item are enabled only while the record holds a change. Triggering the
// menu item saves just as the button does and disables the button again.
TEST_F(ClientSaveTest, SaveIsOfferedOnlyWhileARecordIsChanged) {
  StartOffice();
  auto* save = screen_->findChild<QPushButton*>("SaveBitBtn");
  auto* save_item = screen_->findChild<QAction*>("Save1");
  ChooseByCode("C100");
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(save_item->isEnabled());
  TypeInto(screen_->AddressPanel()->City(), "Capital City");
  EXPECT_TRUE(save->isEnabled());
  save_item->trigger();
  EXPECT_EQ("Capital City", Client("C100", "City"));
  EXPECT_FALSE(save->isEnabled());
}

}  // namespace
}  // namespace cw
