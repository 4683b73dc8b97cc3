/*
 * Tests the print-file decisions: PreparePrintFile handles a file name that was just confirmed,
 * and ResolveExistingFile carries out the user's choice when that name already exists; each
 * returns a PrintFileOutcome. The fixture writes an old report at kExisting before each test and
 * routes the code under test through FaultInjectingEnv over InMemoryEnv, so a full disk can be
 * simulated. It reads results from the in-memory files directly. Each box a call should raise is
 * registered with ScriptedMessageBox before the call.
 */
#include <gtest/gtest.h>

#include "printing/ExistingPrintFile.h"
#include "tests/support/FaultInjectingEnv.h"
#include "tests/support/InMemoryEnv.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::FaultInjectingEnv;
using testing::InMemoryEnv;
using testing::ScriptedMessageBox;

constexpr char kFolder[] = "/srv/reports";
constexpr char kExisting[] = "/srv/reports/AUDIT.TXT";
constexpr char kOldReport[] = "an earlier report\r\n";

class ExistingPrintFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(memory_.WriteFile(kExisting, kOldReport).ok()); }

  std::string Contents(const std::string& path) {
    std::string contents;
    EXPECT_TRUE(memory_.ReadFile(path, &contents).ok()) << path;
    return contents;
  }

  InMemoryEnv memory_;
  // Wraps memory_, so the checks that read memory_ directly are unaffected by injected faults.
  FaultInjectingEnv env_{&memory_};
  ScriptedMessageBox boxes_;
};

TEST_F(ExistingPrintFileTest, ConfirmedFileIsCreatedEmptyUnlessItExistsOrIsPdf) {
  // An existing name is reported and left untouched, PDF or not.
  EXPECT_EQ(PreparePrintFile(env_, kExisting, false), PrintFileOutcome::kFileExists);
  EXPECT_EQ(Contents(kExisting), kOldReport);
  EXPECT_EQ(PreparePrintFile(env_, kExisting, true), PrintFileOutcome::kFileExists);

  EXPECT_EQ(PreparePrintFile(env_, "/srv/reports/NEW.TXT", false), PrintFileOutcome::kUseFile);
  EXPECT_EQ(Contents("/srv/reports/NEW.TXT"), "");

  // A new text file is created empty at once, but a new PDF file is not created here.
  EXPECT_EQ(PreparePrintFile(env_, "/srv/reports/NEW.PDF", true), PrintFileOutcome::kUseFile);
  EXPECT_FALSE(memory_.FileExists("/srv/reports/NEW.PDF"));
}

TEST_F(ExistingPrintFileTest, FileThatCannotBeCreatedKeepsTheDialogOpen) {
  env_.SetDiskFull(true);
  // Registered before the call, since the box is raised during it.
  boxes_.Expect(MessageKind::kError, "Unable to create the file /srv/reports/NEW.TXT.");
  EXPECT_EQ(PreparePrintFile(env_, "/srv/reports/NEW.TXT", false), PrintFileOutcome::kStay);
}

struct ChoiceCase {
  ExistingFileChoice choice;
  bool pdf;
  PrintFileOutcome expected;
  std::optional<std::string> message;   // an information box
  std::optional<std::string> contents;  // of the existing file afterwards; absent: removed
};

TEST_F(ExistingPrintFileTest, EachChoiceForTheSameNameLeadsOn) {
  const std::string kept = kOldReport;
  // Delete empties a text file but removes a PDF one. Append keeps the file but is refused with a
  // box for PDF. Changing to the same name reports that it exists again. Printer and Exit leave
  // the file alone. Screen is refused with a box.
  const ChoiceCase cases[] = {
      {ExistingFileChoice::kDelete, false, PrintFileOutcome::kUseFile, std::nullopt, ""},
      {ExistingFileChoice::kDelete, true, PrintFileOutcome::kUseFile, std::nullopt, std::nullopt},
      {ExistingFileChoice::kAppend, false, PrintFileOutcome::kUseFile, std::nullopt, kept},
      {ExistingFileChoice::kAppend, true, PrintFileOutcome::kStay,
       "The 'Append' option is not available when creating a report in PDF format.", kept},
      {ExistingFileChoice::kChangeName, false, PrintFileOutcome::kFileExists, std::nullopt, kept},
      {ExistingFileChoice::kPrinter, false, PrintFileOutcome::kUsePrinter, std::nullopt, kept},
      {ExistingFileChoice::kScreen, false, PrintFileOutcome::kStay,
       "Unable to print this report to the screen.", kept},
      {ExistingFileChoice::kExit, false, PrintFileOutcome::kCancel, std::nullopt, kept},
  };
  for (const ChoiceCase& c : cases) {
    // The captions table is indexed by the enum's value, so its order must follow the enum's.
    SCOPED_TRACE(kExistingFileChoiceCaptions[static_cast<size_t>(c.choice)] +
                 std::string(c.pdf ? " (PDF)" : ""));
    // Rewritten in each case because the Delete cases empty or remove it.
    ASSERT_TRUE(memory_.WriteFile(kExisting, kOldReport).ok());
    if (c.message) boxes_.Expect(MessageKind::kInformation, *c.message);
    EXPECT_EQ(ResolveExistingFile(env_, c.choice, kFolder, "AUDIT.TXT", c.pdf), c.expected);
    if (c.contents) {
      EXPECT_EQ(Contents(kExisting), *c.contents);
    } else {
      EXPECT_FALSE(memory_.FileExists(kExisting));
    }
  }
}

TEST_F(ExistingPrintFileTest, ChangedNameIsCheckedThenPrepared) {
  // Surrounding blanks are trimmed: " AUDIT2.TXT " becomes /srv/reports/AUDIT2.TXT, created empty.
  EXPECT_EQ(
      ResolveExistingFile(env_, ExistingFileChoice::kChangeName, kFolder, " AUDIT2.TXT ", false),
      PrintFileOutcome::kUseFile);
  EXPECT_EQ(Contents("/srv/reports/AUDIT2.TXT"), "");

  // Blanks inside the name are refused; the expected text ends in a carriage return.
  boxes_.Expect(MessageKind::kError, "There must be no blanks in the print-file name.\r");
  EXPECT_EQ(ResolveExistingFile(env_, ExistingFileChoice::kChangeName, kFolder, "A B", false),
            PrintFileOutcome::kStay);

  // The full disk stays on for the rest of this test, so the next new name cannot be created.
  env_.SetDiskFull(true);
  boxes_.Expect(MessageKind::kError, "Unable to create the file /srv/reports/AUDIT3.TXT.");
  EXPECT_EQ(
      ResolveExistingFile(env_, ExistingFileChoice::kChangeName, kFolder, "AUDIT3.TXT", false),
      PrintFileOutcome::kStay);
}

TEST_F(ExistingPrintFileTest, FileThatCannotBeEmptiedKeepsTheDialogOpen) {
  env_.SetDiskFull(true);
  boxes_.Expect(MessageKind::kError,
                "Unable to delete and re-create the file " + std::string(kExisting));
  // Deleting an existing file means re-creating it, which the full disk prevents, so the dialog
  // stays.
  EXPECT_EQ(ResolveExistingFile(env_, ExistingFileChoice::kDelete, kFolder, "AUDIT.TXT", false),
            PrintFileOutcome::kStay);
}

}  // namespace
}  // namespace cw
