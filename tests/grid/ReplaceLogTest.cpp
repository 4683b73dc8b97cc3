/*
 * Checks that ReplaceLog records two lines per replace run, a heading naming the field and an
 * indented "find replaced with replace" line. It also checks that a full log keeps only its newest
 * kCapacity lines.
 */
#include <gtest/gtest.h>

#include "grid/ReplaceLog.h"

namespace cw {
namespace {

TEST(ReplaceLogTest, TwoLinesPerRunAndTheLatestRunsWhenFull) {
  ReplaceLog log;
  const auto fields = ReplaceFieldList();
  log.AddRun(fields[1], "1 Main", "2 Main");  // "Addr Info:  Address Line 1"
  log.AddRun(fields[8], "555", " 556");       // indented phone entry
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Global Search and Replace of Addr Info:  Address Line 1:",
                             "  1 Main replaced with 2 Main",
                             "Global Search and Replace of Phone 1:",
                             "  555 replaced with  556",
                         }));
  for (int run = 0; run < 30; ++run)
    log.AddRun(fields[3], std::to_string(run), "X");
  // Thirty City runs add sixty lines after the first four. The kept lines still start on a
  // heading, with run 5's pair first and run 29's line last.
  ASSERT_EQ(log.lines().size(), ReplaceLog::kCapacity);
  EXPECT_EQ(log.lines().front(), "Global Search and Replace of City:");
  EXPECT_EQ(log.lines()[1], "  5 replaced with X");
  EXPECT_EQ(log.lines().back(), "  29 replaced with X");
}

}  // namespace
}  // namespace cw
