/*
 * YearOfTwoDigits maps 50 to 99 onto 1950 to 1999 and 0 to 49 onto 2000 to 2049, checked at each
 * end and in between.
 */
#include <gtest/gtest.h>

#include "reports/ui/TwoDigitYearDateEdit.h"

namespace cw {
namespace {

TEST(TwoDigitYearDateEditTest, TwoDigitYearsCountFromNineteenFifty) {
  const struct {
    int two_digits, year;
  } cases[] = {{50, 1950}, {81, 1981}, {99, 1999}, {0, 2000}, {26, 2026}, {49, 2049}};
  for (const auto& c : cases)
    EXPECT_EQ(c.year, YearOfTwoDigits(c.two_digits)) << c.two_digits;
}

}  // namespace
}  // namespace cw
