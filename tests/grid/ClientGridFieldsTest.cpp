/*
 * Checks the text that the client grid builds for its cells. A status value gives both the active
 * Y/N cell and the billing-code letters. A one-digit sales-tax value gives a short text. Two-line
 * cells trim their parts and join them with "\r".
 */
#include <gtest/gtest.h>

#include "grid/ClientGridFields.h"

namespace cw {
namespace {

TEST(ClientGridFieldsTest, StatusDigitGivesActiveAndBillingCodes) {
  // `unassigned` is the stored status text, trailing blanks included; "" and " " both read as
  // active with no letters.
  struct Case {
    std::string unassigned, active, letters;
  } cases[] = {
      {"", "Y", ""},  {"0     ", "Y", ""}, {"7     ", "Y", "T A E"}, {"C     ", "N", "T"},
      {"8", "N", ""}, {"B", "N", "A E"},   {"5", "Y", "T E"},        {"F", "N", "T A E"},
      {"Z", "N", ""}, {" ", "Y", ""},
  };
  // Each input is checked against both functions; the quotes in the failure output make trailing
  // blanks visible.
  for (const Case& c : cases) {
    EXPECT_EQ(c.active, GridActiveText(c.unassigned)) << "'" << c.unassigned << "'";
    EXPECT_EQ(c.letters, BillingCodeLetters(c.unassigned)) << "'" << c.unassigned << "'";
  }
  // The name is upper-cased and cut to six characters. The letters for "C" ("T") follow after
  // "\r". With no letters, as in "Li", no "\r" is added.
  EXPECT_EQ("O'BRIE\rT", GridFirst6LastCodesText("O'Brien", "C"));
  EXPECT_EQ("LI", GridFirst6LastCodesText("Li", ""));
}

TEST(ClientGridFieldsTest, SalesTaxDigitGivesItsShortTexts) {
  // Indexed by the digit, so '3' gives texts[3], "DC\rIC".
  const char* texts[] = {"No", "IC", "DC", "DC\rIC", "F", "F\rIC", "F\rDC", "All"};
  // Only the single digits '0' to '7' have a text; the loop below shows that blank, empty, '8', a
  // letter and two digits all give "".
  for (char digit = '0'; digit <= '7'; ++digit) {
    EXPECT_EQ(texts[digit - '0'], GridSalesTaxText(std::string(1, digit)));
  }
  for (const char* other : {"", " ", "8", "A", "12"})
    EXPECT_EQ("", GridSalesTaxText(other)) << other;
}

TEST(ClientGridFieldsTest, TwoLineCellsTrimWhatTheyJoin) {
  // Leading blanks are trimmed and the two name parts are joined by two blanks. The third part
  // goes on the second line.
  EXPECT_EQ("Smith  Ann\rand Bob", GridNameText("  Smith", "Ann", "and Bob"));
  // The first address line is trimmed and joined to the second by three blanks. City and state are
  // trimmed and joined with ", ".
  EXPECT_EQ("1 Main   Suite 2\rSpringfield, IL 62701",
            GridAddressText(" 1 Main ", "Suite 2", "Springfield ", " IL 62701"));
  // An empty second address line still leaves the three-blank gap. A blank state drops the ", " as
  // well.
  EXPECT_EQ("1 Main   \rSpringfield", GridAddressText("1 Main", "", "Springfield", "  "));
  EXPECT_EQ("555-0100\r555-0101", GridPhonesText(" 555-0100 ", "555-0101"));
  EXPECT_EQ("CO\rX", GridClientTypesText("CO ", " X"));
}

}  // namespace
}  // namespace cw
