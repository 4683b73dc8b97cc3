// Record checksums: damage SQLite cannot see is answered with status 2 where
// the record is read, and files written before checksums existed are upgraded
// when they can be written and read as they are when they cannot.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/RawFiles.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {
namespace {

constexpr uint32_t kRecords = 50;

// One text value SQL answers on a file, "" when none.
std::string QuerySql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

std::string RecordAt(uint32_t position) {
  std::string number = std::to_string(position);
  return Person("P" + number, "Name" + number, "extra" + number);
}

// The records of a file by position, read back through the library.
std::vector<std::string> ReadAll(RecordHandle* file) {
  std::vector<std::string> records;
  for (uint32_t position = 1; position <= kRecords; ++position) {
    EXPECT_EQ(file->GetDirect(position, 0), RM_STATUS_OK) << position;
    records.push_back(file->record());
  }
  return records;
}

// What a file written before record checksums looks like.
void MakeVersionOne(const std::string& path) {
  RunSql(path, "ALTER TABLE records DROP COLUMN checksum; PRAGMA user_version=1");
}

class RecordChecksumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TestLibrary().Load(), RM_STATUS_OK) << TestLibrary().LoadError();
    good_ = folder_.File("good.lf");
    RecordHandle file;
    ASSERT_EQ(file.Create(good_, PeopleLayout()), RM_STATUS_OK);
    ASSERT_EQ(file.Open(good_), RM_STATUS_OK);
    for (uint32_t position = 1; position <= kRecords; ++position)
      ASSERT_EQ(file.Insert(RecordAt(position)), RM_STATUS_OK);
    ASSERT_EQ(file.Close(), RM_STATUS_OK);
  }

  std::string Copy(const std::string& name) {
    std::string path = folder_.File(name);
    std::filesystem::copy_file(good_, path);
    return path;
  }

  TempFolder folder_;
  std::string good_;
};

TEST_F(RecordChecksumTest, DamageToOneRecordAnswersTwoForThatRecordOnly) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
  };
  const Case cases[] = {
      {"a byte of its data flipped in the file",
       [](const std::string& path) {
         std::string bytes = ReadBytes(path);
         // The whole record occurs once: in its row (the key columns hold
         // only parts of it). The flipped byte lies outside every key, so the
         // indexes stay consistent and SQLite finds nothing wrong.
         size_t at = bytes.find(RecordAt(7));
         ASSERT_NE(at, std::string::npos);
         ASSERT_EQ(bytes.find(RecordAt(7), at + 1), std::string::npos);
         bytes[at + 26] ^= 0x01;
         WriteBytes(path, bytes);
         EXPECT_EQ(QuerySql(path, "PRAGMA integrity_check"), "ok");
       }},
      {"another record's data and checksum moved into its row",
       [](const std::string& path) {
         RunSql(path,
                "UPDATE records SET (data, checksum) = (SELECT data, checksum FROM records "
                "WHERE position = 8) WHERE position = 7");
       }},
      {"its checksum changed",
       [](const std::string& path) {
         RunSql(path, "UPDATE records SET checksum = checksum + 1 WHERE position = 7");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Copy(std::string(c.name) + ".lf");
    c.damage(path);
    RecordHandle file;
    ASSERT_EQ(file.Open(path), RM_STATUS_OK);
    EXPECT_EQ(file.GetDirect(7, 0), RM_STATUS_IO_ERROR);
    EXPECT_EQ(file.Get(RM_GET_EQUAL, 0, Padded("P7", 8)), RM_STATUS_IO_ERROR);
    EXPECT_EQ(file.GetDirect(6, 0), RM_STATUS_OK);
    EXPECT_EQ(file.GetDirect(8, 0), RM_STATUS_OK);
    // A scan in key order stops at the damaged record instead of passing it on.
    int status = file.Get(RM_GET_FIRST, 1);
    while (status == RM_STATUS_OK)
      status = file.Get(RM_GET_NEXT, 1);
    EXPECT_EQ(status, RM_STATUS_IO_ERROR);
  }
}

TEST_F(RecordChecksumTest, AVersionOneFileIsUpgradedOnOpenWithItsRecordsUnchanged) {
  std::string fresh = Copy("fresh.lf");
  std::string old = Copy("old.lf");
  MakeVersionOne(old);
  ASSERT_EQ(QuerySql(old, "PRAGMA user_version"), "1");

  RecordHandle freshFile;
  ASSERT_EQ(freshFile.Open(fresh), RM_STATUS_OK);
  std::vector<std::string> expected = ReadAll(&freshFile);
  RecordHandle oldFile;
  ASSERT_EQ(oldFile.Open(old), RM_STATUS_OK);
  EXPECT_EQ(ReadAll(&oldFile), expected);

  const std::string schema = "SELECT group_concat(sql, ';') FROM sqlite_schema";
  EXPECT_EQ(QuerySql(old, "PRAGMA user_version"), "2");
  EXPECT_EQ(QuerySql(old, schema), QuerySql(fresh, schema));
  EXPECT_EQ(QuerySql(old, "SELECT group_concat(checksum) FROM records"),
            QuerySql(fresh, "SELECT group_concat(checksum) FROM records"));

  // Written like any other file from now on, and checked like one.
  ASSERT_EQ(oldFile.Insert(RecordAt(kRecords + 1)), RM_STATUS_OK);
  ASSERT_EQ(oldFile.Close(), RM_STATUS_OK);
  RunSql(old, "UPDATE records SET checksum = checksum + 1 WHERE position = 3");
  RecordHandle reopened;
  ASSERT_EQ(reopened.Open(old), RM_STATUS_OK);
  EXPECT_EQ(reopened.GetDirect(kRecords + 1, 0), RM_STATUS_OK);
  EXPECT_EQ(reopened.GetDirect(3, 0), RM_STATUS_IO_ERROR);
}

// Runs `work` in a child process as a user without rights to the test's files
// (root could write them anyway). Answers the statuses `work` collected, or
// nothing when the child failed.
std::vector<int> AsUnprivilegedUser(const std::function<std::vector<int>()>& work) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    std::vector<int> statuses = work();
    ssize_t size = static_cast<ssize_t>(statuses.size() * sizeof(int));
    ::_exit(::write(channel[1], statuses.data(), static_cast<size_t>(size)) == size ? 0 : 4);
  }
  ::close(channel[1]);
  std::vector<int> statuses;
  int value;
  while (::read(channel[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
    statuses.push_back(value);
  ::close(channel[0]);
  int exitStatus = 0;
  ::waitpid(child, &exitStatus, 0);
  if (!WIFEXITED(exitStatus) || WEXITSTATUS(exitStatus) != 0) return {};
  return statuses;
}

TEST_F(RecordChecksumTest, AVersionOneFileThatCannotBeWrittenIsReadAsItIs) {
  TempFolder readOnly;
  std::string old = readOnly.File("old.lf");
  std::filesystem::copy_file(good_, old);
  MakeVersionOne(old);
  std::string before = ReadBytes(old);
  ASSERT_EQ(::chmod(old.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(readOnly.path().c_str(), 0555), 0);

  std::vector<int> statuses = AsUnprivilegedUser([&] {
    std::vector<int> answers;
    RecordHandle file;
    answers.push_back(file.Open(old));
    for (uint32_t position = 1; position <= kRecords; ++position) {
      answers.push_back(file.GetDirect(position, 0));
      answers.push_back(file.record() == RecordAt(position) ? 0 : -1);
    }
    answers.push_back(file.Insert(RecordAt(kRecords + 1)));
    return answers;
  });
  ASSERT_EQ(statuses.size(), 2 + 2 * kRecords);
  EXPECT_EQ(statuses.front(), RM_STATUS_OK);
  for (size_t i = 1; i + 1 < statuses.size(); ++i)
    EXPECT_EQ(statuses[i], RM_STATUS_OK) << "position " << (i + 1) / 2;
  EXPECT_EQ(statuses.back(), RM_STATUS_ACCESS_DENIED);

  ::chmod(readOnly.path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(old), before);
}

}  // namespace
}  // namespace cw::testing
