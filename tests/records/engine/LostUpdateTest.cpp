// Many workstations adding to one counter at once, each increment in a
// transaction of its own: every increment that committed is in the counter,
// none is lost to another workstation's write over it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/records/engine/RecordManagerTestAccounts.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

constexpr int kWorkstations = 8;
constexpr int kIncrements = 300;

class LostUpdateTest : public RecordFolderTest {};

TEST_P(LostUpdateTest, EightWorkstationsIncrementingOneCounterLoseNothing) {
  const std::string path = folder_.File("counter.lf");
  ASSERT_EQ(CreateAccounts(path), RM_STATUS_OK);
  // Half read the counter plainly and learn of a rival's commit at Update
  // (80), half lock it as they read (84): both ways must lose nothing.
  std::vector<std::unique_ptr<ChildProcess>> workstations;
  for (int i = 0; i < kWorkstations; ++i) {
    workstations.push_back(std::make_unique<ChildProcess>(
        PeerProgram(), std::vector<std::string>{"count", path, std::to_string(kIncrements),
                                                i % 2 == 0 ? "read" : "lock"}));
    ASSERT_TRUE(workstations.back()->started());
  }
  for (int i = 0; i < kWorkstations; ++i) {
    std::string outcome = workstations[i]->ReadLine(std::chrono::minutes(10));
    EXPECT_EQ(outcome.substr(0, 5), "done ") << "workstation " << i << ": " << outcome;
    EXPECT_EQ(workstations[i]->Wait(), 0) << "workstation " << i;
    RecordProperty("retries_" + std::to_string(i), outcome.substr(outcome.find(' ') + 1));
  }

  RecordHandle file;
  ASSERT_EQ(file.Open(path), RM_STATUS_OK);
  ASSERT_EQ(file.Get(RM_GET_EQUAL, 0, LittleEndian(1, 4)), RM_STATUS_OK);
  EXPECT_EQ(FromLittleEndian(file.record(), 4, 8),
            kOpeningBalance + int64_t{kWorkstations} * kIncrements);
  int64_t total = 0;
  bool countsAgree = false;
  ASSERT_EQ(ReadAccounts(path, &total, &countsAgree), RM_STATUS_OK);
  EXPECT_EQ(total, kAccounts * kOpeningBalance + int64_t{kWorkstations} * kIncrements)
      << "no other account changed";
  EXPECT_TRUE(countsAgree);
}

RECORD_FOLDER_TEST_SUITE(LostUpdateTest);

}  // namespace
}  // namespace cw::testing
