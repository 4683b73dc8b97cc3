/*
 * Tests how `PrintDefaultsStore` fills `WorkingPrintSettings` for the text report from the print
 * defaults table in the data folder. Each test first changes or deletes records of the standard
 * table with the shared record helpers, then loads through the fixture. When the table is missing,
 * unreadable or lacks a record, the store asks the user through a scripted message box. An answer
 * of No makes the load fail; Yes gives the defaults. A missing table is copied from the clone in
 * the program folder, and the tests check the order of calls made to the record-file service.
 */
#include <gtest/gtest.h>

#include "platform/FileNames.h"
#include "printing/PrintDefaultsStore.h"
#include "tests/printing/PrintDefaultsRecords.h"
#include "tests/records/ScriptedRecordFileService.h"
#include "tests/support/FaultInjectingEnv.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

using testing::FaultInjectingEnv;
using testing::ReportValues;
using testing::ScriptedMessageBox;
using testing::TestEnvironment;

// The first printer keeps its surrounding blanks: `Defaults` expects it as it stands, while the
// missing-printer-record test expects it trimmed.
const std::vector<std::string> kPrinters = {" Laser One ", "Laser Two"};
// 8 March 2026 at 9:05:07.
const NameMoment kMoment{{std::chrono::year(2026), std::chrono::March, std::chrono::day(8)},
                         std::chrono::hours(9) + std::chrono::minutes(5) + std::chrono::seconds(7)};
// Appended to each message that reports a failure the user cannot fix alone.
constexpr char kTrailer[] = "\r\rPlease call Norvane, Inc. for assistance.";

class PrintDefaultsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current formats are saved and replaced by default ones, so results do not depend on the
    // machine; `TearDown` puts them back.
    saved_formats_ = CurrentWorkstationFormats();
    SetWorkstationFormats(WorkstationFormats{});
  }
  void TearDown() override { SetWorkstationFormats(saved_formats_); }

  // The "01" here is what appears in the table's name, `Print01.LC`.
  PrintDefaultsPlace Place() const { return {env_.data_folder(), env_.program_folder(), "01"}; }
  std::string TablePath() const { return JoinPath(env_.data_folder(), "Print01.LC"); }

  void SetReport(const std::string& report, const ReportValues& values) {
    testing::SetReportRecord(env_.manager(), TablePath(), report, values);
  }
  void DeleteReport(const std::string& report) {
    testing::DeleteReportRecord(env_.manager(), TablePath(), report);
  }

  // `env` is the real file system unless a test passes a fault-injecting one, for example to fill
  // the disk while the table is copied.
  bool Load(WorkingPrintSettings* settings, Env& env = *Env::Default()) {
    LocalRecordFileService record_files(env);
    PrintDefaultsStore store(env_.manager(), env, record_files, Place());
    return store.Load(kTextReportNumber, kPrinters, kMoment, settings);
  }

  // The settings the user accepts when the table fails.
  static WorkingPrintSettings Defaults() {
    WorkingPrintSettings settings;
    settings.report_number = kTextReportNumber;
    settings.printer_name = " Laser One ";
    settings.output_code = 'N';
    settings.orientation_code = 'C';
    return settings;
  }

  TestEnvironment env_;
  ScriptedMessageBox boxes_;
  WorkstationFormats saved_formats_;
};

TEST_F(PrintDefaultsStoreTest, StandardTablePrintsReportOnItsPrinter) {
  WorkingPrintSettings settings;
  ASSERT_TRUE(Load(&settings));
  // `kTextReportNumber` is report 63, the record the tests change.
  EXPECT_EQ(settings.report_number, 63);
  EXPECT_EQ(settings.output_code, 'N');
  // The standard table names "Office Printer" in its printer record, report 78.
  EXPECT_EQ(settings.printer_name, "Office Printer");
  EXPECT_EQ(settings.full_file_name, "");
  EXPECT_FALSE(settings.file_only);
  // Loading never picks an output; the choice stays cancelled until the user makes one.
  EXPECT_EQ(settings.output_choice, OutputChoice::kCancelled);
}

TEST_F(PrintDefaultsStoreTest, PrinterNameComesFromThePrinterRecord) {
  // The folder field of record 63 is read as a folder, while the same field of record 78 gives the
  // printer name, with its leading blanks dropped.
  SetReport("63", {.folder = "Printer named in the report record"});
  SetReport("78", {.folder = "   Laser Two"});
  WorkingPrintSettings settings;
  ASSERT_TRUE(Load(&settings));
  EXPECT_EQ(settings.printer_name, "Laser Two");
  EXPECT_EQ(settings.folder, "Printer named in the report record");
}

struct RecordCase {
  ReportValues values;
  char orientation;
  char output;
  bool file_only;
  const char* folder;
  const char* name;
  const char* full_name;
};

TEST_F(PrintDefaultsStoreTest, ReportRecordGivesOutputOrientationAndPrintFile) {
  // In each case, the output value `R` alone sets `file_only`. The folder is kept as typed, yet a
  // trailing slash gives no double slash in the full name. From kMoment, `+` alone gives
  // `GL090507` (hour, minute and second), and `*TXT` gives `GL030826.TXT` (month, day and
  // two-digit year, then the typed extension).
  const RecordCase cases[] = {
      {{"C", "Y", "/srv/reports", "AUDIT.TXT"},
       'C',
       'Y',
       false,
       "/srv/reports",
       "AUDIT.TXT",
       "/srv/reports/AUDIT.TXT"},
      {{"R", "R", "/srv/reports/", "AUDIT.TXT"},
       'R',
       'R',
       true,
       "/srv/reports/",
       "AUDIT.TXT",
       "/srv/reports/AUDIT.TXT"},
      {{"D", "P", "/srv/reports", "*+"},
       'D',
       'P',
       false,
       "/srv/reports",
       "GL0308T0.905",
       "/srv/reports/GL0308T0.905"},
      {{"C", "Y", "/srv/reports", "*TXT"},
       'C',
       'Y',
       false,
       "/srv/reports",
       "GL030826.TXT",
       "/srv/reports/GL030826.TXT"},
      {{"C", "Y", "/srv/reports", "+"},
       'C',
       'Y',
       false,
       "/srv/reports",
       "GL090507",
       "/srv/reports/GL090507"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(std::string(c.values.output) + " " + c.values.folder + " " + c.values.file_name);
    // Every case sets all four fields of record 63, so nothing carries over from the case before.
    SetReport("63", c.values);
    WorkingPrintSettings settings;
    ASSERT_TRUE(Load(&settings));
    EXPECT_EQ(settings.orientation_code, c.orientation);
    EXPECT_EQ(settings.output_code, c.output);
    EXPECT_EQ(settings.file_only, c.file_only);
    EXPECT_EQ(settings.folder, c.folder);
    EXPECT_EQ(settings.file_name, c.name);
    EXPECT_EQ(settings.full_file_name, c.full_name);
    // The printer stays the one from record 78 whatever record 63 holds.
    EXPECT_EQ(settings.printer_name, "Office Printer");
  }
}

TEST_F(PrintDefaultsStoreTest, MissingTableIsCreatedFromTheCloneWhenDefaultsAreAccepted) {
  ASSERT_TRUE(Env::Default()->RemoveFile(TablePath()).ok());
  const std::string question =
      "The PRINT01.LC file is missing.\rDo you want to use the default settings?";
  WorkingPrintSettings settings;
  // Answering No fails the load and leaves the table uncreated.
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kNo);
  EXPECT_FALSE(Load(&settings));
  EXPECT_FALSE(Env::Default()->FileExists(TablePath()));

  // Answering Yes gives the defaults for this load, even though the copied table holds other
  // values.
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kYes);
  ASSERT_TRUE(Load(&settings));
  EXPECT_EQ(settings, Defaults());
  // The copy is the clone's standard table: the next load reads it.
  ASSERT_TRUE(Load(&settings));
  EXPECT_EQ(settings.printer_name, "Office Printer");
}

TEST_F(PrintDefaultsStoreTest, TableThatCannotBeCreatedStillGivesTheDefaults) {
  ASSERT_TRUE(Env::Default()->RemoveFile(TablePath()).ok());
  const std::string question =
      "The PRINT01.LC file is missing.\rDo you want to use the default settings?";
  const std::string cannot_create =
      "The " + JoinPath(env_.data_folder(), "Print01.lc") + " file cannot be created at this time.";

  // With the disk full the copy fails, the user is told, and the load still succeeds with the
  // defaults.
  FaultInjectingEnv full_disk(Env::Default());
  full_disk.SetDiskFull(true);
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kYes);
  boxes_.Expect(MessageKind::kPlain, cannot_create + kTrailer);
  WorkingPrintSettings settings;
  ASSERT_TRUE(Load(&settings, full_disk));
  EXPECT_EQ(settings, Defaults());

  const std::string clone = ResolveFileName(*Env::Default(), env_.program_folder(), "Print.clo");
  // Once the clone is gone, one message reports both the missing clone and the table that cannot
  // be made, and no table file appears.
  ASSERT_TRUE(Env::Default()->RemoveFile(clone).ok());
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kYes);
  boxes_.Expect(MessageKind::kPlain, "The file " + JoinPath(env_.program_folder(), "Print.clo") +
                                         " is missing!" + cannot_create + kTrailer);
  ASSERT_TRUE(Load(&settings));
  EXPECT_EQ(settings, Defaults());
  EXPECT_FALSE(Env::Default()->FileExists(TablePath()));
}

// The table and its clone are looked for and copied through the record-file
// service alone: the table the office has on disk is not seen when the service
// says it is missing.
TEST_F(PrintDefaultsStoreTest, TheTableIsMadeThroughTheRecordFileService) {
  const std::string table = TablePath();
  const std::string clone = JoinPath(env_.program_folder(), "Print.clo");
  const std::string question =
      "The PRINT01.LC file is missing.\rDo you want to use the default settings?";
  const std::string cannot_create =
      "The " + JoinPath(env_.data_folder(), "Print01.lc") + " file cannot be created at this time.";
  const std::string copy_call = "CopyEmptyClone " + clone + " -> " + table;
  struct Case {
    const char* what;
    bool clone_there;
    Status copy_answer;
    std::vector<std::string> calls;
    std::string message;  // shown after the question; empty for none
  };
  // A copy that finds the table already made is treated like a successful copy and shows no
  // message. A failed copy shows the cannot-create message. A missing clone means no copy is
  // tried.
  const Case cases[] = {
      {"copied", true, Status::Ok(), {"Exists " + table, "Exists " + clone, copy_call}, ""},
      {"made meanwhile by another workstation",
       true,
       Status::AlreadyExists(table),
       {"Exists " + table, "Exists " + clone, copy_call},
       ""},
      {"copy failed",
       true,
       Status::IOError("No space left on device"),
       {"Exists " + table, "Exists " + clone, copy_call},
       cannot_create + kTrailer},
      {"clone missing",
       false,
       Status::Ok(),
       {"Exists " + table, "Exists " + clone},
       "The file " + clone + " is missing!" + cannot_create + kTrailer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScriptedRecordFileService record_files;
    if (c.clone_there) record_files.existing.insert(clone);
    record_files.copy_answer = c.copy_answer;
    boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo,
                  MessageAnswer::kYes);
    if (!c.message.empty()) boxes_.Expect(MessageKind::kPlain, c.message);
    PrintDefaultsStore store(env_.manager(), *Env::Default(), record_files, Place());
    WorkingPrintSettings settings;
    ASSERT_TRUE(store.Load(kTextReportNumber, kPrinters, kMoment, &settings));
    EXPECT_EQ(settings, Defaults());
    // The table is always looked for first, then the clone, and only then is the copy made.
    EXPECT_EQ(c.calls, record_files.calls);
  }
}

TEST_F(PrintDefaultsStoreTest, UnreadableTableOffersTheDefaults) {
  // A file that is not a record file makes the store offer the defaults, with a question naming
  // the full path.
  ASSERT_TRUE(Env::Default()->WriteFile(TablePath(), "not a record file").ok());
  const std::string question = "The " + JoinPath(env_.data_folder(), "PRINT01.LC") +
                               " file cannot be opened.\rDo you want to use the default settings?";
  WorkingPrintSettings settings;
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kNo);
  EXPECT_FALSE(Load(&settings));
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kYes);
  ASSERT_TRUE(Load(&settings));
  EXPECT_EQ(settings, Defaults());
}

TEST_F(PrintDefaultsStoreTest, MissingReportRecordOffersTheDefaults) {
  // The record is given values before it is deleted, so a failed lookup cannot be put down to an
  // empty record.
  SetReport("63", {"R", "Y", "/srv/reports", "AUDIT.TXT"});
  DeleteReport("63");
  const std::string question =
      "The PRINT01.LC  file is damaged or incomplete - can't find report number 63.\r"
      "Do you want to use the default settings for printing?";
  WorkingPrintSettings settings;
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kNo);
  EXPECT_FALSE(Load(&settings));
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kYes);
  ASSERT_TRUE(Load(&settings));
  EXPECT_EQ(settings, Defaults());
}

// Without record 78 the user is offered the first printer in the list, trimmed, while the report
// record's file, folder and orientation are still used.
TEST_F(PrintDefaultsStoreTest, MissingPrinterRecordOffersTheFirstPrinter) {
  SetReport("63", {"R", "Y", "/srv/reports", "AUDIT.TXT"});
  DeleteReport("78");
  const std::string question =
      "The PRINT01.LC  file is damaged or incomplete - can't find default printer name.\r"
      "Do you want to use the Laser One printer?";
  WorkingPrintSettings settings;
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kNo);
  EXPECT_FALSE(Load(&settings));
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kYes);
  ASSERT_TRUE(Load(&settings));
  EXPECT_EQ(settings.printer_name, "Laser One");
  EXPECT_EQ(settings.full_file_name, "/srv/reports/AUDIT.TXT");
  EXPECT_EQ(settings.orientation_code, 'R');
}

}  // namespace
}  // namespace cw
