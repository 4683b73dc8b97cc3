/*
 * Drives the client screen through failures: a client file that is missing, damaged or held
 * exclusively, a damaged clntsave.lf, a record locked or changed by another workstation, and focus
 * leaving the code box for a menu or another window. Each test starts a fresh environment through
 * the fixture, seeds client C100, then types into the code box or clicks Save. It checks that the
 * scripted message boxes appear in the expected order, and that the state text, focus and stored
 * records come out as required. Expected file-failure texts are read from the record engine itself
 * through OpenFailure, so they follow the engine's own wording.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "client/ClientLookU.h"
#include "lookups/AddressU.h"
#include "tests/client/ClientScreenFixture.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw {
namespace {

using testing::ClientScreenFixture;

// The client screen meeting files it cannot use and records other workstations
// changed: each failure is told, nothing is lost and the program goes on.
class ClientScreenFailureTest : public ClientScreenFixture {
 protected:
  // Turns the three validation system options off before adjust runs, so a test can override them.
  // Client C100 is seeded next. before_show then runs after seeding and before PrepareFirstShow,
  // so anything it spoils is met when the screen first opens its files.
  void StartScreen(const std::function<void(setup::InitOptions&)>& adjust = nullptr,
                   const std::function<void()>& before_show = nullptr) {
    Start([&](setup::InitOptions& options) {
      options.system_options = {{"ValOff", "N"}, {"ValCl1", "N"}, {"ValCl2", "N"}};
      if (adjust) adjust(options);
    });
    AddClient("C100", "Ann", "Smith");
    if (before_show) before_show();
    ASSERT_TRUE(screen_->PrepareFirstShow());
    screen_->show();
    // Activating the window and waiting for it lets key clicks and Tab focus changes reach the
    // screen; a failed wait stops the test.
    QApplication::setActiveWindow(screen_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
  }
  // Writes a client through a table on the same record manager the screen uses, so the screen
  // finds it as data already in the file.
  void AddClient(const std::string& code, const std::string& first, const std::string& last) {
    Table table(environment_->manager());
    table.SetTableName(values_.data_folder + "/yclient.lf;RES:YCLIENT");
    table.Open();
    table.Insert();
    table.FieldByName("Client Code").SetAsString(code);
    table.FieldByName("Client First Name").SetAsString(first);
    table.FieldByName("Client Last Name").SetAsString(last);
    table.Post();
  }
  // What opening `file` of the data folder reports.
  std::string OpenFailure(const std::string& file) {
    Table table(environment_->manager());
    table.SetTableName(values_.data_folder + "/" + file + ";RES:YCLIENT");
    // Only DataError is caught, so any other exception leaves the test. If the open succeeds, the
    // test is marked failed and an empty text comes back, so a later Expect of that text fails
    // too.
    try {
      table.Open();
    } catch (const DataError& error) {
      return error.what();
    }
    ADD_FAILURE() << file << " opened";
    return "";
  }
  QLineEdit* CodeBox() { return screen_->ClientPanel()->ClientCode(); }
  // Another workstation holding the client file.
  std::unique_ptr<testing::RecordHandle> holder_;
  // Enters the code box by Tab focus, types the code and leaves by Tab; leaving by Tab is what
  // runs the lookup, unlike the focus reasons tried in
  // LeavingForAMenuOrAnotherWindowLooksNothingUp.
  void TypeCodeAndTab(const QString& code) {
    CodeBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(CodeBox(), code);
    QTest::keyClick(CodeBox(), Qt::Key_Tab);
  }
};

// Each case spoils yclient.lf after Start but before first show. The failure is therefore met
// while the screen opens its files, and then again on the first lookup.
TEST_F(ClientScreenFailureTest, ClientFileThatCannotBeOpenedIsToldAndTheProgramGoesOn) {
  struct Case {
    const char* name;
    std::function<void(const std::string& data_folder)> spoil;
  };
  const Case cases[] = {
      {"missing", [](const std::string& data) { std::filesystem::remove(data + "/yclient.lf"); }},
      {"damaged",
       [](const std::string& data) {
         std::ofstream(data + "/yclient.lf", std::ios::trunc) << "not a record file";
       }},
      {"held open exclusively by another workstation",
       [this](const std::string& data) {
         // The handle is kept in holder_ so the exclusive open lasts for the whole pass; it is
         // reset at the end of the pass, before the next Start.
         holder_ = std::make_unique<testing::RecordHandle>(testing::ClientId(7));
         ASSERT_EQ(0, holder_->Open(data + "/yclient.lf", RM_MODE_EXCLUSIVE));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start stops the previous pass's screen and environment first, so each case spoils the data
    // folder of a new environment.
    Start();
    c.spoil(values_.data_folder);
    // The engine's message is read after spoiling, so it is exactly the text the screen must show;
    // the same text is expected twice.
    const std::string failure = OpenFailure("yclient.lf");
    boxes_.Expect(MessageKind::kError, failure);
    ASSERT_TRUE(screen_->PrepareFirstShow());
    screen_->show();
    QApplication::setActiveWindow(screen_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    // The error box comes up after the window is shown, so events are pumped until it has appeared
    // rather than checked at once.
    ASSERT_TRUE(WaitFor([&] { return boxes_.AllExpectedShown(); }));
    EXPECT_EQ("Waiting for Input", screen_->StateText());
    // A new try by the user says it again; the screen still answers.
    boxes_.Expect(MessageKind::kError, failure);
    TypeCodeAndTab("C100");
    EXPECT_TRUE(boxes_.AllExpectedShown());
    // The edit panels stay hidden because the lookup could not read the client file.
    EXPECT_FALSE(screen_->EditPanelsShown());
    EXPECT_TRUE(screen_->isVisible());
    // For the missing and damaged cases holder_ is already empty, and reset does nothing.
    holder_.reset();
  }
}

// With nothing spoiled, first show must leave the client table open and the screen waiting for
// input.
TEST_F(ClientScreenFailureTest, StartsWaitingForInput) {
  StartScreen();
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  EXPECT_TRUE(dm_->Client1_.IsOpen());
}

// Rights letter 8 of the file set is set to N, so an unknown code ends with the no-rights message
// instead of a new client.
TEST_F(ClientScreenFailureTest, LeavingForAMenuOrAnotherWindowLooksNothingUp) {
  StartScreen([](setup::InitOptions& options) {
    setup::RightsLetters rights = setup::RightsLetters::Full();
    setup::SetRight(&rights, setup::RightsSet::kFile, 8, 'N');
    options.rights = rights;
  });
  CodeBox()->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(CodeBox(), "ZZZ");
  // Focus leaving for a popup, for another active window or for the menu bar must not run the
  // lookup, so no box appears yet for the unknown code ZZZ.
  for (Qt::FocusReason reason :
       {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason, Qt::MenuBarFocusReason}) {
    QFocusEvent away(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(CodeBox(), &away);
  }
  EXPECT_TRUE(boxes_.shown().empty());
  boxes_.Expect(MessageKind::kInformation,
                "Code does not exist.\r\rYour security rights do not permit you to create a new "
                "client.");
  // Only the real Tab runs the lookup, and afterwards focus stays in the code box.
  QTest::keyClick(CodeBox(), Qt::Key_Tab);
  EXPECT_TRUE(boxes_.AllExpectedShown());
  EXPECT_EQ(CodeBox(), QApplication::focusWidget());
}

// clntsave.lf is spoiled after C100 is seeded but before first show. The warning wraps the
// engine's own open failure between fixed texts, with carriage returns as line breaks. After the
// warning the client table stays in browse and focus returns to the code box.
TEST_F(ClientScreenFailureTest, DamagedDeletedClientsFileIsCalledDamaged) {
  StartScreen(nullptr, [&] {
    std::ofstream(values_.data_folder + "/clntsave.lf", std::ios::trunc) << "not a record file";
  });
  boxes_.Expect(MessageKind::kWarning,
                "Your ClntSave.Lf file could not be opened; it may be damaged.\r\r" +
                    OpenFailure("clntsave.lf") +
                    "\r\rPlease contact Norvane, Inc. for assistance.");
  TypeCodeAndTab("NEW1");
  EXPECT_TRUE(boxes_.AllExpectedShown());
  EXPECT_EQ(TableState::kBrowse, dm_->Client1_.state());
  EXPECT_EQ(CodeBox(), QApplication::focusWidget());
}

// Two ways another workstation can block the save: a no-wait single lock on C100, or an open
// transaction that updated C200. Each case carries its expected status number, and the manager
// supplies the text describing it.
TEST_F(ClientScreenFailureTest, RecordHeldElsewhereIsSavedOnceItIsFree) {
  struct Case {
    const char* name;
    std::function<void(testing::RecordHandle& other, const std::string& path)> hold;
    int status;
  };
  const Case cases[] = {
      {"record lock",
       [](testing::RecordHandle& other, const std::string& path) {
         ASSERT_EQ(0, other.Open(path));
         ASSERT_EQ(0,
                   other.Get(RM_GET_EQUAL + RM_LOCK_SINGLE_NO_WAIT, 1, testing::Padded("C100", 7)));
       },
       84},
      {"transaction",
       [](testing::RecordHandle& other, const std::string& path) {
         ASSERT_EQ(0, other.Open(path));
         ASSERT_EQ(0, other.Begin());
         ASSERT_EQ(0, other.Get(RM_GET_EQUAL, 1, testing::Padded("C200", 7)));
         ASSERT_EQ(0, other.Update(other.record(), 1));
       },
       85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartScreen();
    // C200 is added for the transaction case to update; the lock case leaves it alone.
    AddClient("C200", "Bo", "Busy");
    TypeCodeAndTab("C100");
    QLineEdit* city = screen_->AddressPanel()->City();
    // Typing into the city box puts the screen into editing the current record, as the later state
    // check shows.
    QTest::mouseClick(city, Qt::LeftButton);
    QTest::keyClicks(city, "Ogden");
    auto other = std::make_unique<testing::RecordHandle>(testing::ClientId(9));
    c.hold(*other, values_.data_folder + "/yclient.lf");
    boxes_.Expect(MessageKind::kError,
                  "Unable to save this record.\r\rThis record could not be updated.\rBtrieve "
                  "status " +
                      std::to_string(c.status) + ".\r" +
                      environment_->manager().Describe(c.status));
    auto* save = screen_->findChild<QPushButton*>("SaveBitBtn");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(boxes_.AllExpectedShown());
    EXPECT_EQ("Editing Current Record", screen_->StateText());
    // The other workstation lets go; the same save goes through.
    other->Abort();  // ends its transaction; nothing to end after a lock
    // Only once the other handle is gone does the second click on the same Save button go through.
    other.reset();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ("Waiting for Input", screen_->StateText());
    Table check(environment_->manager());
    check.SetTableName(values_.data_folder + "/yclient.lf;RES:YCLIENT");
    check.SetKeyNumber(1);
    check.Open();
    // A separate table reading by key 1 shows the city reached the file, not just the screen.
    ASSERT_TRUE(check.FindKey({"C100"}));
    EXPECT_EQ("Ogden", check.FieldByName("City").AsString());
  }
}

// Another table posts a phone change to C100 between the screen reading the record and saving it.
// The save must fail with status 80 instead of overwriting. The typed city must stay on screen,
// and the file must keep the other phone and an empty city.
TEST_F(ClientScreenFailureTest, RecordChangedElsewhereIsNotOverwritten) {
  StartScreen();
  TypeCodeAndTab("C100");
  QLineEdit* city = screen_->AddressPanel()->City();
  QTest::mouseClick(city, Qt::LeftButton);
  QTest::keyClicks(city, "Ogden");
  // Another workstation saves the client meanwhile.
  Table elsewhere(environment_->manager());
  elsewhere.SetTableName(values_.data_folder + "/yclient.lf;RES:YCLIENT");
  elsewhere.SetKeyNumber(1);
  elsewhere.Open();
  ASSERT_TRUE(elsewhere.FindKey({"C100"}));
  elsewhere.Edit();
  elsewhere.FieldByName("Phone 1").SetAsString("555-0000");
  elsewhere.Post();
  boxes_.Expect(MessageKind::kError,
                "Unable to save this record.\r\rThis record could not be updated.\rBtrieve "
                "status 80.\r" +
                    environment_->manager().Describe(80));
  QTest::mouseClick(screen_->findChild<QPushButton*>("SaveBitBtn"), Qt::LeftButton);
  EXPECT_TRUE(boxes_.AllExpectedShown());
  EXPECT_EQ("Editing Current Record", screen_->StateText());
  EXPECT_EQ("Ogden", city->text());
  // Re-reading the record shows the file still holds the other workstation's change and not the
  // screen's city.
  elsewhere.FindKey({"C100"});
  EXPECT_EQ("555-0000", elsewhere.FieldByName("Phone 1").AsString());
  EXPECT_EQ("", elsewhere.FieldByName("City").AsString());
}

}  // namespace
}  // namespace cw
