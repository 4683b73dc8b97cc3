/*
 * Checks how the client screen works with the other programs of the suite: launching sibling
 * programs from its buttons, the rights those launches need, and selections broadcast by other
 * programs. It also checks how table state changes drive the state text, the buttons and the close
 * confirmation. Launches are observed through SiblingLog, the log written by the test sibling
 * program. Selections arrive through suite_->Broadcast, through a separate process started with
 * --send, or through a direct SelectFromOtherProgram call. Expected message boxes are registered
 * on boxes_ before the action that raises them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <filesystem>

#include "app/SecurityRights.h"
#include "client/ClientLookU.h"
#include "platform/bus/SuiteMessageNames.h"
#include "tests/client/ClientScreenFixture.h"

namespace cw {
namespace {

using testing::ClientScreenFixture;

class ClientScreenSuiteTest : public ClientScreenFixture {
 protected:
  // Buttons are found by object name, so these tests depend on the names in the form.
  void Click(const char* name) { screen_->findChild<QPushButton*>(name)->click(); }
  // Log lines of the stand-in that contain `text`.
  int LogLinesWith(const std::string& text) {
    const std::string log = SiblingLog();
    int count = 0;
    // The search restarts one character past each match, so it counts every occurrence,
    // overlapping ones included, and a line holding the text twice counts twice.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
      ++count;
    return count;
  }
};

TEST_F(ClientScreenSuiteTest, SiblingsStartWithTheWorkingDateAndHearWhichClientIsShown) {
  Start();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  Click("CaseScreenBitBtn");
  // The sibling logs "started" when launched and "received" once it gets the screen's message, so
  // waiting for "received" covers both.
  ASSERT_TRUE(WaitFor([&] { return LogLinesWith("matters\treceived") > 0; }));
  EXPECT_EQ(1, LogLinesWith("matters\tstarted"));
  // The working date reaches the sibling exactly once, on a log line ending in it.
  EXPECT_EQ(1, LogLinesWith("\t450705\n"));
  // No client shown: seven blanks and no name.
  EXPECT_EQ(1, LogLinesWith("matters\treceived\tCW_Msg_JustCalledFromClient\t" +
                            suite_->instance_id() + "\t       \n"));

  Click("AccountStatusBitBtn");
  ASSERT_TRUE(WaitFor([&] { return LogLinesWith("acctstat\treceived") > 0; }));
  EXPECT_EQ(1, LogLinesWith("acctstat\tstarted"));
}

TEST_F(ClientScreenSuiteTest, SiblingsNeedTheirRights) {
  // Full rights are granted with two file rights and one function right turned to 'N'. Each button
  // then shows the no-access message and nothing is launched, so the sibling log stays empty.
  Start([](setup::InitOptions& options) {
    setup::RightsLetters rights = setup::RightsLetters::Full();
    setup::SetRight(&rights, setup::RightsSet::kFile, 1, 'N');
    setup::SetRight(&rights, setup::RightsSet::kFile, 3, 'N');
    setup::SetRight(&rights, setup::RightsSet::kFunction, 5, 'N');
    options.rights = rights;
  });
  ASSERT_TRUE(screen_->PrepareFirstShow());
  boxes_.Expect(MessageKind::kInformation, kNoAccessMessage);
  Click("CaseScreenBitBtn");
  boxes_.Expect(MessageKind::kInformation, kNoAccessMessage);
  Click("AccountStatusBitBtn");
  EXPECT_EQ("", SiblingLog());
}

TEST_F(ClientScreenSuiteTest, MissingSiblingIsReported) {
  Start();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  // With the sibling's program file gone the launch fails, reported as an information box and not
  // as an error.
  std::filesystem::remove(environment_->program_folder() + "/matters");
  boxes_.Expect(MessageKind::kInformation, "You may not access the case screen at this time.\r");
  Click("CaseScreenBitBtn");
}

TEST_F(ClientScreenSuiteTest, SelectionFromAnotherProgramIsHandedOnAndOwnOnesAreIgnored) {
  Start();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  suite_->Broadcast(kMsgJustCalledFromCase, "C999   ");  // this window's own: ignored
  EXPECT_EQ("", screen_->ClientPanel()->ClientCode()->text());

  // A separate process sends the same message over the bus. Unlike the broadcast above, it comes
  // from another instance, so the screen shows C100 and opens its edit panels.
  QProcess sender;
  sender.start(CASEWRIGHT_TEST_SIBLING, {"--send", kMsgJustCalledFromCase, "C100"});
  ASSERT_TRUE(WaitFor([&] { return screen_->ClientPanel()->ClientCode()->text() == "C100"; }));
  EXPECT_TRUE(screen_->EditPanelsShown());
  // The sender must exit with code 0, showing it delivered without error.
  ASSERT_TRUE(WaitFor([&] { return sender.state() == QProcess::NotRunning; }));
  EXPECT_EQ(0, sender.exitCode());

  screen_->SetBusy(true);  // a modal window of the screen is open
  // While the screen is busy the selection is dropped and the code stays C100.
  screen_->SelectFromOtherProgram("C200   Smith, Ann");
  EXPECT_EQ("C100", screen_->ClientPanel()->ClientCode()->text());
}

TEST_F(ClientScreenSuiteTest, SelectionWhileAddingAsksFirst) {
  Start();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  // With the client table in insert mode, an incoming selection must ask before discarding the new
  // record.
  Table& clients = dm_->Client1_;
  clients.SetKeyNumber(1);
  clients.Open();
  clients.Insert();
  EXPECT_EQ("Adding Current Record", screen_->StateText());
  // Answering No keeps the insert and ignores the selection, while answering Yes cancels back to
  // browse and then shows C200.
  boxes_.Expect(MessageKind::kConfirmation, "Cancel changes to the current record?",
                MessageButtons::kYesNo, MessageAnswer::kNo);
  screen_->SelectFromOtherProgram("C200");
  EXPECT_EQ(TableState::kInsert, clients.state());

  boxes_.Expect(MessageKind::kConfirmation, "Cancel changes to the current record?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  screen_->SelectFromOtherProgram("C200");
  EXPECT_EQ(TableState::kBrowse, clients.state());
  EXPECT_EQ("C200", screen_->ClientPanel()->ClientCode()->text());
}

TEST_F(ClientScreenSuiteTest, TableEventsSetTheStateTextAndButtons) {
  Start([](setup::InitOptions& options) { options.demo = true; });
  ASSERT_TRUE(screen_->PrepareFirstShow());
  auto* save = screen_->findChild<QPushButton*>("SaveBitBtn");
  auto* del = screen_->findChild<QPushButton*>("DeleteBitBtn");
  // The client table is stepped through open, show, edit, cancel, insert, cancel, clear and close,
  // and the state text and buttons are checked after each step.
  Table& clients = dm_->Client1_;
  clients.SetKeyNumber(1);
  clients.Open();
  // Opening the table shows no client yet.
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  screen_->ShowEdits();
  EXPECT_EQ("Viewing Current Record", screen_->StateText());
  auto* delete_item = screen_->findChild<QAction*>("Deletethisclient1");
  // A shown client may be deleted, while viewed or edited, but not one being added.
  EXPECT_TRUE(del->isEnabled());
  EXPECT_TRUE(delete_item->isEnabled());
  // Save turns on only with the edit and turns off again when the edit is cancelled.
  EXPECT_FALSE(save->isEnabled());
  clients.Edit();
  EXPECT_EQ("Editing Current Record", screen_->StateText());
  EXPECT_TRUE(save->isEnabled());
  EXPECT_TRUE(del->isEnabled());
  clients.Cancel();
  EXPECT_FALSE(save->isEnabled());
  clients.Insert();
  EXPECT_FALSE(del->isEnabled());
  EXPECT_FALSE(delete_item->isEnabled());
  clients.Cancel();
  screen_->Clear();
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  EXPECT_FALSE(del->isEnabled());
  EXPECT_FALSE(delete_item->isEnabled());
  clients.Close();
  EXPECT_EQ("Idle", screen_->StateText());
}

TEST_F(ClientScreenSuiteTest, EditingWithoutTheRightToChangeClientsLeavesSaveOff) {
  // Without this one file right, an edit changes nothing on the screen: the state text stays at
  // viewing and Save stays off, even though the table has been put into edit.
  Start([](setup::InitOptions& options) {
    options.demo = true;
    setup::RightsLetters rights = setup::RightsLetters::Full();
    setup::SetRight(&rights, setup::RightsSet::kFile, 7, 'N');
    options.rights = rights;
  });
  ASSERT_TRUE(screen_->PrepareFirstShow());
  Table& clients = dm_->Client1_;
  clients.SetKeyNumber(1);
  clients.Open();
  screen_->ShowEdits();
  clients.Edit();
  EXPECT_EQ("Viewing Current Record", screen_->StateText());
  EXPECT_FALSE(screen_->findChild<QPushButton*>("SaveBitBtn")->isEnabled());
  clients.Cancel();
}

TEST_F(ClientScreenSuiteTest, UnsavedChangesAreAskedAboutBeforeClosing) {
  Start([](setup::InitOptions& options) { options.demo = true; });
  ASSERT_TRUE(screen_->PrepareFirstShow());
  Table& clients = dm_->Client1_;
  clients.SetKeyNumber(1);
  clients.Open();
  clients.Edit();
  boxes_.Expect(MessageKind::kWarning,
                "Changes to the current record have NOT been saved!\r\rExit the client screen "
                "anyway?",
                MessageButtons::kYesNo, MessageAnswer::kNo);
  // close() returns false when the warning is answered No, leaving the edit pending. Answering Yes
  // lets the window close and cancels the edit, returning the table to browse.
  EXPECT_FALSE(screen_->close());
  EXPECT_EQ(TableState::kEdit, clients.state());
  boxes_.Expect(MessageKind::kWarning,
                "Changes to the current record have NOT been saved!\r\rExit the client screen "
                "anyway?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  EXPECT_TRUE(screen_->close());
  EXPECT_EQ(TableState::kBrowse, clients.state());
}

}  // namespace
}  // namespace cw
