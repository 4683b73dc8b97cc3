/*
 * Drives the dummy-receptor reallocation window of the client screen on the demo office, with
 * client DUMMY1 already chosen in SetUp. InWindow registers the opening confirmation, queues a
 * zero-delay timer and then triggers the Edit menu action. The window is modal, so the timer
 * callback runs inside its event loop and carries the test steps, and the trigger returns only
 * once the window has closed. Every message box is answered through boxes_, which must be given
 * each expected box before the click that raises it. Printed reports land in reports_, which is
 * set as the print-to-file folder.
 */
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/ClientLookU.h"
#include "printing/PrntDefu.h"
#include "records/FileDates.h"
#include "reports/Reallocation.h"
#include "reports/ui/ReAllocU.h"
#include "tests/client/ClientScreenFixture.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {
namespace {

// The demo office's litigation dummy client reallocated from the client
// screen, the report written into a text file.
class ClientReallocationTest : public ClientScreenFixture {
 protected:
  // The demo data supplies the DUMMY1 client. The print folder is pointed at reports_ before
  // anything prints, so report files land there. Typing the code and tabbing away chooses the
  // client, and waiting for the edit panels makes sure the record is loaded before a test opens
  // the window.
  void SetUp() override {
    Start([](setup::InitOptions& options) { options.demo = true; });
    SetHostValue("DefPrintToFilePath", reports_.path());
    BuildPrinterListQuietly();
    ASSERT_TRUE(screen_->PrepareFirstShow());
    screen_->show();
    QApplication::setActiveWindow(screen_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    QLineEdit* code = screen_->ClientPanel()->ClientCode();
    code->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(code, "DUMMY1");
    QTest::keyClick(code, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return screen_->EditPanelsShown(); }));
  }

  // Opens the window from the Edit menu and runs `steps` in it.
  void InWindow(const std::function<void(TReAllocF&)>& steps) {
    // The menu action asks this question before the window opens, and answering OK lets it open.
    boxes_.Expect(MessageKind::kConfirmation,
                  "Do you want to reallocate receptors for ALL dummy cases of\rclient DUMMY1?",
                  MessageButtons::kOkCancel, MessageAnswer::kOk);
    bool ran = false;
    // Posted with zero delay, so it runs once the modal window's own event loop is spinning, when
    // activeModalWidget is that window. If the window never opens, ran stays false and the check
    // after trigger fails.
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<TReAllocF*>(QApplication::activeModalWidget());
      if (window == nullptr) {
        ADD_FAILURE() << "the reallocation window did not open";
        return;
      }
      steps(*window);
      ran = true;
      // Steps may leave the window open; rejecting it ends its modal loop so trigger can return.
      if (window->isVisible()) window->reject();
    });
    screen_->findChild<QAction*>("DummyReceptorReallocation1")->trigger();
    EXPECT_TRUE(ran);
  }

  // Reads the whole file as bytes; a file that cannot be opened yields an empty string instead of
  // throwing.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Temporary folder for printed reports; the No test checks that it stays empty.
  TempFolder reports_;
};

TEST_F(ClientReallocationTest, RunsOverTheDummyCasesAndReportsEachTransaction) {
  InWindow([&](TReAllocF& window) {
    EXPECT_EQ("Casewright Dummy-Receptor Reallocation", window.windowTitle());
    EXPECT_EQ("Dummy Client: DUMMY1 ", window.findChild<QLabel*>("LabelDummy")->text());
    auto* status = window.findChild<QStatusBar*>("StatusBar1");
    EXPECT_EQ("Waiting for input", status->currentMessage());
    auto* start = window.findChild<QDateEdit*>("StartDate");
    auto* end = window.findChild<QDateEdit*>("EndDate");
    // The start date defaults to 01/01/81, which is the same date start_file is built from below.
    EXPECT_EQ("01/01/81", start->text());
    const std::vector<std::string>& cases = window.CaseList();
    ASSERT_EQ(3u, cases.size()) << "the receptor case is left out";

    // Both dates go through file form and back to display form, so the question matches the text
    // the reallocation code itself builds.
    const std::string start_file = FileDateFromDate(std::chrono::year(1981) / 1 / 1, true);
    const std::string end_file = values_.working_date;
    boxes_.Expect(MessageKind::kConfirmation,
                  "Casewright is about to reallocate the Receptor transactions for ALL of the "
                  "Dummy matters belonging to the Dummy client DUMMY1 using a date range of " +
                      start->text().toStdString() + " to " + end->text().toStdString() +
                      ".\r\rContinue with this operation?",
                  MessageButtons::kYesNo, MessageAnswer::kYes);
    // The ordinary case comes third: the long question; it is skipped.
    boxes_.Expect(
        MessageKind::kConfirmation,
        Reallocation::NonDummyQuestion(cases[2], 2, DisplayDateFromFileDate(start_file, true),
                                       DisplayDateFromFileDate(end_file, true)),
        MessageButtons::kYesNo, MessageAnswer::kNo);
    // Queued before Run so that it answers the print choice dialog the run opens. It picks the
    // second radio button, types REALLOC.TXT as the file name and clicks OK, and the file is then
    // written under reports_.
    QTimer::singleShot(0, [] {
      auto* choices = qobject_cast<TPrntDefF*>(QApplication::activeModalWidget());
      ASSERT_NE(nullptr, choices);
      const auto items = choices->findChild<QGroupBox*>("PrinterFileScreenRG")
                             ->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
      QTest::mouseClick(items.at(1), Qt::LeftButton);
      auto* name = choices->findChild<QLineEdit*>("PrintFileNameEB");
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, "REALLOC.TXT");
      QTest::mouseClick(choices->findChild<QPushButton*>("OKBB"), Qt::LeftButton);
    });
    QTest::mouseClick(window.findChild<QPushButton*>("RunBitBtn"), Qt::LeftButton);

    // The run and the report are complete by the time the Run click returns, so the file can be
    // read at once.
    const std::string report = Read(reports_.File("REALLOC.TXT"));
    EXPECT_NE(std::string::npos, report.find("DUMMY-RECEPTOR REALLOCATION"));
    int lines = 0;
    // Each occurrence of "DUMMY1 " counts as one transaction line, and the status text must name
    // the same count; for example, three occurrences must match CompletionText(3).
    for (size_t at = report.find("DUMMY1 "); at != std::string::npos;
         at = report.find("DUMMY1 ", at + 1)) {
      ++lines;
    }
    ASSERT_GT(lines, 0);
    EXPECT_EQ(Reallocation::CompletionText(lines), status->currentMessage().toStdString());
    // After a completed run the Run button stays disabled.
    EXPECT_FALSE(window.findChild<QPushButton*>("RunBitBtn")->isEnabled());
  });
}

TEST_F(ClientReallocationTest, NoToTheRunChangesNothing) {
  InWindow([&](TReAllocF& window) {
    // Answering No to the run question must leave the window as it was and write nothing.
    boxes_.Expect(MessageKind::kConfirmation,
                  "Casewright is about to reallocate the Receptor transactions for ALL of the "
                  "Dummy matters belonging to the Dummy client DUMMY1 using a date range of " +
                      window.findChild<QDateEdit*>("StartDate")->text().toStdString() + " to " +
                      window.findChild<QDateEdit*>("EndDate")->text().toStdString() +
                      ".\r\rContinue with this operation?",
                  MessageButtons::kYesNo, MessageAnswer::kNo);
    QTest::mouseClick(window.findChild<QPushButton*>("RunBitBtn"), Qt::LeftButton);
    EXPECT_EQ("Waiting for input", window.findChild<QStatusBar*>("StatusBar1")->currentMessage());
    EXPECT_TRUE(window.findChild<QPushButton*>("RunBitBtn")->isEnabled());
  });
  // No report file was written.
  EXPECT_TRUE(std::filesystem::is_empty(reports_.path()));
}

}  // namespace
}  // namespace cw::testing
