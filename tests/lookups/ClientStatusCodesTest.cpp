/*
 * Tests the packing of client status and sales tax check boxes into single characters, and the
 * packing back. The status digit is an upper-case hex digit with inactive worth 8, task 4,
 * activity 2 and expense 1. The sales tax digit has fees worth 4, direct costs 2 and indirect
 * costs 1. Other tests cover the texts shown for each digit, including lower case and unknown
 * characters, and check that unpacking and then packing gives the digit back.
 */
#include <gtest/gtest.h>

#include "lookups/ClientStatusCodes.h"

namespace cw {
namespace {

// For example, 'D' is inactive 8 + task 4 + expense 1 = 13, and 'F' is all four boxes, 15.
TEST(ClientStatusCodesTest, StatusDigitPacksTheBoxesAsOneUpperCaseHexDigit) {
  struct Case {
    bool inactive, task, activity, expense;
    char digit;
  } cases[] = {
      {false, false, false, false, '0'}, {false, false, false, true, '1'},
      {false, false, true, false, '2'},  {false, true, false, false, '4'},
      {false, true, true, true, '7'},    {true, false, false, false, '8'},
      {true, true, false, true, 'D'},    {true, true, true, true, 'F'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digit);
    EXPECT_EQ(c.digit, PackStatusDigit(c.inactive, c.task, c.activity, c.expense));
  }
  // PackUnassigned puts the status digit first and pads with five blanks, six characters in all.
  EXPECT_EQ("D     ", PackUnassigned(true, true, false, true));
  EXPECT_EQ("0     ", PackUnassigned(false, false, false, false));
}

TEST(ClientStatusCodesTest, SalesTaxDigitPacksFeesDirectAndIndirectCosts) {
  EXPECT_EQ('0', PackSalesTaxDigit(false, false, false));
  // '5' is fees 4 + indirect costs 1, and '6' is fees 4 + direct costs 2.
  EXPECT_EQ('5', PackSalesTaxDigit(true, false, true));
  EXPECT_EQ('6', PackSalesTaxDigit(true, true, false));
  EXPECT_EQ('7', PackSalesTaxDigit(true, true, true));
}

// The digit is compared as an unsigned byte, so anything from '8' up counts as inactive, including
// '\xE9'. The blank sorts below '0' and does not.
TEST(ClientStatusCodesTest, InactiveFromEightUpInByteOrder) {
  struct Case {
    char digit;
    bool inactive;
  } cases[] = {{'0', false}, {'7', false}, {' ', false}, {'8', true},
               {'9', true},  {'A', true},  {'F', true},  {'\xE9', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digit);
    EXPECT_EQ(c.inactive, IsInactiveDigit(c.digit));
  }
}

// The text ignores the 8 bit: 'D' (13) reads like '5' (task and expense), lower-case 'd' reads
// like 'D', a blank reads as none, and a character outside the hex digits is shown as "Unknown
// (X)".
TEST(ClientStatusCodesTest, BillingFlagTextLeavesOutTheInactiveBit) {
  struct Case {
    char digit;
    const char* text;
  } cases[] = {
      {'0', "None"},
      {'1', "Expense"},
      {'2', "Activity"},
      {'3', "Activity and Expense"},
      {'4', "Task"},
      {'5', "Task and Expense"},
      {'6', "Task and Activity"},
      {'7', "Task, Activity and Expense"},
      {'8', "None"},
      {'D', "Task and Expense"},
      {'F', "Task, Activity and Expense"},
      {'d', "Task and Expense"},  // written in lower case by another program
      {' ', "None"},
      {'X', "Unknown (X)"},
      {'G', "Unknown (G)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digit);
    EXPECT_EQ(c.text, BillingFlagText(c.digit));
  }
}

// Only '0' to '7' and blank have names here, so '8' is unknown, unlike in the billing text.
TEST(ClientStatusCodesTest, SalesTaxTextNamesEachDigit) {
  struct Case {
    char digit;
    const char* text;
  } cases[] = {
      {'0', "None"},
      {'1', "Indirect Costs"},
      {'2', "Direct Costs"},
      {'3', "Direct and Indirect Costs"},
      {'4', "Fees"},
      {'5', "Fees and Indirect Costs"},
      {'6', "Fees and Direct Costs"},
      {'7', "Fees, Direct and Indirect Costs"},
      {' ', "None"},
      {'8', "Unknown (8)"},
      {'Y', "Unknown (Y)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digit);
    EXPECT_EQ(c.text, SalesTaxText(c.digit));
  }
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST(ClientStatusCodesTest, StatusDigitUnpacksToTheBoxes) {
  struct Case {
    char digit;
    bool inactive, task, activity, expense;
  };
  const Case cases[] = {
      {'B', true, false, true, true},    {'4', false, true, false, false},
      {'0', false, false, false, false}, {' ', false, false, false, false},
      {'f', true, true, true, true},     {'X', false, false, false, false},
  };
  for (const Case& c : cases) {
    const StatusBoxes boxes = UnpackStatusDigit(c.digit);
    EXPECT_EQ(c.inactive, boxes.inactive) << c.digit;
    EXPECT_EQ(c.task, boxes.task) << c.digit;
    EXPECT_EQ(c.activity, boxes.activity) << c.digit;
    EXPECT_EQ(c.expense, boxes.expense) << c.digit;
    // 'X' and ' ' unpack to no boxes, which pack to '0', and 'f' packs to 'F', so the round trip
    // is checked only for the other digits.
    if (c.digit != 'X' && c.digit != ' ' && c.digit != 'f') {
      EXPECT_EQ(c.digit,
                PackStatusDigit(boxes.inactive, boxes.task, boxes.activity, boxes.expense));
    }
  }
}

TEST(ClientStatusCodesTest, SalesTaxDigitUnpacksToTheBoxes) {
  for (char digit = '0'; digit <= '7'; ++digit) {
    const SalesTaxBoxes boxes = UnpackSalesTaxDigit(digit);
    EXPECT_EQ(digit, PackSalesTaxDigit(boxes.fees, boxes.direct_costs, boxes.indirect_costs));
  }
  const SalesTaxBoxes five = UnpackSalesTaxDigit('5');
  EXPECT_TRUE(five.fees);
  EXPECT_FALSE(five.direct_costs);
  EXPECT_TRUE(five.indirect_costs);
  // Blank, '8' and 'A' all unpack to no boxes set.
  for (char odd : {' ', '8', 'A'}) {
    const SalesTaxBoxes boxes = UnpackSalesTaxDigit(odd);
    EXPECT_FALSE(boxes.fees || boxes.direct_costs || boxes.indirect_costs) << odd;
  }
}

}  // namespace
}  // namespace cw
