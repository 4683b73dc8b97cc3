/*
 * Checks FilterText, which parses a filter of the form [field] op 'value' and passes a stored text
 * by comparing it byte by byte with the value. It also checks that any other form throws
 * std::invalid_argument when the FilterText is built.
 */
#include <gtest/gtest.h>

#include "data/FilterText.h"

namespace cw {
namespace {

// Byte order decides each case. Blanks and '0' sort below '8' while '9' and 'C' do not, "7A"
// passes on its first byte, and 'o' fails = 'O' because case counts.
TEST(FilterTextTest, ComparesTheStoredTextByteByByte) {
  struct Case {
    const char* filter;
    const char* stored;
    bool passes;
  } cases[] = {
      {"[Unassigned] < '8'", "0     ", true},
      {"[Unassigned] < '8'", "      ", true},
      {"[Unassigned] < '8'", "8     ", false},
      {"[Unassigned] < '8'", "9     ", false},
      {"[Unassigned] < '8'", "C     ", false},
      {"[Unassigned] < '8'", "7A    ", true},
      {"[Unassigned] <> 'N'", "N", false},
      {"[Unassigned] <> 'N'", "Y", true},
      {"[type code] = 'O'", "O", true},
      {"[type code] = 'O'", "o", false},
      {"[type code]='L'", "L", true},
      {" [A] >= 'b' ", "b", true},
      {"[A] > 'b'", "b", false},
      {"[A] <= 'b'", "a", true},
  };
  for (const Case& c : cases) {
    FilterText filter(c.filter);
    EXPECT_EQ(c.passes, filter.Passes(c.stored)) << c.filter << " '" << c.stored << "'";
  }
  // The field name is the text between the brackets, with its inner blank kept.
  EXPECT_EQ("type code", FilterText("[type code] = 'O'").field_name());
}

// Each text drops one part of the form: the brackets, a field name, a known operator, or one
// quoted value with nothing after it.
TEST(FilterTextTest, RefusesOtherForms) {
  for (const char* text :
       {"", "Unassigned < '8'", "[] = 'a'", "[A] ~ 'a'", "[A] = a", "[A] = 'a", "[A] = 'a'b'"}) {
    EXPECT_THROW(FilterText{text}, std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace cw
