/*
 * Checks PictureMask::Apply against the masks the client and matter tables use and against general
 * mask rules. Apply returns the typed text, recased where the mask says, when the whole text fits,
 * and std::nullopt otherwise. A malformed mask throws std::invalid_argument when the PictureMask
 * is built.
 */
#include <gtest/gtest.h>

#include "data/PictureMask.h"

namespace cw {
namespace {

// "#[#][#][#][#]" takes one to five digits and nothing else. The set mask takes exactly one of its
// items and returns the listed form, so "f" becomes "F". "*#[.[#][#]]" takes any run of digits,
// even none before the point, with at most two decimals.
TEST(PictureMaskTest, AcceptsAndRefusesAsTheMasksOfTheClientAndMatterTables) {
  struct Case {
    const char* mask;
    const char* text;
    std::optional<std::string> result;
  } cases[] = {
      {"#[#][#][#][#]", "7", "7"},
      {"#[#][#][#][#]", "12345", "12345"},
      {"#[#][#][#][#]", "123456", std::nullopt},
      {"#[#][#][#][#]", "", std::nullopt},
      {"#[#][#][#][#]", "12a", std::nullopt},
      {"#[#][#][#][#][#][#]", "1234567", "1234567"},
      {"#[#][#][#][#][#][#]", "12345678", std::nullopt},
      {"{ ,C,D,F,N,R}", " ", " "},
      {"{ ,C,D,F,N,R}", "R", "R"},
      {"{ ,C,D,F,N,R}", "f", "F"},
      {"{ ,C,D,F,N,R}", "X", std::nullopt},
      {"{ ,C,D,F,N,R}", "CD", std::nullopt},
      {"{ ,C,D,F,N,R}", "", std::nullopt},
      {"*#[.[#][#]]", "1500", "1500"},
      {"*#[.[#][#]]", "1500.5", "1500.5"},
      {"*#[.[#][#]]", "1500.25", "1500.25"},
      {"*#[.[#][#]]", ".25", ".25"},
      {"*#[.[#][#]]", "1500.255", std::nullopt},
      {"*#[.[#][#]]", "1,500", std::nullopt},
      {"*#[.[#][#]]", "-5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, PictureMask(c.mask).Apply(c.text)) << c.mask << " '" << c.text << "'";
  }
}

// & and ! raise letters to upper case while @ keeps them, ? refuses a digit, and *3# needs exactly
// three digits. ; takes the next mask character literally, a set falls back from AB to A when B
// does not follow, and * repeats a set.
TEST(PictureMaskTest, GeneralRules) {
  struct Case {
    const char* mask;
    const char* text;
    std::optional<std::string> result;
  } cases[] = {
      {"&&-###", "ab-123", "AB-123"}, {"??", "a1", std::nullopt},  {"*3#", "123", "123"},
      {"*3#", "12", std::nullopt},    {"@!", "x y", std::nullopt}, {"@!", "xy", "xY"},
      {";#;*#", "#*5", "#*5"},        {"{AB,A}C", "AC", "AC"},     {"*{ab,c}", "abcab", "abcab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, PictureMask(c.mask).Apply(c.text)) << c.mask << " '" << c.text << "'";
  }
}

TEST(PictureMaskTest, MalformedMasksAreProgrammingErrors) {
  // Each mask leaves a bracket or brace unclosed, closes one never opened, ends right after * or
  // ;, or has a comma outside a set.
  for (const char* mask : {"[#", "{a,b", "#]", "*", ";", "a,b"}) {
    EXPECT_THROW(PictureMask{mask}, std::invalid_argument) << mask;
  }
}

}  // namespace
}  // namespace cw
