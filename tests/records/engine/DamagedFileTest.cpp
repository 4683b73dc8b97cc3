// Damaged, foreign and truncated files: every call answers a status, nothing
// crashes, and reading never changes the file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/RawFiles.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {
namespace {

class DamagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library must be loaded before any handle is used.
    ASSERT_EQ(TestLibrary().Load(), RM_STATUS_OK);
    good_ = folder_.File("good.lf");
    RecordHandle file;
    ASSERT_EQ(file.Create(good_, PeopleLayout()), RM_STATUS_OK);
    ASSERT_EQ(file.Open(good_), RM_STATUS_OK);
    // 400 inserts in one transaction: codes C0 to C399 on key 0, and names N0 to N36 on key 1 (i %
    // 37).
    ASSERT_EQ(file.Begin(), RM_STATUS_OK);
    for (int i = 0; i < 400; ++i)
      ASSERT_EQ(file.Insert(Person("C" + std::to_string(i), "N" + std::to_string(i % 37))),
                RM_STATUS_OK);
    ASSERT_EQ(file.End(), RM_STATUS_OK);
    ASSERT_EQ(file.Close(), RM_STATUS_OK);
    // The good file's bytes, which Damaged copies for each case.
    goodBytes_ = ReadBytes(good_);
  }

  // A copy of the good file changed by `damage`.
  std::string Damaged(const std::string& name, const std::function<void(std::string*)>& damage) {
    // Each case writes under its own name, so the good file and its bytes stay as they are for
    // later cases.
    std::string path = folder_.File(name);
    std::string bytes = goodBytes_;
    damage(&bytes);
    WriteBytes(path, bytes);
    return path;
  }

  // Opens `path` and reads all of it every way there is. Answers the open's
  // status; every other status lands in `statuses`.
  int ReadEverything(const std::string& path, std::set<int>* statuses) {
    RecordHandle file;
    int opened = file.Open(path);
    // A refused open ends here, with only that status answered.
    if (opened != RM_STATUS_OK) return opened;
    std::string stat;
    statuses->insert(file.Stat(&stat));
    // Keys 0 and 1 are walked forward and back. The 1000-step cap is above the 400 records, so a
    // sound file ends on its own, and a walk on a damaged file stops even if it never ends. Each
    // walk's last status is kept.
    for (int8_t key = 0; key < 2; ++key) {
      int status = file.Get(RM_GET_FIRST, key);
      for (int steps = 0; status == RM_STATUS_OK && steps < 1000; ++steps)
        status = file.Get(RM_GET_NEXT, key);
      statuses->insert(status);
      status = file.Get(RM_GET_LAST, key);
      for (int steps = 0; status == RM_STATUS_OK && steps < 1000; ++steps)
        status = file.Get(RM_GET_PREVIOUS, key);
      statuses->insert(status);
    }
    // Key 0 is 8 bytes wide and key 1 is 16, hence the padding. Position 150 lies among the 400
    // records.
    statuses->insert(file.Get(RM_GET_EQUAL, 0, Padded("C200", 8)));
    statuses->insert(file.Get(RM_GET_GREATER_OR_EQUAL, 1, Padded("N2", 16)));
    statuses->insert(file.GetDirect(150, 0));
    // Close is checked here rather than collected: even a damaged file must close.
    EXPECT_EQ(file.Close(), RM_STATUS_OK);
    return opened;
  }

  TempFolder folder_;
  std::string good_;
  std::string goodBytes_;
};

TEST_F(DamagedFileTest, FilesThatAreNoRecordFilesAreRefusedUntouched) {
  struct Case {
    const char* name;
    std::function<void(std::string*)> damage;
  };
  // Each case's name says what the damage makes of the file. The bytes are changed in memory, then
  // written to a new file.
  const Case cases[] = {
      {"half of it", [](std::string* b) { b->resize(b->size() / 2); }},
      {"one page", [](std::string* b) { b->resize(4096); }},
      {"not whole pages", [](std::string* b) { b->resize(b->size() - 100); }},
      {"ninety bytes", [](std::string* b) { b->resize(90); }},
      {"no magic", [](std::string* b) { b->replace(0, 16, 16, '\0'); }},
      {"another application", [](std::string* b) { (*b)[70] ^= 0x55; }},
      {"another format version", [](std::string* b) { (*b)[63] = 9; }},
      {"write-ahead log", [](std::string* b) { (*b)[18] = (*b)[19] = 2; }},
      {"odd page size", [](std::string* b) { (*b)[16] = 0x03; }},
      {"all garbage",
       [](std::string* b) {
         // The fixed seed 7 gives the same garbage on every run.
         std::mt19937 random(7);
         for (char& c : *b)
           c = static_cast<char>(random());
       }},
  };
  for (const Case& c : cases) {
    std::string path = Damaged(std::string(c.name) + ".lf", c.damage);
    std::string before = ReadBytes(path);
    std::set<int> statuses;
    // Every case must be refused at open with the I/O error status.
    EXPECT_EQ(ReadEverything(path, &statuses), RM_STATUS_IO_ERROR) << c.name;
    // The refusal leaves the bytes unchanged and creates no -wal or -shm file beside them.
    EXPECT_EQ(ReadBytes(path), before) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path + "-shm")) << c.name;
  }
}

TEST_F(DamagedFileTest, AWriteAheadLogFileIsRefusedEveryTimeEvenWithAJournalBesideIt) {
  std::string path = Damaged("wal.lf", [](std::string*) {});
  // The copy is switched to WAL mode, and a stray 2048-byte -journal is written beside it.
  RunSql(path, "PRAGMA journal_mode=WAL");
  WriteBytes(path + "-journal", std::string(2048, '\x5a'));
  std::string before = ReadBytes(path);
  // All three opens are refused. A refusal leaves nothing behind that would let a later open
  // succeed, and the file stays byte for byte the same.
  for (int attempt = 0; attempt < 3; ++attempt) {
    RecordHandle file;
    EXPECT_EQ(file.Open(path), RM_STATUS_IO_ERROR) << "attempt " << attempt;
  }
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
}

TEST_F(DamagedFileTest, DatabasesOfOtherShapesAreRefused) {
  struct Case {
    const char* name;
    std::string sql;
  };
  const Case cases[] = {
      {"extra trigger", "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records; END"},
      {"extra index", "CREATE INDEX extra ON records(data)"},
      {"extra table", "CREATE TABLE notes(x)"},
      {"dropped index", "DROP INDEX records_key1"},
      {"definition damaged", "UPDATE definition SET create_buffer = x'0102'"},
      {"definition missing", "DELETE FROM definition"},
      {"counters missing", "DELETE FROM counters"},
  };
  for (const Case& c : cases) {
    // Each case starts from a sound copy and alters its schema or tables through SQL.
    std::string path = Damaged(std::string(c.name) + ".lf", [](std::string*) {});
    RunSql(path, c.sql);
    std::string before = ReadBytes(path);
    RecordHandle file;
    int status = file.Open(path);
    // Some shapes may pass the open, and then Stat must refuse them.
    if (status == RM_STATUS_OK) {
      std::string stat;
      status = file.Stat(&stat);
    }
    EXPECT_EQ(status, RM_STATUS_IO_ERROR) << c.name;
    EXPECT_EQ(ReadBytes(path), before) << c.name;
  }

  std::string foreign = folder_.File("foreign.db");
  // A database with a records table and nothing else is refused too.
  RunSql(foreign, "CREATE TABLE records(x); INSERT INTO records VALUES(1)");
  RecordHandle file;
  EXPECT_EQ(file.Open(foreign), RM_STATUS_IO_ERROR);
}

TEST_F(DamagedFileTest, ARecordOfTheWrongLengthAnswersTwoWhereItIsRead) {
  std::string path = Damaged("short.lf", [](std::string*) {});
  // Only the record at position 5 gets one byte of data, so position 6 beside it still reads.
  RunSql(path, "UPDATE records SET data = x'41' WHERE position = 5");
  RecordHandle file;
  ASSERT_EQ(file.Open(path), RM_STATUS_OK);
  EXPECT_EQ(file.GetDirect(5, 0), RM_STATUS_IO_ERROR);
  EXPECT_EQ(file.GetDirect(6, 0), RM_STATUS_OK);
}

TEST_F(DamagedFileTest, DamageInsideTheFileAnswersStatusesNeverACrash) {
  // Bytes changed at random inside the pages: whatever the reads answer, they
  // answer a status and leave the file as it is.
  const std::set<int> allowed = {RM_STATUS_OK, RM_STATUS_IO_ERROR, RM_STATUS_KEY_NOT_FOUND,
                                 RM_STATUS_END_OF_FILE, RM_STATUS_INVALID_POSITION};
  // Forty seeds each flip 8 bytes at offsets from 100 up, so the first 100 bytes are never
  // touched. The mask runs from 1 to 255, so each flip changes the byte it hits.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::string path = Damaged("flipped" + std::to_string(seed) + ".lf", [seed](std::string* b) {
      std::mt19937 random(seed);
      std::uniform_int_distribution<size_t> at(100, b->size() - 1);
      for (int i = 0; i < 8; ++i)
        (*b)[at(random)] ^= static_cast<char>(1 + random() % 255);
    });
    std::string before = ReadBytes(path);
    std::set<int> statuses;
    int opened = ReadEverything(path, &statuses);
    // The damage may or may not be caught at open, and either answer is allowed.
    EXPECT_TRUE(opened == RM_STATUS_OK || opened == RM_STATUS_IO_ERROR) << seed << ": " << opened;
    // Each collected status must be in the allowed set.
    for (int status : statuses)
      EXPECT_TRUE(allowed.count(status)) << seed << ": " << status;
    // Reading never writes, even to a damaged file.
    EXPECT_EQ(ReadBytes(path), before) << seed;
  }
}

}  // namespace
}  // namespace cw::testing
