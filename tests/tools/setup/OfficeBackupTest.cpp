// Backups of a working office and their restores: the same records come back,
// every refusal leaves nothing behind, and a backup taken while another
// process moves value between two record files always holds the whole total.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "records/LoadedRecordManager.h"
#include "tests/records/engine/RecordManagerTestAccounts.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/setup/SetupTesting.h"
#include "tools/setup/BackupManifest.h"
#include "tools/setup/DataFileSet.h"
#include "tools/setup/DemoData.h"
#include "tools/setup/Interruption.h"
#include "tools/setup/OfficeBackup.h"
#include "tools/setup/RecordFileSnapshot.h"
#include "tools/setup/SetupCommand.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

namespace fs = std::filesystem;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Opens a temporary stream that truncates the file and closes at the end of the statement, so the
// bytes are on disk before the next line reads them.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every file under `folder`, by its path inside it, with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
  // Keys are paths relative to the folder in generic form, with '/' separators, so maps built from
  // two different folders compare equal when they hold the same files. The map's ordering makes
  // that comparison independent of the walk order. Only regular files are listed, so an empty
  // folder adds nothing.
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(folder).generic_string()] =
          Contents(entry.path().string());
  }
  return files;
}

void FlipByte(const std::string& path, std::size_t offset) {
  std::string bytes = Contents(path);
  // Toggles bit 0x20 of one byte and keeps the file length. The offset must lie inside the file,
  // because operator[] does no bounds check. With the length unchanged, only the content check can
  // catch the change.
  bytes[offset] = static_cast<char>(bytes[offset] ^ 0x20);
  Write(path, bytes);
}

// Joins the gtest fixture with SetupCommandRunner, which supplies Run, out_, err_, binding_ and
// MakeOffice as used below. The using declaration picks the runner's Run over the one in
// ::testing::Test.
class OfficeBackupTest : public ::testing::Test, public testing::SetupCommandRunner {
 protected:
  // ::testing::Test has a Run of its own.
  using testing::SetupCommandRunner::Run;

  // A small demo office; answers its data folder.
  std::string Office() { return MakeOffice(folder_.File("office")) + "/data"; }

  // Each test gets its own folder, and every path below is built with File so that nothing lands
  // outside it.
  cw::testing::TempFolder folder_;
};

TEST_F(OfficeBackupTest, ARestoredBackupHoldsTheSameRecordsAndFiles) {
  const std::string data = Office();
  const std::string backup = folder_.File("backup");
  const std::string restored = folder_.File("restored/data");
  ASSERT_EQ(kExitOk, Run({"backup", data, backup})) << err_.str();
  EXPECT_NE(std::string::npos, out_.str().find("Verified: every file read back")) << out_.str();
  // The target's parent folder "restored" does not exist yet, so restore must create the missing
  // levels itself.
  ASSERT_EQ(kExitOk, Run({"restore", backup, restored})) << err_.str();
  EXPECT_NE(std::string::npos, out_.str().find("Verified: every file read back")) << out_.str();

  // The restore must match the data folder byte for byte. The backup must match the data folder
  // plus exactly one extra file, the manifest.
  std::map<std::string, std::string> expected = Files(data);
  EXPECT_EQ(expected, Files(restored));
  expected[kBackupManifestName] = Contents(backup + "/" + kBackupManifestName);
  EXPECT_EQ(expected, Files(backup));

  // Kept alive across every ReadRecords call in the loop below.
  cw::testing::ScriptedMessageBox no_box;
  for (const RecordFileDefinition& file : DataFolderFiles("01")) {
    // Files whose folder is kCaseManager lie in the case-manager subfolder. The others lie at the
    // top of the data folder.
    const std::string relative =
        (file.folder == FileFolder::kCaseManager ? std::string(files::kCaseManagerFolder) + "/"
                                                 : std::string()) +
        file.name;
    const std::vector<std::string> records = testing::ReadRecords(binding_, data + "/" + relative);
    EXPECT_EQ(records, testing::ReadRecords(binding_, restored + "/" + relative)) << relative;
    // Without at least one client record, two empty lists would compare equal and prove nothing.
    if (file.name == files::kClients) {
      EXPECT_FALSE(records.empty());
    }
  }
}

TEST_F(OfficeBackupTest, RefusalsNameTheirReasonAndLeaveTheTargetAsItWas) {
  const std::string data = Office();
  const std::string backup = folder_.File("backup");
  ASSERT_EQ(kExitOk, Run({"backup", data, backup})) << err_.str();
  const std::string busy = folder_.File("busy");
  fs::create_directories(busy);
  Write(busy + "/keep.txt", "kept");

  // Each of the four copies below breaks a good backup in one way: a changed byte, a deleted file,
  // a manifest entry whose kind is swapped, and a manifest name that climbs out of the target.
  const std::string damaged = folder_.File("damaged");
  fs::copy(backup, damaged, fs::copy_options::recursive);
  FlipByte(damaged + "/" + files::kClients, 5000);
  const std::string cut = folder_.File("cut");
  fs::copy(backup, cut, fs::copy_options::recursive);
  fs::remove(cut + "/cmdata/MASTER.DSC");
  const std::string edited = folder_.File("edited");
  fs::copy(backup, edited, fs::copy_options::recursive);
  std::string manifest = Contents(edited + "/" + kBackupManifestName);
  // "record " and "text   " are both 7 characters, so the manifest keeps its length and only the
  // entry's kind changes.
  manifest.replace(manifest.find("record "), 7, "text   ");
  Write(edited + "/" + kBackupManifestName, manifest);
  const std::string escaping = folder_.File("escaping");
  fs::copy(backup, escaping, fs::copy_options::recursive);
  manifest = Contents(escaping + "/" + kBackupManifestName);
  manifest.replace(manifest.find(" CaseSave.LF"), 12, " ../x.LF");
  Write(escaping + "/" + kBackupManifestName, manifest);

  const std::string target = folder_.File("new/target");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each case pairs one command with the text its error output must contain. The first five are
  // backup refusals, the next six are restore refusals, and the last one drops an argument.
  const Case cases[] = {
      {{"backup", data, busy}, busy + " is not empty"},
      {{"backup", data, busy + "/keep.txt"}, "exists and is not a folder"},
      {{"backup", folder_.File("nowhere"), target}, "does not exist or is not a folder"},
      {{"backup", data, data + "/inside"}, "lies inside the data folder"},
      {{"backup", backup, target}, "it is a backup, not a data folder"},
      {{"restore", backup, busy}, busy + " is not empty"},
      {{"restore", data, target}, data + " is not a Casewright backup"},
      {{"restore", damaged, target},
       damaged + " is damaged: yclient.lf does not match the size and SHA-256"},
      {{"restore", cut, target}, cut + " is damaged: cmdata/MASTER.DSC is missing"},
      {{"restore", edited, target}, "its manifest casewright-backup.txt is damaged"},
      {{"restore", escaping, target}, "its manifest casewright-backup.txt is damaged"},
      {{"backup", data}, "An argument is missing."},
  };
  // After every refusal the checks below must hold: the "new" parent was never made, no folder was
  // made inside the data folder, no escaped file exists, and busy still holds only keep.txt.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_NE(kExitOk, Run(c.args));
    EXPECT_NE(std::string::npos, err_.str().find(c.message)) << err_.str();
    EXPECT_FALSE(fs::exists(folder_.File("new")));
    EXPECT_FALSE(fs::exists(data + "/inside"));
    EXPECT_FALSE(fs::exists(folder_.File("x.LF")));
    EXPECT_EQ((std::map<std::string, std::string>{{"keep.txt", "kept"}}), Files(busy));
  }
}

// A file that carries the record manager's header but that SQLite cannot read
// fails the backup once the output folder is made.
TEST_F(OfficeBackupTest, AFailedBackupRemovesEverythingItMade) {
  const std::string data = Office();
  // Keeps the first 100 bytes of a real record file, the length that IsRecordFileHeader is given
  // elsewhere, and pads the rest with 0x7f. The file is taken for a record file by its header, but
  // SQLite cannot open it.
  std::string fake = Contents(data + "/" + files::kClients).substr(0, 100);
  fake.resize(4096, '\x7f');
  Write(data + "/" + files::kCaseManagerFolder + "/zzbroken.lf", fake);
  const std::string empty = folder_.File("empty");
  fs::create_directories(empty);

  // The first target has two missing parent levels, and all of them must be gone afterwards. The
  // second is an existing empty folder, which must stay but be emptied again.
  for (const std::string& out : {folder_.File("made/deeper/out"), empty}) {
    EXPECT_EQ(kExitFailure, Run({"backup", data, out}));
    EXPECT_NE(std::string::npos, err_.str().find("zzbroken.lf")) << err_.str();
  }
  EXPECT_FALSE(fs::exists(folder_.File("made")));
  EXPECT_TRUE(fs::is_empty(empty));
}

TEST_F(OfficeBackupTest, BackupAndRestoreStoppedByASignalLeaveNothing) {
  const std::string data = Office();
  ASSERT_EQ(kExitOk, Run({"backup", data, folder_.File("backup")})) << err_.str();
  struct Case {
    const char* name;
    std::function<CopyReport(const std::string& out)> run;
  };
  const Case cases[] = {
      {"backup", [&](const std::string& out) { return BackUpOffice(data, out); }},
      {"restore",
       [&](const std::string& out) { return RestoreOffice(folder_.File("backup"), out); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = folder_.File(std::string("stopped-") + c.name) + "/folder";
    // The guard is created before raise, since SIGINT's default action would end the test process.
    // The raised signal is then pending for the call, which must throw Interrupted.
    InterruptionGuard guard;
    std::raise(SIGINT);
    EXPECT_THROW(c.run(out), Interrupted);
    // The "stopped-" folder did not exist before the call, so both it and the folder inside it,
    // which the call created, must have been removed.
    EXPECT_FALSE(fs::exists(folder_.File(std::string("stopped-") + c.name)));
  }
}

// Record files are told by their header, wherever they lie; journals stay out.
TEST_F(OfficeBackupTest, RecordFilesAreFoundByTheirHeaderAndJournalsAreLeftOut) {
  const std::string data = Office();
  const std::string added = data + "/later/added.lf";
  fs::create_directories(data + "/later");
  {
    cw::testing::RecordHandle file;
    ASSERT_EQ(RM_STATUS_OK, file.Create(added, cw::testing::PeopleLayout()));
  }
  // Builds a genuine SQLite database that lacks the record manager's header. The backup must copy
  // it as a text file, not as a record file.
  sqlite3* foreign = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(folder_.File("foreign.db").c_str(), &foreign));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(foreign, "CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr,
                                    nullptr, nullptr));
  sqlite3_close(foreign);
  fs::copy_file(folder_.File("foreign.db"), data + "/foreign.db");
  Write(data + "/ycase.lf-journal", "");
  // Counts every defined file plus the one added under later/. foreign.db is not counted, and
  // neither is the journal.
  const std::size_t record_files = DataFolderFiles("01").size() + 1;

  const std::string backup = folder_.File("backup");
  ASSERT_EQ(kExitOk, Run({"backup", data, backup})) << err_.str();
  EXPECT_NE(std::string::npos, out_.str().find(std::to_string(record_files) + " record files"))
      << out_.str();
  EXPECT_NE(std::string::npos, out_.str().find("Note: ycase.lf-journal is a journal"))
      << out_.str();
  EXPECT_FALSE(fs::exists(backup + "/ycase.lf-journal"));
  EXPECT_EQ(Contents(added), Contents(backup + "/later/added.lf"));
  const std::string manifest = Contents(backup + "/" + kBackupManifestName);
  // Finds the manifest line that ends in " <relative>\n" and returns the first word on that line.
  // For a line starting "record " and ending " later/added.lf", it gives "record". On the
  // manifest's first line, rfind finds no newline, and npos + 1 wraps to 0, the start of the text.
  // A name with no line gives "missing".
  const auto kind_of = [&](const std::string& relative) {
    const std::size_t end = manifest.find(" " + relative + "\n");
    if (end == std::string::npos) return std::string("missing");
    const std::size_t start = manifest.rfind('\n', end) + 1;
    return manifest.substr(start, manifest.find(' ', start) - start);
  };
  EXPECT_EQ("record", kind_of("later/added.lf")) << manifest;
  EXPECT_EQ("record", kind_of("cmdata/MASTER.DSC")) << manifest;
  EXPECT_EQ("text", kind_of("foreign.db")) << manifest;
  EXPECT_EQ("missing", kind_of("ycase.lf-journal")) << manifest;
}

// A writer killed after its transaction spilled into the file leaves it
// changed, with the journal that undoes the change beside it.
TEST_F(OfficeBackupTest, AJournalAKilledWriterLeftIsRolledBackBeforeTheCopy) {
  const std::string data = folder_.File("data");
  fs::create_directories(data);
  const std::string path = data + "/accounts.lf";
  ASSERT_EQ(RM_STATUS_OK, cw::testing::CreateAccounts(path));
  const std::string committed = Contents(path);

  // A child process does the write, so its exit can leave a hot journal behind without affecting
  // this process's own connections.
  const pid_t writer = ::fork();
  ASSERT_NE(-1, writer);
  if (writer == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA cache_size=1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL "
                 "SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO records SELECT i, 0, "
                 "randomblob(200), randomblob(4), randomblob(8), 0 FROM n;",
                 nullptr, nullptr, nullptr);
    ::_exit(0);  // killed before its commit: no rollback, no unlock but the system's
  }
  int status = 0;
  ASSERT_EQ(writer, ::waitpid(writer, &status, 0));
  // Both preconditions must hold, or the test would not exercise a rollback: the journal exists,
  // and the file differs from its committed bytes.
  ASSERT_TRUE(fs::exists(path + "-journal"));
  ASSERT_NE(committed, Contents(path)) << "the writer never spilled into the file";

  // The backup must first roll the file back with its journal. Both the copy and the original must
  // then equal the committed bytes, and the journal must not be copied but only reported in a
  // single note.
  const CopyReport report = BackUpOffice(data, folder_.File("backup"));
  EXPECT_EQ(1u, report.record_files);
  EXPECT_EQ(committed, Contents(folder_.File("backup/accounts.lf")));
  EXPECT_EQ(committed, Contents(path));
  EXPECT_FALSE(fs::exists(folder_.File("backup/accounts.lf-journal")));
  ASSERT_EQ(1u, report.notes.size());
  EXPECT_NE(std::string::npos, report.notes[0].find("accounts.lf-journal is a journal"));
}

TEST_F(OfficeBackupTest, ASnapshotWaitsOutACommitAndGivesUpAfterItsAttempts) {
  const std::string path = folder_.File("accounts.lf");
  ASSERT_EQ(RM_STATUS_OK, cw::testing::CreateAccounts(path));
  sqlite3* writer = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &writer));
  // An exclusive transaction keeps the file locked for the whole first attempt at a snapshot.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr));
  // Three attempts, with both durations set to one millisecond, keep the expected failure quick.
  const SnapshotRetry quick{3, std::chrono::milliseconds(1), std::chrono::milliseconds(1)};
  // The constructor itself has to give up and throw. Reaching the next line means the locked file
  // was read.
  try {
    RecordFileSnapshot snapshot({path}, quick);
    ADD_FAILURE() << "a file held for a commit was read";
  } catch (const SetupError& error) {
    EXPECT_NE(std::string::npos, std::string(error.what()).find("stayed busy")) << error.what();
  }
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr));
  sqlite3_close(writer);

  RecordFileSnapshot snapshot({path}, quick);
  std::string bytes;
  // Read streams file 0 of the snapshot in chunks. Appending them rebuilds the whole file, which
  // must equal its bytes on disk.
  snapshot.Read(0, [&](const char* data, std::size_t size) { bytes.append(data, size); });
  EXPECT_EQ(Contents(path), bytes);
}

// The backup holds every record file at one moment: a transaction of another
// process over both files is in the backup whole or not at all.
TEST_F(OfficeBackupTest, BackupsTakenWhileAnotherProcessMovesValueKeepTheTotal) {
  ASSERT_EQ(RM_STATUS_OK, cw::testing::TestLibrary().Load());
  // The two files lie far apart in the order the backup takes them, with the
  // office's files between them.
  const std::string data = Office();
  const std::string relatives[2] = {"/accounts.lf", "/ztrust.lf"};
  const std::string paths[2] = {data + relatives[0], data + relatives[1]};
  for (const std::string& path : paths)
    ASSERT_EQ(RM_STATUS_OK, cw::testing::CreateAccounts(path));
  // Each file is created with kAccounts accounts at kOpeningBalance. Moves between the two files
  // keep the sum, so any torn transaction would show up as a different total.
  const int64_t expected = 2 * cw::testing::kAccounts * cw::testing::kOpeningBalance;

  cw::testing::ChildProcess mover(cw::testing::PeerProgram(), {"move", paths[0], paths[1], "17"});
  // Waits for the mover to say it is ready, so the backups start only once value is moving.
  ASSERT_EQ("ready", mover.ReadLine());
  // Eight rounds give the backups several chances to overlap a transfer. Each backup must hold a
  // consistent total, with the account counts agreeing in each file.
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string backup = folder_.File("backup" + std::to_string(round));
    ASSERT_EQ(kExitOk, Run({"backup", data, backup})) << err_.str();
    int64_t total = 0;
    for (const std::string& relative : relatives) {
      int64_t file_total = 0;
      bool counts_agree = false;
      ASSERT_EQ(RM_STATUS_OK,
                cw::testing::ReadAccounts(backup + relative, &file_total, &counts_agree));
      EXPECT_TRUE(counts_agree);
      total += file_total;
    }
    EXPECT_EQ(expected, total);
  }
  // Stops the mover once every backup has been checked.
  mover.Kill();
}

}  // namespace
}  // namespace cw::setup
