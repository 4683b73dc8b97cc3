/*
 * Drives the print-defaults dialog through real mouse and key events and checks what it shows and
 * the WorkingPrintSettings it leaves after OK or Cancel. The fixture supplies the dialog's outside
 * world: a context with a fixed clock and a PDF-writer check the tests can make fail, and a
 * machine with three printers and two drives, one of them not ready. Each test writes report
 * records into the print table, then Run opens the dialog and a zero-delay timer runs the test's
 * script inside the dialog's modal loop. Messages the dialog should show are declared first with
 * boxes_.Expect, together with the answer to give to a question.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <functional>

#include "platform/FileNames.h"
#include "printing/FolderListBox.h"
#include "printing/PrintDefaultsStore.h"
#include "printing/PrntDefu.h"
#include "tests/printing/PrintDefaultsRecords.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

using testing::ReportValues;
using testing::ScriptedMessageBox;
using testing::TestEnvironment;

// Order matters: from "Laser Two" at index 2, one Up key in the printer box selects "Office
// Printer" at index 1.
const std::vector<std::string> kPrinters = {"Laser One", "Office Printer", "Laser Two"};
// 8 March 2026 at 9:05:07.
const NameMoment kMoment{{std::chrono::year(2026), std::chrono::March, std::chrono::day(8)},
                         std::chrono::hours(9) + std::chrono::minutes(5) + std::chrono::seconds(7)};
// The only drive the machine's readiness check reports as not ready.
constexpr char kOfflineDrive[] = "/offline";
// Host setting key under which the dialog stores the print-to-file folder last used, read back by
// Remembered().
constexpr char kRememberedFolder[] = "DefPrintToFilePath";

// Items of " Print report to ", of the format group and of the orientations.
enum Destination { kPrinterItem, kFileItem, kScreenItem, kExitItem };
// Item order of the "DataOrTextRG" group, so the values are indexes passed to Item and ClickItem.
enum Format { kTextItem, kDataItem, kPdfItem };

// On a failed read the expectation fails and the empty string is returned, so the caller's
// comparison fails as well.
std::string ReadAll(const std::string& path) {
  std::string contents;
  EXPECT_TRUE(Env::Default()->ReadFile(path, &contents).ok()) << path;
  return contents;
}

// The printing choices over an office made by the setup tool, whose
// workstation "01" has the standard print defaults (report 63 to "Office
// Printer"). The machine has the printers kPrinters and the drives "/" and one
// that is not ready.
class PrntDefTest : public ::testing::Test {
 protected:
  // The workstation formats are set through free functions and so outlive the fixture. They are
  // saved and reset to defaults here and restored in TearDown, so one test's formats cannot reach
  // another.
  void SetUp() override {
    ASSERT_TRUE(Env::Default()->CreateDirectories(Reports()).ok());
    saved_formats_ = CurrentWorkstationFormats();
    SetWorkstationFormats(WorkstationFormats{});
  }
  void TearDown() override { SetWorkstationFormats(saved_formats_); }

  // The clock always returns kMoment, so names generated from the time are the same on every run.
  // The PDF check counts its calls in pdf_checks_ and returns pdf_check_passes_, which a test may
  // flip while the dialog is open.
  PrintingContext Context() {
    return {env_.manager(),
            *Env::Default(),
            record_files_,
            env_.settings(),
            env_.registry(),
            env_.data_folder(),
            env_.program_folder(),
            "01",
            [] { return kMoment; },
            [this] {
              ++pdf_checks_;
              return pdf_check_passes_;
            }};
  }
  // Printer list, drive list and drive-readiness test, in that order; every drive except
  // kOfflineDrive is reported ready.
  PrintingMachine Machine() {
    return {[] { return kPrinters; },
            [] {
              return std::vector<std::string>{"/", kOfflineDrive};
            },
            [](const std::string& drive) { return drive != kOfflineDrive; }};
  }

  // The print table of workstation "01" in the data folder, where SetReport writes its records.
  std::string TablePath() const { return JoinPath(env_.data_folder(), "Print01.LC"); }
  // The print-to-file folder of the records: a short path, as a record holds at
  // most 40 characters.
  std::string Reports() const { return files_.File("out"); }
  std::string InReports(const std::string& name) const { return JoinPath(Reports(), name); }
  // Writes the record of `report`, report "63" unless another is named, into the print table
  // before the dialog reads it.
  void SetReport(const ReportValues& values, const std::string& report = "63") {
    testing::SetReportRecord(env_.manager(), TablePath(), report, values);
  }
  std::string Remembered() { return env_.settings().ReadHostValue(kRememberedFolder); }

  // Opens the dialog for report 63; `script` runs while it is shown and ends by
  // closing it. A script that leaves it open fails the test.
  void Run(const std::function<void()>& script) {
    // The timer lives on this stack frame, so if GetPrinterInfo returns without running a modal
    // loop, the timer is destroyed unfired and the script never runs.
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
      // Anything else means the dialog did not open modally or another window is on top; the
      // script is skipped rather than run against the wrong window.
      if (QApplication::activeModalWidget() != &dialog_) {
        ADD_FAILURE() << "the dialog is not shown";
        return;
      }
      // Focus moves, which some checks follow, happen in the active window only.
      QApplication::setActiveWindow(&dialog_);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog_));
      script();
      if (dialog_.isVisible()) {
        ADD_FAILURE() << "the script left the dialog open";
        // Rejecting ends the modal loop so that GetPrinterInfo returns and the test can go on.
        dialog_.reject();
      }
    });
    // A zero interval fires on the first pass of the event loop, which is the modal loop
    // GetPrinterInfo starts.
    driver.start(0);
    dialog_.GetPrinterInfo(0, kTextReportNumber);
  }

  template <typename T>
  T* Find(const char* name) {
    // Widgets are found by object name. A missing one fails the expectation and comes back as
    // null.
    T* widget = dialog_.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QRadioButton* Item(const char* group, int number) {
    // Only the group box's direct radio buttons count, in child order, which is the order the item
    // numbers refer to.
    const auto buttons =
        Find<QGroupBox>(group)->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    EXPECT_LT(number, buttons.size()) << group;
    // QList::value returns null for an index out of range instead of reading past the end.
    return buttons.value(number);
  }
  void ClickItem(const char* group, int number) {
    QTest::mouseClick(Item(group, number), Qt::LeftButton);
  }
  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  QLineEdit* NameField() { return Find<QLineEdit>("PrintFileNameEB"); }
  FolderListBox* Folders() { return Find<FolderListBox>("PrintFilePathDLB"); }
  QComboBox* PrinterBox() { return Find<QComboBox>("AvailPrintersCB"); }
  bool FocusIn(QWidget* widget) { return dialog_.focusWidget() == widget; }

  // Replaces the name field's text by `text`, typed key by key.
  void TypeName(const char* text) {
    // Select all and Backspace empty the field first; keys are then sent one at a time, so the
    // dialog's per-key filtering sees each character.
    NameField()->setFocus();
    NameField()->selectAll();
    QTest::keyClick(NameField(), Qt::Key_Backspace);
    QTest::keyClicks(NameField(), text);
  }
  // Double-clicks the entry of `folder` in the folder list.
  void DoubleClickFolder(const std::string& folder) {
    QListWidget* list = Folders();
    for (int row = 0; row < list->count(); ++row) {
      QListWidgetItem* item = list->item(row);
      // Entries are matched on the full path kept under Qt::UserRole, not on the text shown, which
      // may be only the last folder name.
      if (item->data(Qt::UserRole).toByteArray().toStdString() != folder) continue;
      // The item is scrolled into view first, because its visual rectangle is only usable once it
      // is on screen.
      list->scrollToItem(item);
      const QPoint at = list->visualItemRect(item).center();
      // A double click follows a click, as the mouse makes it.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      return;
    }
    // Reached only when no entry holds `folder`; nothing is clicked.
    ADD_FAILURE() << folder << " is not listed";
  }
  // Goes down to `folder` from the root, one folder at a time.
  void OpenFolder(const std::string& folder) {
    std::filesystem::path path;
    // Iterating a path yields its parts, so "/a/b" double-clicks "/", then "/a", then "/a/b", each
    // entry appearing only after its parent is opened.
    for (const auto& step : std::filesystem::path(folder)) {
      path /= step;
      DoubleClickFolder(path.string());
    }
    EXPECT_EQ(Folders()->Folder(), folder);
  }

  // Members are built in declaration order, and dialog_ is built from Context() and Machine().
  // Everything Context() reads, env_, record_files_, pdf_checks_ and pdf_check_passes_, must
  // therefore stay declared above dialog_.
  TestEnvironment env_;
  LocalRecordFileService record_files_{*Env::Default()};
  testing::TempFolder files_;
  // Declared before dialog_, so it exists before the dialog can show any message.
  ScriptedMessageBox boxes_;
  int pdf_checks_ = 0;
  bool pdf_check_passes_ = true;
  // Built once per test and reused by every Run call, so a second Run reopens the same dialog
  // object.
  TPrntDefF dialog_{Context(), Machine()};
  // Filled in SetUp, after the dialog is built, so it may follow dialog_.
  WorkstationFormats saved_formats_;
};

// Message lines are split with '\r', so the expected text must use it too.
std::string FolderRefusal(const std::string& program_folder) {
  return "Please do NOT use the Casewright Program directory\r    " + program_folder +
         "\r\ror ANY Casewright Data directory for reports.\r\rPlease choose another path.";
}

TEST_F(PrntDefTest, NewWorkstationGetsTheCloneAndOpensWithThePrinterChosen) {
  // Without the print table, the dialog asks whether to use the default settings.
  ASSERT_TRUE(Env::Default()->RemoveFile(TablePath()).ok());
  const std::string question =
      "The PRINT01.LC file is missing.\rDo you want to use the default settings?";

  // Refusing the defaults cancels the printout without showing the dialog.
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kNo);
  // This guard fires only if a modal loop runs. Stopping it once GetPrinterInfo returns keeps it
  // from firing during the later Run.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    ADD_FAILURE() << "the dialog was shown";
    dialog_.reject();
  });
  guard.start(0);
  dialog_.GetPrinterInfo(0, kTextReportNumber);
  guard.stop();
  EXPECT_EQ(dialog_.Settings().output_choice, OutputChoice::kCancelled);

  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kYes);
  // After Yes the dialog opens with the defaults: printer output, file fields and the format group
  // disabled, and the existing-file group hidden.
  Run([&] {
    EXPECT_TRUE(Item("PrinterFileScreenRG", kPrinterItem)->isChecked());
    EXPECT_FALSE(NameField()->isEnabled());
    EXPECT_FALSE(Folders()->isEnabled());
    EXPECT_FALSE(Find<QGroupBox>("DataOrTextRG")->isEnabled());
    EXPECT_TRUE(Find<QGroupBox>("DelAppPrintFileExitRG")->isHidden());
    EXPECT_TRUE(PrinterBox()->isEnabled());
    EXPECT_EQ(PrinterBox()->currentText(), "Laser One");
    // The defaults print landscape.
    EXPECT_TRUE(Item("PrintOrientationRG", 1)->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CBLabels")->isEnabled());
    Click("OKBB");
  });
  EXPECT_EQ(dialog_.Settings().output_choice, OutputChoice::kPrinter);
  EXPECT_EQ(dialog_.Settings().printer_name, "Laser One");
  EXPECT_EQ(dialog_.Settings().orientation_code, 'C');
  EXPECT_FALSE(dialog_.PdfChosen());
  // Accepting the defaults writes the print table again.
  EXPECT_TRUE(Env::Default()->FileExists(TablePath()));
}

TEST_F(PrntDefTest, PrinterBoxShowsTheRecordsPrinterElseTheOneChosenLast) {
  // The record under "78" names the printer the box selects. Its leading blanks are ignored, and a
  // printer name in report 63's own record does not win over it.
  SetReport({.folder = "Printer named in the report record"});
  SetReport({.folder = "   Laser Two"}, "78");
  Run([&] {
    EXPECT_EQ(PrinterBox()->currentText(), "Laser Two");
    ClickItem("PrintOrientationRG", 1);
    // One step up from "Laser Two" selects "Office Printer"; this becomes the choice the second
    // run falls back on.
    QTest::keyClick(PrinterBox(), Qt::Key_Up);
    Click("OKBB");
  });
  EXPECT_EQ(dialog_.Settings().output_choice, OutputChoice::kPrinter);
  EXPECT_EQ(dialog_.Settings().printer_name, "Office Printer");
  EXPECT_EQ(dialog_.Settings().orientation_code, 'C');
  // Printer output leaves no file name.
  EXPECT_EQ(dialog_.Settings().full_file_name, "");

  // A printer the machine does not have leaves the last choice selected;
  // cancelling forgets everything of the use.
  SetReport({.folder = "Printer of another office"}, "78");
  Run([&] {
    EXPECT_EQ(PrinterBox()->currentText(), "Office Printer");
    // The landscape choice of the first run was not kept: the dialog opens again on item 0 of the
    // orientation group.
    EXPECT_TRUE(Item("PrintOrientationRG", 0)->isChecked());
    Click("CancelBB");
  });
  WorkingPrintSettings cancelled;
  // The expected state is a fresh struct that is cancelled, with only the report number set.
  CancelPrintout(&cancelled);
  cancelled.report_number = kTextReportNumber;
  EXPECT_EQ(dialog_.Settings(), cancelled);
}

TEST_F(PrntDefTest, FileOnlyOutputOpensWithFileAndRemembersTheFolderChosen) {
  const std::string audit_folder = InReports("audit");
  ASSERT_TRUE(Env::Default()->CreateDirectories(audit_folder).ok());
  // Output code "R" opens on file output with the printer and screen items disabled. The folder
  // and name come from the record.
  SetReport({.output = "R", .folder = audit_folder.c_str(), .file_name = "AUDIT.TXT"});
  Run([&] {
    EXPECT_TRUE(Item("PrinterFileScreenRG", kFileItem)->isChecked());
    EXPECT_FALSE(Item("PrinterFileScreenRG", kPrinterItem)->isEnabled());
    EXPECT_FALSE(Item("PrinterFileScreenRG", kScreenItem)->isEnabled());
    EXPECT_EQ(NameField()->text(), "AUDIT.TXT");
    EXPECT_TRUE(NameField()->isEnabled());
    EXPECT_EQ(Folders()->Folder(), audit_folder);
    // The label shows folder, "/" and name joined, and follows each key typed into the name field.
    EXPECT_EQ(Find<QLabel>("PrintFileL")->text().toStdString(), audit_folder + "/AUDIT.TXT");
    EXPECT_FALSE(PrinterBox()->isEnabled());
    EXPECT_FALSE(Item("DataOrTextRG", kDataItem)->isEnabled());
    TypeName("MONDAY.TXT");
    EXPECT_EQ(Find<QLabel>("PrintFileL")->text().toStdString(), audit_folder + "/MONDAY.TXT");
    Click("OKBB");
  });
  const WorkingPrintSettings& settings = dialog_.Settings();
  EXPECT_EQ(settings.output_choice, OutputChoice::kPrintFile);
  EXPECT_EQ(settings.output_code, 'Y');
  // OK stores the folder and name separately and joined, keeps output code 'Y', and creates the
  // print file empty.
  EXPECT_EQ(settings.folder, audit_folder);
  EXPECT_EQ(settings.file_name, "MONDAY.TXT");
  EXPECT_EQ(settings.full_file_name, audit_folder + "/MONDAY.TXT");
  EXPECT_EQ(ReadAll(settings.full_file_name), "");
  // The folder used is saved as the host setting, for the next time a record gives none.
  EXPECT_EQ(Remembered(), audit_folder);
}

TEST_F(PrntDefTest, ScreenIsRefusedAndFileTakesItsPlace) {
  // No folder of its own: the remembered one is offered.
  SetReport({.output = "Y", .folder = "", .file_name = "AUDIT.TXT"});
  const std::string remembered = env_.paths().reports_folder;
  Run([&] {
    EXPECT_EQ(Folders()->Folder(), remembered);
    EXPECT_TRUE(Item("DataOrTextRG", kTextItem)->isChecked());
    // Switching to the printer empties and disables the name field and disables the drive box.
    ClickItem("PrinterFileScreenRG", kPrinterItem);
    EXPECT_EQ(NameField()->text(), "");
    EXPECT_FALSE(NameField()->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("DriveComboBox1")->isEnabled());

    boxes_.Expect(MessageKind::kInformation, "Unable to print this report to the screen.");
    // The screen cannot take this report: after the message, the dialog falls back to file output
    // and restores the record's name.
    ClickItem("PrinterFileScreenRG", kScreenItem);
    EXPECT_TRUE(Item("PrinterFileScreenRG", kFileItem)->isChecked());
    EXPECT_EQ(NameField()->text(), "AUDIT.TXT");
    EXPECT_TRUE(NameField()->isEnabled());
    EXPECT_TRUE(Folders()->isEnabled());
    Click("CancelBB");
  });
  EXPECT_EQ(dialog_.Settings().output_choice, OutputChoice::kCancelled);
  // Cancelling leaves the remembered folder as it was.
  EXPECT_EQ(Remembered(), remembered);
}

TEST_F(PrntDefTest, ProgramAndDataFoldersAreRefused) {
  // A stored folder that is gone and not to be made again gives way to the data
  // folder, where no report may go.
  const std::string gone = InReports("gone");
  SetReport({.output = "Y", .folder = gone.c_str(), .file_name = "AUDIT.TXT"});
  // Answering No keeps the missing folder from being made, so the dialog falls back to the data
  // folder.
  boxes_.Expect(MessageKind::kConfirmation,
                "The directory listed in the Report Setup screen does not exist.\r" + gone +
                    "\r\rDo you want to create it?",
                MessageButtons::kYesNo, MessageAnswer::kNo);
  const std::string refusal = FolderRefusal(env_.program_folder());
  Run([&] {
    EXPECT_EQ(Folders()->Folder(), env_.data_folder());
    boxes_.Expect(MessageKind::kInformation, refusal);
    // OK in a refused folder shows the message, keeps the dialog open and moves focus back to the
    // folder list.
    Click("OKBB");
    ASSERT_TRUE(dialog_.isVisible());
    EXPECT_TRUE(FocusIn(Folders()));

    // Leaving the list for the name field checks the folder too, and starts the
    // list again from the data folder's drive.
    OpenFolder(env_.program_folder());
    boxes_.Expect(MessageKind::kInformation, refusal);
    // Moving focus out of the list triggers the same check. The list is then reset to "/", the
    // drive of the data folder, and focus returns to it.
    NameField()->setFocus();
    EXPECT_EQ(Folders()->Folder(), "/");
    EXPECT_TRUE(FocusIn(Folders()));

    // The print-to group may be reached without a check, to leave the file.
    OpenFolder(env_.program_folder());
    // Clicking a print-to item is not checked against the folder, so printer output can be chosen
    // even from a refused folder.
    ClickItem("PrinterFileScreenRG", kPrinterItem);
    Click("OKBB");
  });
  EXPECT_EQ(dialog_.Settings().output_choice, OutputChoice::kPrinter);
  // The refused creation of the missing folder is honoured to the end.
  EXPECT_FALSE(Env::Default()->DirectoryExists(gone));
}

struct TypedName {
  const char* typed;
  // Empty when no message is expected; otherwise the kind of box that must show `message`.
  std::optional<MessageKind> kind;
  const char* message;
  const char* kept;  // the field's text after leaving it
};

TEST_F(PrntDefTest, TypedNameIsCheckedOnLeavingTheField) {
  const TypedName cases[] = {
      {"REPORT.TXT", std::nullopt, "", "REPORT.TXT"},
      {"REPORTFILE1", MessageKind::kPlain, "File name is too long!", "REPORTFILE1"},
      {"ABCDEFGHI.TX", MessageKind::kPlain, "File name is too long!", "ABCDEFGHI.TX"},
      {"REP.TEXT", MessageKind::kPlain, "File extension is too long!", "REP.TEXT"},
      {"A B", MessageKind::kPlain, "There must be no blanks in the print-file name.", "A B"},
      {"AB*", MessageKind::kError, "Use * and/or + only in first two positions of file name.",
       "AB*"},
      {"A*", MessageKind::kError,
       "To use the *+ feature, the first character of the file name must be a * or a +.", "A*"},
      {"*+", std::nullopt, "", "GL0308T0.905"},
      {"*txt", std::nullopt, "", "GL030826.TXT"},
  };
  // Each case replaces the field's text and leaves it with Tab. A message keeps focus in the
  // field; without one focus moves on.
  SetReport({.output = "Y", .folder = Reports().c_str(), .file_name = "AUDIT.TXT"});
  Run([&] {
    for (const TypedName& c : cases) {
      SCOPED_TRACE(c.typed);
      TypeName(c.typed);
      if (c.kind) boxes_.Expect(*c.kind, c.message);
      QTest::keyClick(NameField(), Qt::Key_Tab);
      EXPECT_TRUE(boxes_.AllExpectedShown());
      EXPECT_EQ(NameField()->text(), c.kept);
      EXPECT_EQ(FocusIn(NameField()), c.kind.has_value());
    }
    // OK makes the same checks before it uses the name.
    TypeName("REPORTFILE1");
    boxes_.Expect(MessageKind::kPlain, "File name is too long!");
    // OK runs the same checks, and a failing name keeps the dialog open.
    Click("OKBB");
    ASSERT_TRUE(dialog_.isVisible());
    // A name of "+" alone is expanded from the fixed clock, and OK creates the file in the reports
    // folder.
    TypeName("+");
    Click("OKBB");
  });
  EXPECT_EQ(dialog_.Settings().output_choice, OutputChoice::kPrintFile);
  EXPECT_EQ(dialog_.Settings().full_file_name, InReports("GL090507"));
  EXPECT_TRUE(Env::Default()->FileExists(InReports("GL090507")));
}

TEST_F(PrntDefTest, ForbiddenCharactersAreRefusedTypedOrLoaded) {
  // A stored name containing '=' is refused with an error when the dialog opens, and the field
  // starts empty.
  SetReport({.output = "Y", .folder = Reports().c_str(), .file_name = "A=B.TXT"});
  boxes_.Expect(MessageKind::kError,
                "The print-to-file name,  A=B.TXT,  is not valid.\r"
                "File names must not contain the characters  / \\ : * ? \" < > |");
  const std::string refused_key =
      "Do not use characters  / \\ : ? \" < > | , = [ ] in the print file name";
  Run([&] {
    EXPECT_EQ(NameField()->text(), "");
    // Each refused key gives its own message: "a=b/c.txt" refuses '=' and '/', upper-cases the
    // rest and leaves "ABC.TXT".
    boxes_.Expect(MessageKind::kError, refused_key);
    boxes_.Expect(MessageKind::kError, refused_key);
    TypeName("a=b/c.txt");
    EXPECT_EQ(NameField()->text(), "ABC.TXT");
    Click("CancelBB");
  });
}

struct ExistingFileCase {
  ExistingFileChoice choice;
  OutputChoice output;
  // Compared as InReports(full_name), or as an empty string when this is "".
  const char* full_name;    // in the reports folder; "" for none
  const char* print_file;   // the print file's contents afterwards
  const char* audit_after;  // AUDIT.TXT's contents afterwards
  bool refused;             // the choice is refused and the user cancels
};

TEST_F(PrntDefTest, ExistingPrintFileOffersItsChoicesOnOk) {
  const ExistingFileCase cases[] = {
      {ExistingFileChoice::kDelete, OutputChoice::kPrintFile, "AUDIT.TXT", "", "", false},
      {ExistingFileChoice::kAppend, OutputChoice::kPrintFile, "AUDIT.TXT", "old lines\n",
       "old lines\n", false},
      {ExistingFileChoice::kChangeName, OutputChoice::kPrintFile, "NEW.TXT", "", "old lines\n",
       false},
      {ExistingFileChoice::kPrinter, OutputChoice::kPrinter, "", "", "old lines\n", false},
      {ExistingFileChoice::kScreen, OutputChoice::kCancelled, "", "", "old lines\n", true},
      {ExistingFileChoice::kExit, OutputChoice::kCancelled, "", "", "old lines\n", false},
  };
  SetReport({.output = "Y", .folder = Reports().c_str(), .file_name = "AUDIT.TXT"});
  for (const ExistingFileCase& c : cases) {
    // Items of "DelAppPrintFileExitRG" are in ExistingFileChoice order, so the enum value is the
    // item number.
    const int item = static_cast<int>(c.choice);
    SCOPED_TRACE(kExistingFileChoiceCaptions[item]);
    // Every case starts from the same files: AUDIT.TXT is rewritten and NEW.TXT removed. The
    // removal's status is ignored because the file is usually absent.
    ASSERT_TRUE(Env::Default()->WriteFile(InReports("AUDIT.TXT"), "old lines\n").ok());
    Env::Default()->RemoveFile(InReports("NEW.TXT"));
    Run([&] {
      // OK on an existing print file keeps the dialog open and replaces the print-to group with
      // the existing-file group, its first item checked and the name field disabled.
      Click("OKBB");
      ASSERT_TRUE(dialog_.isVisible());
      EXPECT_TRUE(Find<QGroupBox>("PrinterFileScreenRG")->isHidden());
      EXPECT_FALSE(Find<QGroupBox>("DelAppPrintFileExitRG")->isHidden());
      EXPECT_TRUE(Item("DelAppPrintFileExitRG", 0)->isChecked());
      EXPECT_FALSE(NameField()->isEnabled());

      if (c.refused) {
        // Screen is refused twice, on clicking the item and again on OK, so the user can only
        // cancel.
        boxes_.Expect(MessageKind::kInformation, kNoScreenOutputMessage);
        boxes_.Expect(MessageKind::kInformation, kNoScreenOutputMessage);
      }
      ClickItem("DelAppPrintFileExitRG", item);
      // Changing the name re-enables the field with the old name, and the new name is typed over
      // it.
      if (c.choice == ExistingFileChoice::kChangeName) {
        EXPECT_EQ(NameField()->text(), "AUDIT.TXT");
        TypeName("NEW.TXT");
      }
      Click("OKBB");
      if (c.refused) {
        EXPECT_TRUE(dialog_.isVisible());
        Click("CancelBB");
      }
    });
    const WorkingPrintSettings& settings = dialog_.Settings();
    EXPECT_EQ(settings.output_choice, c.output);
    // Delete empties AUDIT.TXT, Append keeps its lines, and Change Name writes a new empty file
    // beside it. Printer, Screen and Exit leave it untouched and set no file name.
    EXPECT_EQ(settings.full_file_name, *c.full_name ? InReports(c.full_name) : "");
    if (c.output == OutputChoice::kPrinter) {
      EXPECT_EQ(settings.printer_name, "Office Printer");
    }
    if (*c.full_name) {
      EXPECT_EQ(ReadAll(InReports(c.full_name)), c.print_file);
    }
    EXPECT_EQ(ReadAll(InReports("AUDIT.TXT")), c.audit_after);
  }
}

TEST_F(PrntDefTest, PdfFileIsWrittenOnlyWhenTheWriterIsThere) {
  const std::string pdf = InReports("AUDIT.PDF");
  ASSERT_TRUE(Env::Default()->WriteFile(pdf, "%PDF-1.4 old").ok());
  // Output code "P" opens with the PDF format checked; the printer box is enabled only while PDF
  // is the format.
  SetReport({.output = "P", .folder = Reports().c_str(), .file_name = "AUDIT.PDF"});
  Run([&] {
    EXPECT_TRUE(Item("DataOrTextRG", kPdfItem)->isChecked());
    EXPECT_TRUE(Item("DataOrTextRG", kPdfItem)->isEnabled());
    EXPECT_TRUE(PrinterBox()->isEnabled());
    ClickItem("DataOrTextRG", kTextItem);
    EXPECT_FALSE(PrinterBox()->isEnabled());
    ClickItem("DataOrTextRG", kPdfItem);
    EXPECT_TRUE(PrinterBox()->isEnabled());

    Click("OKBB");
    ASSERT_FALSE(Find<QGroupBox>("DelAppPrintFileExitRG")->isHidden());
    ClickItem("DelAppPrintFileExitRG", static_cast<int>(ExistingFileChoice::kAppend));
    // Appending is refused for PDF files, and the old file is left as it was.
    boxes_.Expect(MessageKind::kInformation, kNoPdfAppendMessage);
    Click("OKBB");
    EXPECT_EQ(ReadAll(pdf), "%PDF-1.4 old");

    ClickItem("DelAppPrintFileExitRG", static_cast<int>(ExistingFileChoice::kDelete));
    // Delete removes the old file before the writer check runs. With the check failing, the dialog
    // stays open and the file stays removed.
    pdf_check_passes_ = false;
    Click("OKBB");
    EXPECT_TRUE(dialog_.isVisible());
    EXPECT_FALSE(Env::Default()->FileExists(pdf));

    pdf_check_passes_ = true;
    Click("OKBB");
  });
  // Only the two Delete attempts called the check; the refused Append did not.
  EXPECT_EQ(pdf_checks_, 2);
  EXPECT_TRUE(dialog_.PdfChosen());
  // PDF output goes to the chosen printer with the print file's path attached.
  EXPECT_EQ(dialog_.Settings().output_choice, OutputChoice::kPrinter);
  EXPECT_EQ(dialog_.Settings().printer_name, "Office Printer");
  EXPECT_EQ(dialog_.Settings().full_file_name, pdf);
  // The PDF writer makes the file.
  EXPECT_FALSE(Env::Default()->FileExists(pdf));
}

TEST_F(PrntDefTest, DriveThatIsNotReadyIsNotTaken) {
  SetReport({.output = "Y", .folder = Reports().c_str(), .file_name = "AUDIT.TXT"});
  Run([&] {
    auto* drives = Find<QComboBox>("DriveComboBox1");
    EXPECT_EQ(drives->currentText(), "/");
    boxes_.Expect(MessageKind::kError, "Drive /offline is not ready.");
    // Down selects the drive that is not ready. After the error, the box goes back to "/" and the
    // folder list is unchanged.
    QTest::keyClick(drives, Qt::Key_Down);
    EXPECT_EQ(drives->currentText(), "/");
    EXPECT_EQ(Folders()->Folder(), Reports());
    Click("CancelBB");
  });
}

TEST_F(PrntDefTest, MouseWheelChangesNothing) {
  Run([&] {
    const int printer = PrinterBox()->currentIndex();
    const QPointF at(5, 5);
    // A delta of -120 is one downward notch of a standard mouse wheel. The index is compared after
    // sending it, to show that the printer box ignores wheel events.
    QWheelEvent wheel(at, PrinterBox()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(PrinterBox(), &wheel);
    EXPECT_EQ(PrinterBox()->currentIndex(), printer);
    Click("CancelBB");
  });
}

}  // namespace
}  // namespace cw
