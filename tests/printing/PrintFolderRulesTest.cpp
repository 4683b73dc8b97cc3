/*
 * Checks the rules for where print files may go. One test refuses the program folder and any data
 * folder named in the registry. Others read the list of data folders from a registry file, pick
 * the folder a print dialog starts in, and prepare a folder and file name loaded from saved
 * settings. That last step may ask to create a missing folder or fall back to the data folder.
 * Each failure is shown through a scripted message box.
 */
#include <gtest/gtest.h>

#include "printing/PrintFolderRules.h"
#include "tests/support/FaultInjectingEnv.h"
#include "tests/support/InMemoryEnv.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::FaultInjectingEnv;
using testing::InMemoryEnv;
using testing::ScriptedMessageBox;

constexpr char kTrailer[] = "\r\rPlease call Norvane, Inc. for assistance.";
// The registry is read from this file in an in-memory file system.
constexpr char kRegistryPath[] = "/machine/registry.reg";

// The program folder is named in the message as it was passed in.
std::string Refusal(const std::string& program_folder) {
  return "Please do NOT use the Casewright Program directory\r    " + program_folder +
         "\r\ror ANY Casewright Data directory for reports.\r\rPlease choose another path.";
}

struct FolderCase {
  const char* folder;
  bool allowed;
};

TEST(PrintFolderRulesTest, ProgramAndDataFoldersAreRefusedInAnyCase) {
  const std::string program = "/opt/Casewright";
  const std::vector<std::string> data = {"/srv/cw/data", " /srv/cw/Other "};
  // Folders are compared ignoring case, surrounding blanks and a trailing slash, on both sides. A
  // folder under a data folder is allowed; only the exact folders are refused, each with one
  // information box.
  const FolderCase cases[] = {
      {"/srv/cw/reports", true},   {"/srv/cw/data/reports", true}, {"/opt", true},
      {"/opt/Casewright", false},  {"/OPT/CASEWRIGHT", false},     {" /opt/casewright ", false},
      {"/opt/Casewright/", false}, {"/srv/cw/DATA", false},        {"/srv/cw/other", false},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.folder);
    ScriptedMessageBox boxes;
    if (!c.allowed) boxes.Expect(MessageKind::kInformation, Refusal(program));
    EXPECT_EQ(CheckPrintFolder(c.folder, program, data), c.allowed);
  }
}

class DataFolderListTest : public ::testing::Test {
 protected:
  void WriteRegistry(const std::string& text) {
    ASSERT_TRUE(env_.WriteFile(kRegistryPath, text).ok());
  }

  InMemoryEnv env_;
  // The registry reads its keys from `kRegistryPath` in `env_`, so each test controls them by
  // rewriting that file.
  Registry registry_{&env_, kRegistryPath};
  ScriptedMessageBox boxes_;
};

// A folder `H_n` is read only for a number that has a `D_n` entry, and results come in the order
// of those numbers. `X_3` and `H_3` are skipped, since no `D_3` exists.
TEST_F(DataFolderListTest, DataEntriesNameTheirFoldersInSortedOrder) {
  WriteRegistry(
      "REGEDIT4\n\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host\\H_Data]\n"
      "\"H_2\"=\"/srv/second\"\n"
      "\"D_2\"=\"Second office\"\n"
      "\"H_1\"=\"/srv/first\"\n"
      "\"D_1\"=\"First office\"\n"
      "\"X_3\"=\"not a data entry\"\n"
      "\"H_3\"=\"/srv/third, named by no entry\"\n");
  EXPECT_EQ(ReadDataFolderList(registry_), (std::vector<std::string>{"/srv/first", "/srv/second"}));
}

TEST_F(DataFolderListTest, FailuresAreReportedAndTheFoldersReadAreKept) {
  WriteRegistry(
      "REGEDIT4\n\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host\\H_Data]\n"
      "\"D_1\"=\"First office\"\n"
      "\"D_2\"=\"Second office\"\n"
      "\"H_2\"=dword:00000001\n"
      "\"D_3\"=\"Third office\"\n"
      "\"H_3\"=\"/srv/third\"\n");
  // `H_1` is missing and `H_2` is not a string; each gives its own box, in number order, and `H_3`
  // is still read.
  boxes_.Expect(
      MessageKind::kInformation,
      std::string("Unable to read the 'H_1' value from the registry at this time.") + kTrailer);
  boxes_.Expect(
      MessageKind::kInformation,
      std::string("Unable to read the 'H_2' value from the registry at this time.") + kTrailer);
  EXPECT_EQ(ReadDataFolderList(registry_), std::vector<std::string>{"/srv/third"});
}

TEST_F(DataFolderListTest, MissingKeyOrUnreadableRegistryGivesNoFolders) {
  // The parent key exists but not the `H_Data` key under it, which is reported with the key's
  // path.
  WriteRegistry("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host]\n");
  boxes_.Expect(MessageKind::kInformation,
                std::string("Unable to open registry key  "
                            "\\Software\\Norvane\\Casewright\\Host\\H_Data   at this time.") +
                    kTrailer);
  EXPECT_TRUE(ReadDataFolderList(registry_).empty());

  // A file that does not parse as a registry is reported as the registry itself being unreadable.
  WriteRegistry("this is no registry file\n");
  boxes_.Expect(MessageKind::kInformation,
                std::string("Unable to open the registry at this time.") + kTrailer);
  EXPECT_TRUE(ReadDataFolderList(registry_).empty());
}

struct StartCase {
  const char* loaded;
  const char* remembered;
  const char* data_folder;
  const char* expected;
};

TEST(PrintFolderRulesTest, StartingFolderFallsBackToRememberedThenDriveRoot) {
  // The loaded folder is used unless blank; then the remembered one unless blank; then the root of
  // the data folder's drive, `/` for `/srv/data` and `C:/` for `C:/CW/DATA`.
  const StartCase cases[] = {
      {"/srv/reports", "/home/reports", "/srv/data", "/srv/reports"},
      {"", "/home/reports", "/srv/data", "/home/reports"},
      {"  ", "/home/reports", "/srv/data", "/home/reports"},
      {"", " ", "/srv/data", "/"},
      {"", "", "C:/CW/DATA", "C:/"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(std::string(c.loaded) + "|" + c.remembered + "|" + c.data_folder);
    EXPECT_EQ(StartingPrintFolder(c.loaded, c.remembered, c.data_folder), c.expected);
  }
}

class LoadedPrintFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(memory_.CreateDirectories("/srv/data").ok());
    ASSERT_TRUE(memory_.CreateDirectories("/srv/reports").ok());
  }
  static std::string CreateQuestion(const std::string& folder) {
    return "The directory listed in the Report Setup screen does not exist.\r" + folder +
           "\r\rDo you want to create it?";
  }

  InMemoryEnv memory_;
  // The faulty file system wraps the in-memory one, so a test can fill the disk while the
  // in-memory one still shows what was made.
  FaultInjectingEnv env_{&memory_};
  ScriptedMessageBox boxes_;
};

TEST_F(LoadedPrintFileTest, ExistingFolderAndValidNameAreKept) {
  // A PDF extension is kept only when the last argument says the output is PDF.
  EXPECT_EQ(PrepareLoadedPrintFile(env_, "/srv/reports", "AUDIT.TXT", "/srv/data", false),
            (PrintFileStart{"/srv/reports", "AUDIT.TXT"}));
  EXPECT_EQ(PrepareLoadedPrintFile(env_, "/srv/reports", "AUDIT.PDF", "/srv/data", true),
            (PrintFileStart{"/srv/reports", "AUDIT.PDF"}));
}

TEST_F(LoadedPrintFileTest, MissingFolderIsCreatedOrReplacedByTheDataFolder) {
  // Yes creates the missing folder and keeps it. No falls back to the data folder and creates
  // nothing.
  boxes_.Expect(MessageKind::kConfirmation, CreateQuestion("/srv/new"), MessageButtons::kYesNo,
                MessageAnswer::kYes);
  EXPECT_EQ(PrepareLoadedPrintFile(env_, "/srv/new", "AUDIT.TXT", "/srv/data", false),
            (PrintFileStart{"/srv/new", "AUDIT.TXT"}));
  EXPECT_TRUE(memory_.DirectoryExists("/srv/new"));

  boxes_.Expect(MessageKind::kConfirmation, CreateQuestion("/srv/other"), MessageButtons::kYesNo,
                MessageAnswer::kNo);
  EXPECT_EQ(PrepareLoadedPrintFile(env_, "/srv/other", "AUDIT.TXT", "/srv/data", false),
            (PrintFileStart{"/srv/data", "AUDIT.TXT"}));
  EXPECT_FALSE(memory_.DirectoryExists("/srv/other"));

  // When creation fails, an error box is shown after the question and the data folder is used.
  env_.SetDiskFull(true);
  boxes_.Expect(MessageKind::kConfirmation, CreateQuestion("/srv/full"), MessageButtons::kYesNo,
                MessageAnswer::kYes);
  boxes_.Expect(MessageKind::kError, std::string("Unable to create the directory.") + kTrailer);
  EXPECT_EQ(PrepareLoadedPrintFile(env_, "/srv/full", "AUDIT.TXT", "/srv/data", false),
            (PrintFileStart{"/srv/data", "AUDIT.TXT"}));
}

TEST_F(LoadedPrintFileTest, InvalidLoadedNameIsReportedAndDropped) {
  // An invalid name is shown with the same text as `CheckConfirmedFileName` gives and is replaced
  // by an empty name, while the folder is kept.
  boxes_.Expect(MessageKind::kError,
                "The print-to-file name,  A=B,  is not valid.\rFile names must not contain the "
                "characters  / \\ : * ? \" < > |");
  EXPECT_EQ(PrepareLoadedPrintFile(env_, "/srv/reports", "A=B", "/srv/data", false),
            (PrintFileStart{"/srv/reports", ""}));

  boxes_.Expect(MessageKind::kError,
                "You may not use the file extension PDF when writing a report to a data or text "
                "file.");
  EXPECT_EQ(PrepareLoadedPrintFile(env_, "/srv/reports", "AUDIT.PDF", "/srv/data", false),
            (PrintFileStart{"/srv/reports", ""}));
}

}  // namespace
}  // namespace cw
