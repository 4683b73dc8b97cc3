/*
 * Tests PackedDecimalText, which writes a packed decimal field as a number with two decimals,
 * right-aligned in a 12-character column. It uses the separator it is given, or else the current
 * workstation separator. A field with a nibble that is not a digit, or with an unusable length,
 * gives nullopt. The length cases show that 1 to 6 bytes are accepted, while 0 bytes and 7 bytes
 * are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/WorkstationFormats.h"
#include "reports/PackedDecimalText.h"

namespace cw {
namespace {

std::string RightAligned(const std::string& text) {
  // "5.00" gets 8 leading spaces. Text of 12 or more characters is returned unchanged, because the
  // output is not cut when it is wider than the column.
  return text.size() >= 12 ? text : std::string(12 - text.size(), ' ') + text;
}

TEST(PackedDecimalTextTest, WritesTheDigitsWithTheSeparatorBeforeTheLastTwo) {
  struct Case {
    std::string bytes;
    char separator;
    std::string text;
  };
  // The last nibble is the sign, F for positive and D for negative, and the digits count
  // hundredths. So 00 00 50 0F holds the digits 0000500, which is 5.00, and 12 34 56 7F gives
  // 12345.67.
  const Case cases[] = {
      {std::string("\x00\x00\x50\x0F", 4), '.', "5.00"},
      {std::string("\x00\x00\x50\x0D", 4), '.', "-5.00"},
      {std::string("\x00\x00\x05\x0F", 4), '.', ".50"},  // no zero before a fraction
      {std::string("\x00\x00\x00\x1D", 4), '.', "-.01"},
      {std::string("\x00\x00\x00\x0F", 4), '.', "0.00"},   // only an exact zero keeps it
      {std::string("\x00\x00\x00\x0D", 4), '.', "0.00"},   // no negative zero
      {std::string("\x00\x00\x00\x00", 4), '.', "0.00"},   // a field never written
      {std::string("\x00\x01\x00\x0F", 4), '.', "10.00"},  // inner zeros stay
      {std::string("\x12\x34\x56\x7F", 4), '.', "12345.67"},
      {std::string("\x00\x00\x50\x0F", 4), ',', "5,00"},
      {std::string("\x00\x00\x05\x0F", 4), ',', ",50"},
      {std::string("\x00\x00\x00\x0F", 4), ',', "0,00"},
      {std::string("\x99\x99\x99\x99\x9F", 5), '.', "9999999.99"},
      {std::string("\x5F", 1), '.', ".05"},
      // Wider than the column: nothing is cut.
      {std::string("\x99\x99\x99\x99\x99\x9D", 6), '.', "-999999999.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RightAligned(c.text), PackedDecimalText(c.bytes, c.separator));
  }
}

TEST(PackedDecimalTextTest, ADamagedOrMisshapenFieldHasNoText) {
  const std::string cases[] = {
      std::string("\x0A\x00\x50\x0F", 4),  // a digit nibble above 9
      std::string("\x00\x00\x5B\x0F", 4),
      std::string(),
      std::string(7, '\0'),
  };
  for (const std::string& bytes : cases)
    EXPECT_EQ(std::nullopt, PackedDecimalText(bytes, '.'));
}

TEST(PackedDecimalTextTest, UsesTheWorkstationsSeparatorUnlessToldOtherwise) {
  // The workstation formats are global, so they are restored before any expectation is checked and
  // the comma never leaks into later tests.
  const WorkstationFormats saved = CurrentWorkstationFormats();
  WorkstationFormats comma = saved;
  comma.decimal_separator = ',';
  SetWorkstationFormats(comma);
  const std::optional<std::string> text = PackedDecimalText(std::string("\x00\x01\x25\x0F", 4));
  SetWorkstationFormats(saved);
  EXPECT_EQ(RightAligned("12,50"), text);
}

}  // namespace
}  // namespace cw
