// Crash safety: a process moving money between two files inside transactions
// is killed at random moments, again and again. After every kill both files
// are sound and not a cent is lost or made.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <thread>

#include "tests/records/engine/RecordManagerTestAccounts.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {
namespace {

constexpr int kRuns = 200;

// SQLite's own verdict on a file: "ok" when sound.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return verdict;
}

TEST(CrashTest, TransactionsSurviveTheirProcessBeingKilledAtAnyMoment) {
  ASSERT_EQ(TestLibrary().Load(), RM_STATUS_OK);
  TempFolder folder;
  const std::string paths[2] = {folder.File("first.lf"), folder.File("second.lf")};
  for (const std::string& path : paths)
    ASSERT_EQ(CreateAccounts(path), RM_STATUS_OK);
  const int64_t expected = 2 * kAccounts * kOpeningBalance;
  std::mt19937 random(20240613);
  std::uniform_int_distribution<int> pause(0, 25000);

  for (int run = 0; run < kRuns; ++run) {
    ChildProcess mover(PeerProgram(), {"move", paths[0], paths[1], std::to_string(run)});
    ASSERT_EQ(mover.ReadLine(), "ready") << "run " << run;
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    mover.Kill();

    int64_t total = 0;
    for (const std::string& path : paths) {
      int64_t fileTotal = 0;
      bool countsAgree = false;
      ASSERT_EQ(ReadAccounts(path, &fileTotal, &countsAgree), RM_STATUS_OK) << "run " << run;
      EXPECT_TRUE(countsAgree) << "run " << run << " " << path;
      total += fileTotal;
    }
    ASSERT_EQ(total, expected) << "run " << run;
    for (const std::string& path : paths)
      ASSERT_EQ(IntegrityCheck(path), "ok") << "run " << run << " " << path;
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"first.lf", "second.lf"}));
}

}  // namespace
}  // namespace cw::testing
