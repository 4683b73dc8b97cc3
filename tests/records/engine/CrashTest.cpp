// Crash safety: a process moving money between two files inside transactions
// is killed at random moments, again and again. After every kill both files
// are sound and not a cent is lost or made: a local file's journal rolls the
// killed transaction back, a server its dead session's.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <thread>

#include "records/server/DataFolderBinding.h"
#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/records/engine/RecordManagerTestAccounts.h"
#include "tests/records/engine/RecordManagerTesting.h"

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

class CrashTest : public RecordFolderTest {};

TEST_P(CrashTest, TransactionsSurviveTheirProcessBeingKilledAtAnyMoment) {
  const std::string paths[2] = {folder_.File("first.lf"), folder_.File("second.lf")};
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
    if (OnServer()) continue;
    for (const std::string& path : paths)
      ASSERT_EQ(IntegrityCheck(path), "ok") << "run " << run << " " << path;
  }
  // No journal left beside local files; nothing made in a bound folder.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  const std::vector<std::string> expectedLeft =
      OnServer() ? std::vector<std::string>{recmgr::kBindingFileName}
                 : std::vector<std::string>{"first.lf", "second.lf"};
  EXPECT_EQ(left, expectedLeft);
}

RECORD_FOLDER_TEST_SUITE(CrashTest);

}  // namespace
}  // namespace cw::testing
