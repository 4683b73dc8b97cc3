// A data folder users may read but not write (a share mounted read-only, a
// folder whose rights were taken away), sometimes with the journal of a writer
// that was killed in the middle of its commit still in it: reads see the
// committed records, writes answer 46, and nothing is refused for good.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/RawFiles.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {
namespace {

constexpr int kPeople = 2000;

uintmax_t SizeOrZero(const std::string& path) {
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

class ReadOnlyFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TestLibrary().Load(), RM_STATUS_OK);
    // The peer may run as another user: it must reach the folder.
    ASSERT_EQ(::chmod(folder_.path().c_str(), 0755), 0);
    path_ = folder_.File("people.lf");
    RecordHandle file;
    ASSERT_EQ(file.Create(path_, PeopleLayout()), RM_STATUS_OK);
    ASSERT_EQ(file.Open(path_), RM_STATUS_OK);
    ASSERT_EQ(file.Begin(), RM_STATUS_OK);
    for (int i = 0; i < kPeople; ++i)
      ASSERT_EQ(file.Insert(Person(Code(i), Name(i))), RM_STATUS_OK);
    ASSERT_EQ(file.End(), RM_STATUS_OK);
    ASSERT_EQ(file.Close(), RM_STATUS_OK);
    ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
  }

  void TearDown() override { ::chmod(folder_.path().c_str(), 0755); }

  static std::string Code(int i) { return "C" + std::to_string(i); }
  static std::string Name(int i) { return "N" + std::to_string(i); }

  // A writer killed in the middle of its commit: part of its change is in the
  // file already, the journal that undoes it lies beside the file.
  void LeaveHotJournal() {
    std::string before = ReadBytes(path_);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      sqlite3* db = nullptr;
      sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      // A cache of two pages makes the change spill into the file at once.
      sqlite3_exec(db, "PRAGMA cache_size=2; BEGIN; UPDATE records SET data = randomblob(32)",
                   nullptr, nullptr, nullptr);
      ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(SizeOrZero(Journal()), 0u);
    ASSERT_NE(ReadBytes(path_), before) << "the file must need its journal";
    ASSERT_EQ(::chmod(Journal().c_str(), 0666), 0);
  }

  std::string Journal() const { return path_ + "-journal"; }
  void MakeFolderReadOnly() { ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0); }
  // Writable for the peer too, whoever it runs as.
  void MakeFolderWritable() { ASSERT_EQ(::chmod(folder_.path().c_str(), 0777), 0); }

  // Another workstation whose user may not write the folder.
  std::unique_ptr<ChildProcess> User(int mode = RM_MODE_NORMAL, const char* opens = "0") {
    auto user =
        std::make_unique<ChildProcess>(PeerProgram(), std::vector<std::string>{"--unprivileged"});
    EXPECT_EQ(user->Ask("open " + path_ + " " + std::to_string(mode)), opens);
    return user;
  }

  // Every record as committed, read in this process.
  void ExpectCommittedRecords() {
    RecordHandle file;
    ASSERT_EQ(file.Open(path_, RM_MODE_READ_ONLY), RM_STATUS_OK);
    int count = 0;
    for (int status = file.Get(RM_GET_FIRST, 0); status == RM_STATUS_OK;
         status = file.Get(RM_GET_NEXT, 0)) {
      std::string code = file.record().substr(0, 8);
      code.erase(code.find_last_not_of(' ') + 1);
      int i = std::stoi(code.substr(1));
      ASSERT_EQ(file.record(), Person(Code(i), Name(i)));
      ++count;
    }
    EXPECT_EQ(count, kPeople);
  }

  TempFolder folder_;
  std::string path_;
};

TEST_F(ReadOnlyFolderTest, WritesAnswer46AndReadsGoOn) {
  MakeFolderReadOnly();
  auto user = User();
  EXPECT_EQ(user->Ask("name C7"), "N7");
  EXPECT_EQ(user->Ask("read C7"), "0");
  EXPECT_EQ(user->Ask("update C7 changed"), std::to_string(RM_STATUS_ACCESS_DENIED));
  EXPECT_EQ(user->Ask("insert Z new"), std::to_string(RM_STATUS_ACCESS_DENIED));
  EXPECT_EQ(user->Ask("begin"), "0");
  EXPECT_EQ(user->Ask("insert Z new"), std::to_string(RM_STATUS_ACCESS_DENIED));
  EXPECT_EQ(user->Ask("abort"), "0");
  EXPECT_EQ(user->Ask("name C7"), "N7");
}

TEST_F(ReadOnlyFolderTest, AKilledWritersJournalIsPlayedBackAndReadsSeeTheCommittedRecords) {
  LeaveHotJournal();
  MakeFolderReadOnly();
  for (int mode : {RM_MODE_NORMAL, RM_MODE_READ_ONLY}) {
    auto user = User(mode);
    EXPECT_EQ(user->Ask("name C7"), "N7") << "mode " << mode;
    EXPECT_EQ(user->Ask("name C1999"), "N1999") << "mode " << mode;
    EXPECT_EQ(user->Ask("read C7"), "0");
    EXPECT_EQ(user->Ask("update C7 changed"), std::to_string(RM_STATUS_ACCESS_DENIED));
  }
  EXPECT_EQ(ReadBytes(Journal()).substr(0, 1), std::string(1, '\0'))
      << "a journal that begins with zeros is not played back again";
  ExpectCommittedRecords();

  MakeFolderWritable();
  auto user = User();
  EXPECT_EQ(user->Ask("read C7"), "0");
  EXPECT_EQ(user->Ask("update C7 changed"), "0");
  EXPECT_EQ(user->Ask("name C7"), "changed");
}

TEST_F(ReadOnlyFolderTest, AJournalNoOneMayPlayBackAnswers46UntilSomeoneMay) {
  LeaveHotJournal();
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  MakeFolderReadOnly();
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (int mode : {RM_MODE_NORMAL, RM_MODE_READ_ONLY})
      User(mode, std::to_string(RM_STATUS_ACCESS_DENIED).c_str());
  }
  EXPECT_GT(SizeOrZero(Journal()), 0u) << "the journal is kept for whoever may play it back";

  ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
  MakeFolderWritable();
  auto user = User();
  EXPECT_EQ(user->Ask("name C7"), "N7");
  ExpectCommittedRecords();
}

}  // namespace
}  // namespace cw::testing
