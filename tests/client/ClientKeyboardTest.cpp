/*
 * Drives the client screen through simulated key events instead of direct method calls, then
 * checks where focus lands, what state text the screen shows and what ends up stored for each
 * client. Each test starts an office through the fixture and then uses Key and Type. These send
 * keys to whichever widget has focus and then flush the event queue, so keys the screen posts to
 * itself are handled before the next check. HelpCatcher takes over file URLs the screen asks the
 * desktop to open, and KeyPressCounter observes which key presses reach a control. The tests rely
 * on the fixture's seeded clients C100 and C200 and on its message recorder boxes_, whose
 * expectations must be registered before the key that raises them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include "app/SecurityRights.h"
#include "grid/ClientGridU.h"
#include "lookups/AddressU.h"
#include "lookups/BillingBoxU.h"
#include "lookups/CCAU.h"
#include "lookups/ClType1U.h"
#include "lookups/ClType2U.h"
#include "lookups/FCSalesTaxU.h"
#include "lookups/OfficeCodeU.h"
#include "tests/client/ClientOfficeFixture.h"

namespace cw {
namespace {

// Catches the help file the screen asks the desktop to open.
class HelpCatcher : public QObject {
  Q_OBJECT

 public:
  // Registering for the file scheme routes every file URL opened through QDesktopServices to Open
  // instead of the desktop. The destructor unregisters it, so later tests get the default handler
  // back.
  HelpCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~HelpCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
  // Number of file URLs caught so far; one Alt+H should raise it by exactly one.
  int opened = 0;

 public slots:
  void Open(const QUrl&) { ++opened; }
};

// Counts the letter key presses that reach a control (Alt's own press aside).
class KeyPressCounter : public QObject {
 public:
  int presses = 0;

 protected:
  // Returning false lets every event continue to the control, so the filter only observes. Alt's
  // own press is excluded, so a count of zero means the letter never arrived.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt) {
      ++presses;
    }
    return false;
  }
};

// A clerk at the keyboard: Tab, Enter, Space and Alt keys, as real key events.
class ClientKeyboardTest : public testing::ClientOfficeFixture {
 protected:
  // Defaults to ValOff set to N; the required-office test passes R instead. auto_exit is cleared
  // after StartOffice, because StartOffice sets up the values.
  void StartKeyboardOffice(const std::vector<setup::OptionValue>& options = {{"ValOff", "N"}}) {
    StartOffice(options);
    values_.auto_exit = false;
  }
  // Pumps events first, so focus moves the screen queued for itself are applied before the focus
  // widget is read.
  QWidget* Focus() {
    QCoreApplication::processEvents();  // keys the screen posts to itself
    return QApplication::focusWidget();
  }
  // Gives an empty name when nothing has focus, so an expectation fails instead of dereferencing
  // null.
  std::string FocusName() { return Focus() ? Focus()->objectName().toStdString() : ""; }
  // The target is looked up at each call, so a sequence of keys follows focus as it moves between
  // boxes.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCoreApplication::processEvents();
  }
  void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    QCoreApplication::processEvents();
  }
};

TEST_F(ClientKeyboardTest, AWholeNewClientWithoutTheMouse) {
  StartKeyboardOffice();
  CodeBox()->setFocus(Qt::TabFocusReason);
  Type("NEWCL01");  // the seventh character moves on by itself
  EXPECT_EQ("FirstName", FocusName());
  EXPECT_EQ("Adding Current Record", screen_->StateText());
  // Each pair is text typed into the focused box and the name of the box expected after Tab; empty
  // text just tabs past. TableCode appears three times because the office, type 1 and type 2
  // panels each name their code box TableCode, as the Shift+Tab cases show.
  const std::vector<std::pair<const char*, const char*>> walk = {
      {"Nia", "ClientName"}, {"Newman", "AdditionalNameLine"},
      {"", "AddressLine1"},  {"1 Elm Street", "AddressLine2"},
      {"", "City"},          {"Ogden", "StateZipCountry"},
      {"ut84401", "Phone1"}, {"555-0123", "Phone2"},
      {"", "CCACode"},       {"JB", "TableCode"},
      {"DT", "TableCode"},   {"CO", "TableCode"},
      {"", "BillingRate"},
  };
  for (const auto& [text, next] : walk) {
    SCOPED_TRACE(text);
    Type(text);
    Key(Qt::Key_Tab);
    EXPECT_EQ(next, FocusName());
  }
  // After typing R1, focus moves to ABFCode without any Tab.
  Type("R1");  // a full rate code moves on by itself
  EXPECT_EQ("ABFCode", FocusName());
  Key(Qt::Key_Tab);
  Type("250");
  Key(Qt::Key_Tab);
  EXPECT_EQ("CheckBoxTask", FocusName());
  // Space ticks CheckBoxTask; the loop then checks that Tab walks every remaining box down to the
  // Save button.
  Key(Qt::Key_Space);
  for (const char* next : {"CheckBoxActivity", "CheckBoxExpense", "CBFinanceCharge", "CBFees",
                           "CBDirectCosts", "CBIndirectCosts", "CBInactive", "SaveBitBtn"}) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(next, FocusName());
  }
  // Alt+S saves from the Save button and returns the screen to its idle state.
  Key(Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  EXPECT_EQ("Newman", Client("NEWCL01", "Client Last Name"));
  EXPECT_EQ("Nia", Client("NEWCL01", "Client First Name"));
  // Typed as ut84401, stored upper-cased.
  EXPECT_EQ("UT84401", Client("NEWCL01", "State Zip Country"));
  EXPECT_EQ("555-0123", Client("NEWCL01", "Phone 1"));
  EXPECT_EQ("JB", Client("NEWCL01", "CCA"));
  EXPECT_EQ("DT", Client("NEWCL01", "Office Code"));
  EXPECT_EQ("CO", Client("NEWCL01", "Client Type 1"));
  EXPECT_EQ("R1", Client("NEWCL01", "Billing Rate Code"));
  EXPECT_EQ("250", Client("NEWCL01", "Threshhold"));
  EXPECT_EQ("4", Client("NEWCL01", "Unassigned"));
}

// Each case focuses from and expects Shift+Tab to land on to. For example, type 2's TableDesc goes
// back to type 1's TableCode rather than to its own code box.
TEST_F(ClientKeyboardTest, ShiftTabWalksBack) {
  StartKeyboardOffice();
  ChooseByCode("C100");
  struct Case {
    QWidget* from;
    QWidget* to;
  } cases[] = {
      {screen_->BillingPanel()->BillingRate(), screen_->ClientType2Panel()->TableCode()},
      {screen_->ClientType2Panel()->TableDesc(), screen_->ClientType1Panel()->TableCode()},
      {screen_->ClientType1Panel()->TableCode(), screen_->OfficePanel()->TableCode()},
      {screen_->OfficePanel()->TableCode(), screen_->AttorneyPanel()->CCACode()},
      {screen_->AttorneyPanel()->CCACode(), screen_->AddressPanel()->Phone2()},
      {screen_->AddressPanel()->AdditionalNameLine(), NameBox()},
      {screen_->TaxPanel()->FinanceCharge(), screen_->BillingPanel()->Expense()},
      {screen_->TaxPanel()->Fees(), screen_->TaxPanel()->FinanceCharge()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from->objectName().toStdString());
    c.from->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(c.to, Focus());
  }
  // The code box is the first stop, so Shift+Tab leaves focus on it.
  CodeBox()->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(CodeBox(), Focus());
}

TEST_F(ClientKeyboardTest, TabFromAnEmptyRequiredOfficeCodeStays) {
  // ValOff R makes the office code required, so Tab from an empty office box warns and keeps focus
  // until DT is typed.
  StartKeyboardOffice({{"ValOff", "R"}});
  ChooseByCode("C200");
  BoundLineEdit* office = screen_->OfficePanel()->TableCode();
  office->setFocus(Qt::TabFocusReason);
  boxes_.Expect(MessageKind::kWarning, "A valid entry is required.");
  Key(Qt::Key_Tab);
  EXPECT_TRUE(boxes_.AllExpectedShown());
  EXPECT_EQ(office, Focus());
  Type("DT");
  Key(Qt::Key_Tab);
  EXPECT_EQ(screen_->ClientType1Panel()->TableCode(), Focus());
}

TEST_F(ClientKeyboardTest, SpaceInAnEmptyLookupBoxGoesToItsPartner) {
  StartKeyboardOffice();
  CodeBox()->setFocus(Qt::TabFocusReason);
  // An empty code box hands Space on to the name box without typing it. Once it holds C1, Space is
  // typed as usual, giving "C1 ".
  Key(Qt::Key_Space);
  EXPECT_EQ(NameBox(), Focus());
  EXPECT_EQ("", NameBox()->text());
  Key(Qt::Key_Space);
  EXPECT_EQ(CodeBox(), Focus());
  Type("C1");
  Key(Qt::Key_Space);
  EXPECT_EQ(CodeBox(), Focus());
  EXPECT_EQ("C1 ", CodeBox()->text());
}

TEST_F(ClientKeyboardTest, EnterChoosesFromTheListAndMovesOn) {
  StartKeyboardOffice();
  CodeBox()->setFocus(Qt::TabFocusReason);
  Type("C2");
  // Enter with C2 takes the list's matching row C200, fills the name box with the fixture's last
  // name Busy and moves on to FirstName.
  Key(Qt::Key_Return);
  EXPECT_EQ("C200", CodeBox()->text());
  EXPECT_EQ("FirstName", FocusName());
  EXPECT_EQ("Busy", NameBox()->text());
}

TEST_F(ClientKeyboardTest, AltDownOpensTheCodeListOnlyWhereItIsOffered) {
  StartKeyboardOffice();
  auto grid = [this] { return CodeBox()->findChild<QTableView*>("ClientCodeDropDown"); };
  CodeBox()->setFocus(Qt::TabFocusReason);
  // Alt+Down opens ClientCodeDropDown while the code box is looking up existing clients. Escape
  // closes it before N9 starts a new client, after which the same key leaves it hidden.
  Key(Qt::Key_Down, Qt::AltModifier);
  ASSERT_NE(nullptr, grid());
  EXPECT_TRUE(grid()->isVisible());
  Key(Qt::Key_Escape);
  // A new client: the code box has no list to offer.
  Type("N9");
  Key(Qt::Key_Tab);
  ASSERT_EQ("Adding Current Record", screen_->StateText());
  CodeBox()->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_FALSE(grid()->isVisible());
}

TEST_F(ClientKeyboardTest, AMousePickInTheListMovesOn) {
  StartKeyboardOffice();
  CodeBox()->setFocus(Qt::TabFocusReason);
  Type("C");
  auto* grid = CodeBox()->findChild<QTableView*>("ClientCodeDropDown");
  ASSERT_NE(nullptr, grid);
  ASSERT_TRUE(grid->isVisible());
  // Row 1 is the second row of the list opened by typing C; clicking it picks C200 just as Enter
  // would.
  const QRect second = grid->visualRect(grid->model()->index(1, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
  EXPECT_EQ("C200", CodeBox()->text());
  EXPECT_EQ("FirstName", FocusName());
  EXPECT_TRUE(screen_->EditPanelsShown());
}

TEST_F(ClientKeyboardTest, AltKeysRunTheirCommandOnce) {
  // Starts with plain StartOffice rather than StartKeyboardOffice.
  StartOffice();
  HelpCatcher help;
  ChooseByCode("C100");
  // Search/Replace opens the grid view once.
  int grids = 0;
  // A zero timer fires from the event loop that runs while the modal grid is open. It counts the
  // grid and rejects it, so the Alt+A key click can return.
  QTimer::singleShot(0, [&] {
    if (auto* grid = qobject_cast<TClientGridF*>(QApplication::activeModalWidget())) {
      ++grids;
      grid->reject();
    }
  });
  Key(Qt::Key_A, Qt::AltModifier);
  // The screen must be active again before the next Alt key is sent to it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
  EXPECT_EQ(1, grids);
  EXPECT_TRUE(boxes_.shown().empty());
  // Delete runs once; the client's matters refuse it.
  boxes_.Expect(MessageKind::kInformation,
                "There are one or more matters assigned to this client.\rAs a result, you may not "
                "delete it.");
  // One message shown means the delete command ran once and not twice.
  Key(Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(1u, boxes_.shown().size());
  EXPECT_EQ("Viewing Current Record", screen_->StateText());
  // Nothing to save: Alt+S does nothing.
  Key(Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ("Viewing Current Record", screen_->StateText());

  // The help command's file URL is caught by HelpCatcher instead of opening.
  Key(Qt::Key_H, Qt::AltModifier);
  EXPECT_EQ(1, help.opened);

  TypeInto(screen_->AddressPanel()->City(), "Capital City");
  Key(Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ("Capital City", Client("C100", "City"));
  EXPECT_EQ("Waiting for Input", screen_->StateText());

  ChooseByCode("C100");
  TypeInto(screen_->AddressPanel()->City(), "Lost");
  // Alt+R drops the edit, so the stored city stays Capital City.
  Key(Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  EXPECT_EQ("Capital City", Client("C100", "City"));

  ChooseByCode("C100");
  TypeInto(screen_->AddressPanel()->City(), "Kept");
  // Answering No to the exit warning keeps the screen visible with the edit pending.
  boxes_.Expect(MessageKind::kWarning,
                "Changes to the current record have NOT been saved!\r\rExit the client screen "
                "anyway?",
                MessageButtons::kYesNo, MessageAnswer::kNo);
  Key(Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(screen_->isVisible());
  EXPECT_TRUE(boxes_.AllExpectedShown());
}

TEST_F(ClientKeyboardTest, AnAltCommandRunsAlsoWhenAltIsLetGoFirst) {
  StartKeyboardOffice();
  ChooseByCode("C100");
  TypeInto(screen_->AddressPanel()->City(), "Early Alt");
  QWidget* city = screen_->AddressPanel()->City();
  // Alt is released before S, and the save still runs.
  QTest::keyPress(city, Qt::Key_S, Qt::AltModifier);
  QTest::keyRelease(city, Qt::Key_Alt, Qt::NoModifier);
  QTest::keyRelease(city, Qt::Key_S, Qt::NoModifier);
  EXPECT_EQ("Early Alt", Client("C100", "City"));
  EXPECT_EQ("Waiting for Input", screen_->StateText());
}

TEST_F(ClientKeyboardTest, TheCaseManagersLetterOpensNoMenu) {
  StartKeyboardOffice();
  // Even with CaseManager1's text changed, Alt+E is consumed before reaching the code box. Alt+P,
  // which is not a command here, reaches it.
  screen_->findChild<QAction*>("CaseManager1")->setText("Engagement Letter");
  CodeBox()->setFocus(Qt::TabFocusReason);
  KeyPressCounter counter;
  CodeBox()->installEventFilter(&counter);
  Key(Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(0, counter.presses);
  Key(Qt::Key_P, Qt::AltModifier);  // no command of this screen: the control sees it
  EXPECT_GT(counter.presses, 0);
  CodeBox()->removeEventFilter(&counter);
}

TEST_F(ClientKeyboardTest, AltKeysOfTheSiblingProgramsAskForTheirRights) {
  Start([](setup::InitOptions& options) {
    // Starts from full rights and turns off file rights 1 and 3 and function right 5. Alt+4 and
    // Alt+C must each show the no-access message.
    setup::RightsLetters rights = setup::RightsLetters::Full();
    setup::SetRight(&rights, setup::RightsSet::kFile, 1, 'N');
    setup::SetRight(&rights, setup::RightsSet::kFile, 3, 'N');
    setup::SetRight(&rights, setup::RightsSet::kFunction, 5, 'N');
    options.rights = rights;
  });
  // PrepareFirstShow must succeed before the screen is shown and activated.
  ASSERT_TRUE(screen_->PrepareFirstShow());
  screen_->show();
  QApplication::setActiveWindow(screen_.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
  for (Qt::Key key : {Qt::Key_4, Qt::Key_C}) {
    boxes_.Expect(MessageKind::kInformation, kNoAccessMessage);
    Key(key, Qt::AltModifier);
    EXPECT_TRUE(boxes_.AllExpectedShown()) << key;
  }
}

}  // namespace
}  // namespace cw

#include "ClientKeyboardTest.moc"
