/*
 * Tests the text helpers that format client names, code descriptions and sort names.
 */
#include <gtest/gtest.h>

#include "data/ClientTexts.h"

namespace cw {
namespace {

// Both parts are trimmed, and the comma appears only when both are non-empty. Two blank parts give
// an empty string.
TEST(ClientTextsTest, LastCommaFirst) {
  struct Case {
    const char* first;
    const char* last;
    const char* shown;
  } cases[] = {{"Ann", "Smith", "Smith, Ann"},
               {"Ann                ", "", "Ann"},
               {"", "  Smith  ", "Smith"},
               {"   ", "", ""},
               {" Mary Ann ", "O'Brien-Smithson", "O'Brien-Smithson, Mary Ann"}};
  for (const Case& c : cases)
    EXPECT_EQ(c.shown, LastCommaFirst(c.first, c.last));
}

TEST(ClientTextsTest, DescCodeAndFirstTenOfTheLastName) {
  // The description and code are trimmed, then joined with two spaces and parentheses. Empty
  // inputs still give "  ()".
  EXPECT_EQ("Main office  (01)", DescCode("Main office      ", "01  "));
  EXPECT_EQ("  ()", DescCode("", ""));
  // The last name is upper-cased and cut to ten characters: "O'Brien-Smithson" gives "O'BRIEN-SM".
  EXPECT_EQ("O'BRIEN-SM", First10ClientLast("O'Brien-Smithson"));
  EXPECT_EQ("LEE", First10ClientLast("Lee"));
  // Bytes above ASCII stay as they are: only ASCII letters change case.
  EXPECT_EQ("M\xFCLLER", First10ClientLast("M\xFCller"));
}

}  // namespace
}  // namespace cw
