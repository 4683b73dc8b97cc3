/*
 * Checks pure startup rules: the client entry mode taken from the setting and the case-ID option,
 * the stay-alive interval given in minutes, and the centred window position.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/StartupRules.h"

namespace cw {
namespace {

// In these cases the setting's last character decides when it is an upper-case C or N, so CN gives
// name and NC gives code, while c counts as neither. Otherwise case_id N gives name, and anything
// else, empty included, gives code.
TEST(StartupRulesTest, ClientEntryModeFromTheSettingOrTheSystemOption) {
  struct Case {
    const char* entry_mode;
    const char* case_id;
    ClientEntryMode expected;
  } cases[] = {
      {"C", "N", ClientEntryMode::kCode}, {"N", "", ClientEntryMode::kName},
      {"CN", "", ClientEntryMode::kName}, {"X", "N", ClientEntryMode::kName},
      {"X", "Y", ClientEntryMode::kCode}, {"", "N", ClientEntryMode::kName},
      {"", "", ClientEntryMode::kCode},   {"c", "N", ClientEntryMode::kName},
      {"NC", "", ClientEntryMode::kCode},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ResolveClientEntryMode(c.entry_mode, c.case_id))
        << "'" << c.entry_mode << "' '" << c.case_id << "'";
  }
}

// Whole minutes times 60000, so " 2 " gives 120000. Surrounding spaces pass, while empty,
// negative, non-numeric or fractional text gives 0.
TEST(StartupRulesTest, StayAliveIntervalInMinutes) {
  struct Case {
    const char* value;
    long milliseconds;
  } cases[] = {{"5", 300000}, {"1", 60000}, {" 2 ", 120000}, {"0", 0},
               {"", 0},       {"-3", 0},    {"abc", 0},      {"1.5", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.milliseconds, StayAliveInterval(c.value).count()) << "'" << c.value << "'";
  }
}

TEST(StartupRulesTest, StayAliveIntervalIsCappedAtTheLongestTheTimerHolds) {
  // The timer counts milliseconds in an int: 35791 whole minutes are the most it
  // holds. Longer intervals used to wrap round to a few milliseconds or to zero.
  constexpr long kLongest = 35791L * 60000;
  ASSERT_LE(kLongest, std::numeric_limits<int>::max());
  ASSERT_GT(kLongest + 60000, std::numeric_limits<int>::max());
  EXPECT_EQ(kLongest, kLongestStayAliveInterval.count());
  // Every value from the cap itself to beyond the range of long is clamped rather than refused.
  const char* const too_long[] = {"35791", "35792", "106157275", "99999999999",
                                  "99999999999999999999999999"};
  for (const char* value : too_long)
    EXPECT_EQ(kLongest, StayAliveInterval(value).count()) << value;
  EXPECT_EQ(35790L * 60000, StayAliveInterval("35790").count());
  // A huge negative value gives 0, like any negative, not the cap.
  EXPECT_EQ(0, StayAliveInterval("-99999999999999999999999999").count());
}

// Each half is cut on its own: 960 - 801/2 = 960 - 400 = 560 and 540 - 300 = 240. The second call
// adds the left edge 100 to 512 - 400.
TEST(StartupRulesTest, CentresEachHalfCutToAWholeNumber) {
  EXPECT_EQ((ScreenPoint{1920 / 2 - 801 / 2, 1080 / 2 - 601 / 2}),
            CentredWindowPosition(0, 1920, 1080, 801, 601));
  EXPECT_EQ((ScreenPoint{100 + 512 - 400, 384 - 300}),
            CentredWindowPosition(100, 1025, 769, 801, 601));
}

}  // namespace
}  // namespace cw
