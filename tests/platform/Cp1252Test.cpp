/*
 * Checks that CP1252 text and UTF-8 convert into each other. UTF-8 that CP1252 cannot hold, or
 * that is cut short, becomes one replacement character: a question mark by default, or the
 * character passed as the second argument.
 */
#include <gtest/gtest.h>

#include "platform/Cp1252.h"

namespace cw {
namespace {

TEST(Cp1252Test, ConvertsBothWays) {
  struct Case {
    std::string cp1252;
    std::string utf8;
  } cases[] = {
      {"Smith & Co.", "Smith & Co."},
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80 100", "\xE2\x82\xAC 100"},
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\x9F", "\xC5\xB8"},
      {"\x81", "\xC2\x81"},
  };
  // Each pair is checked in both directions, so a case passes only if the two conversions undo
  // each other for it.
  for (const Case& c : cases) {
    EXPECT_EQ(c.utf8, Cp1252ToUtf8(c.cp1252));
    EXPECT_EQ(c.cp1252, Utf8ToCp1252(c.utf8));
  }
}

TEST(Cp1252Test, WhatCannotBeHeldBecomesTheReplacement) {
  EXPECT_EQ("a?b", Utf8ToCp1252("a\xE4\xB8\xAD"
                                "b"));                 // a CJK character
  EXPECT_EQ("a?", Utf8ToCp1252("a\xC3"));              // cut short
  EXPECT_EQ("?x", Utf8ToCp1252("\xF0\x9F\x98\x80x"));  // outside the first plane
  EXPECT_EQ("#", Utf8ToCp1252("\xFF", '#'));
}

}  // namespace
}  // namespace cw
