/*
 * Checks the share-text functions against tables of cases. Typed text is either normalised to a
 * cell form or refused, and is also parsed into hundredths. Hundredths are written in a
 * five-character stored form and read back. A whole of 10000 hundredths is split into equal shares
 * for 0 to 10 rows. Each loop sets a SCOPED_TRACE, so a failing row names its input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shares/ShareText.h"

namespace cw {
namespace {

TEST(ShareTextTest, TypedSharesAreAcceptedAndNormalisedOrRefused) {
  struct Case {
    const char* typed;
    std::optional<std::string> cell;  // absent: refused
    std::optional<int> value;         // ParseShare; absent for the empty text
  };
  // A refused row expects nullopt from both functions. Empty or blank text is the one case where
  // the two differ: it normalises to "0.00" but parses to nothing. Text already in the stored
  // form, such as "05.00", is kept as it is rather than reformatted.
  const Case cases[] = {
      {"5", "5.00", 500},
      {"7.5", "7.50", 750},
      {".5", "0.50", 50},
      {"5.", "5.00", 500},
      {"33.34", "33.34", 3334},
      {"100", "100.00", 10000},
      {"100.00", "100.00", 10000},
      {"  12.3 ", "12.30", 1230},
      {"0", "0.00", 0},
      {"", "0.00", std::nullopt},
      {"   ", "0.00", std::nullopt},
      {"05.00", "05.00", 500},  // as stored
      {"100.0", "100.00", 10000},
      {"150", std::nullopt, std::nullopt},
      {"100.01", std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt},
      {"12.345", std::nullopt, std::nullopt},
      {"0000005", std::nullopt, std::nullopt},  // seven characters
      {".", std::nullopt, std::nullopt},
      {"-5", std::nullopt, std::nullopt},
      {"5%", std::nullopt, std::nullopt},
      {"1e2", std::nullopt, std::nullopt},
      {"5 5", std::nullopt, std::nullopt},
  };
  // Both functions are called with the same typed text, so each row checks that they agree on what
  // is accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    EXPECT_EQ(c.cell, NormaliseTypedShare(c.typed));
    EXPECT_EQ(c.value, ParseShare(c.typed));
  }
}

// Each stored text must parse back to the hundredths it came from. 10000 is stored as "100.0" to
// fit five characters, while FormatShare gives "100.00". 10001 is above 100.00 and throws.
TEST(ShareTextTest, SharesAreStoredInFiveCharacters) {
  const std::pair<int, const char*> cases[] = {
      {500, "05.00"}, {3334, "33.34"}, {0, "00.00"},
      {7, "00.07"},   {9999, "99.99"}, {10000, "100.0"},
  };
  for (const auto& [hundredths, stored] : cases) {
    SCOPED_TRACE(hundredths);
    EXPECT_EQ(stored, StoredShareText(hundredths));
    EXPECT_EQ(hundredths, ParseShare(stored));
  }
  EXPECT_EQ("100.00", FormatShare(10000));
  EXPECT_EQ("5.00", FormatShare(500));
  EXPECT_THROW(StoredShareText(10001), std::invalid_argument);
}

// Each row's shares add up to 10000, and the remainder falls on one row. For 3 rows,
// 3334+3333+3333 puts the odd share first. For 6 rows, 5×1667 = 8335 leaves 1665 for the last row.
// For 7 rows, 6×1429 = 8574 leaves 1426 last.
TEST(ShareTextTest, EqualSharesFollowTheTableWithTheOddShareOnItsRow) {
  struct Case {
    int count;
    std::vector<int> shares;
  };
  const Case cases[] = {
      {0, {}},
      {1, {10000}},
      {2, {5000, 5000}},
      {3, {3334, 3333, 3333}},
      {4, {2500, 2500, 2500, 2500}},
      {5, {2000, 2000, 2000, 2000, 2000}},
      {6, {1667, 1667, 1667, 1667, 1667, 1665}},
      {7, {1429, 1429, 1429, 1429, 1429, 1429, 1426}},
      {8, std::vector<int>(8, 1250)},
      {9, {1112, 1111, 1111, 1111, 1111, 1111, 1111, 1111, 1111}},
      {10, std::vector<int>(10, 1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(c.shares, EqualShares(c.count));
  }
  // Counts outside 0 to 10 are refused, on both sides of the range.
  EXPECT_THROW(EqualShares(11), std::invalid_argument);
  EXPECT_THROW(EqualShares(-1), std::invalid_argument);
}

}  // namespace
}  // namespace cw
