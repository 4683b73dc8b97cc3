/*
 * Exercises AttorneyShareGrid, ten rows of code and percent share with the primary attorney in row
 * 1, and SaveShareList, which turns the grid into a fixed-length share record. A grid opens from
 * the 90 stored entry bytes or, without them, with the primary at 100.00. Rows 2 to 10 are then
 * edited, picked, distributed or cleared, while Total sums the shares. Saving checks the rows
 * against an employee list, reports each problem through a message box the test scripts, and
 * either refuses or builds the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shares/AttorneyShareGrid.h"
#include "shares/ShareRecord.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::ScriptedMessageBox;

// The 90 entry bytes of a stored record.
std::string Entries(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Each entry is its code cut or padded to four characters followed by its share text as given,
  // five characters here, so ten entries fill exactly 90 bytes and fewer are padded with spaces.
  std::string bytes;
  for (const auto& [code, share] : entries)
    bytes += (code + "    ").substr(0, 4) + share;
  bytes.resize(90, ' ');
  return bytes;
}

// Code and share of rows 1 to 10 as one line, for readable comparisons.
std::string Rows(const AttorneyShareGrid& grid) {
  std::string text;
  for (int row = 1; row <= AttorneyShareGrid::kRows; ++row)
    text += "[" + grid.code(row) + "|" + grid.share(row) + "]";
  return text;
}

// The employee list passed to SaveShareList in the save tests.
const std::vector<std::string> kEmployees = {"AKB", "DMW", "JRC", "OWH", "SLR"};

TEST(AttorneyShareGridTest, OpensFromTheStoredEntriesOrWithTheWholeForThePrimary) {
  auto empty = [](int rows) {
    std::string text;
    for (int i = 0; i < rows; ++i)
      text += "[|]";
    return text;
  };
  struct Case {
    const char* what;
    std::string primary;
    std::string stored;
    std::string rows;
  };
  // A stored primary that differs from the current one is replaced in row 1 but keeps its share. A
  // blank code ends the codes but not the shares, and a blank share ends the shares but not the
  // codes.
  const Case cases[] = {
      {"no stored list", "AKB", "", "[AKB |100.00]" + empty(9)},
      {"stored list", "AKB", Entries({{"AKB", "50.00"}, {"SLR", "30.00"}, {"JRC", "20.00"}}),
       "[AKB |50.00][SLR |30.00][JRC |20.00]" + empty(7)},
      {"primary changed since", "DMW", Entries({{"AKB", "60.00"}, {"SLR", "40.00"}}),
       "[DMW |60.00][SLR |40.00]" + empty(8)},
      {"codes end at the first blank code", "AKB",
       Entries({{"AKB", "50.00"}, {"SLR", "50.00"}, {"", "10.00"}, {"JRC", "05.00"}}),
       "[AKB |50.00][SLR |50.00][|10.00][|05.00]" + empty(6)},
      {"shares end at the first blank share", "AKB",
       Entries({{"AKB", "50.00"}, {"SLR", "     "}, {"JRC", "05.00"}}),
       "[AKB |50.00][SLR |][JRC |]" + empty(7)},
      {"ten entries", "AKB",
       Entries({{"AKB", "10.00"},
                {"B", "10.00"},
                {"C", "10.00"},
                {"D", "10.00"},
                {"E", "10.00"},
                {"F", "10.00"},
                {"G", "10.00"},
                {"H", "10.00"},
                {"I", "10.00"},
                {"J", "100.0"}}),
       "[AKB |10.00][B   |10.00][C   |10.00][D   |10.00][E   |10.00][F   |10.00][G   |10.00]"
       "[H   |10.00][I   |10.00][J   |100.0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AttorneyShareGrid grid(c.primary, c.stored);
    EXPECT_EQ(c.rows, Rows(grid));
  }
}

TEST(AttorneyShareGridTest, TotalCountsEveryRowAndIgnoresTextsThatAreNoShare) {
  // 100.0 + 05.00 = 105.00, shown with two decimals; 7.5 more makes 112.50.
  AttorneyShareGrid grid("AKB", Entries({{"AKB", "100.0"}, {"SLR", "05.00"}}));
  EXPECT_EQ("105.00", grid.Total());
  grid.SetShare(4, "7.5");  // a row without a code still counts
  EXPECT_EQ("112.50", grid.Total());
  grid.SetShare(5, "abc");  // typed, not yet accepted
  EXPECT_EQ("112.50", grid.Total());
}

TEST(AttorneyShareGridTest, SaveIsOfferedOnceAnAdditionalShareHoldsText) {
  AttorneyShareGrid grid("AKB", "");
  EXPECT_FALSE(grid.SaveAllowed());
  grid.SetCode(2, "SLR ");
  EXPECT_FALSE(grid.SaveAllowed());
  grid.SetShare(10, "1");
  EXPECT_TRUE(grid.SaveAllowed());
}

TEST(AttorneyShareGridTest, PickingTheBlankEntryRemovesTheAttorneyAndMovesDown) {
  AttorneyShareGrid grid("AKB", Entries({{"AKB", "50.00"}, {"SLR", "30.00"}, {"JRC", "20.00"}}));
  EXPECT_EQ(2, grid.PutPickedCode(2, "DMW"));  // a new attorney keeps the share
  EXPECT_EQ("DMW ", grid.code(2));
  EXPECT_EQ("30.00", grid.share(2));

  // Picking the blank entry clears row 2's code and share and returns row 3, and the total drops
  // to 50 + 20 = 70.
  EXPECT_EQ(3, grid.PutPickedCode(2, "    "));
  EXPECT_EQ("    ", grid.code(2));
  EXPECT_EQ("", grid.share(2));
  EXPECT_EQ("70.00", grid.Total());

  EXPECT_EQ(4, grid.PutPickedCode(4, ""));  // an empty row stays where it is
  EXPECT_EQ("    ", grid.code(4));

  grid.SetShare(10, "5");
  EXPECT_EQ(10, grid.PutPickedCode(10, "    "));  // never below the last row
  EXPECT_EQ("", grid.share(10));

  // Row 1 belongs to the primary: both ways of changing its code throw and leave it as it was.
  EXPECT_THROW(grid.PutPickedCode(1, "DMW"), std::logic_error);
  EXPECT_THROW(grid.SetCode(1, "DMW"), std::logic_error);
  EXPECT_EQ("AKB ", grid.code(1));
}

TEST(AttorneyShareGridTest, DistributesEquallyOverTheRowsWithACode) {
  struct Case {
    const char* what;
    std::vector<int> rows_with_code;  // besides row 1
    std::vector<std::string> shares;  // rows 1 to 10
  };
  // In every case the 9.00 of each row without a code is cleared. Three rows of 33.33 make 99.99,
  // and row 1 shows 33.34. Six rows of 16.67 would make 100.02, so row 10, the last with a code,
  // shows 16.65. Nine rows get 11.11, and row 1 gets 11.12.
  const Case cases[] = {
      {"primary alone", {}, {"100.00", "", "", "", "", "", "", "", "", ""}},
      {"three, gaps between", {3, 7}, {"33.34", "", "33.33", "", "", "", "33.33", "", "", ""}},
      {"six",
       {2, 3, 4, 5, 10},
       {"16.67", "16.67", "16.67", "16.67", "16.67", "", "", "", "", "16.65"}},
      {"nine",
       {2, 3, 4, 5, 6, 7, 8, 9},
       {"11.12", "11.11", "11.11", "11.11", "11.11", "11.11", "11.11", "11.11", "11.11", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttorneyShareGrid grid("AKB", "");
    for (int row = 2; row <= AttorneyShareGrid::kRows; ++row)
      grid.SetShare(row, "9.00");
    for (int row : c.rows_with_code)
      grid.SetCode(row, "X" + std::to_string(row));
    grid.DistributeEqually();
    for (int row = 1; row <= AttorneyShareGrid::kRows; ++row)
      EXPECT_EQ(c.shares[static_cast<std::size_t>(row - 1)], grid.share(row)) << "row " << row;
    EXPECT_EQ("100.00", grid.Total());
  }
}

TEST(AttorneyShareGridTest, ClearLeavesOnlyThePrimaryWithTheWhole) {
  // The stored list and the share typed into row 9 are dropped, while row 1 keeps the current
  // primary DMW rather than the stored AKB.
  AttorneyShareGrid grid("DMW", Entries({{"AKB", "60.00"}, {"SLR", "40.00"}}));
  grid.SetShare(9, "3");
  grid.Clear();
  EXPECT_EQ("[DMW |100.00][|][|][|][|][|][|][|][|][|]", Rows(grid));
}

TEST(AttorneyShareGridTest, SaveBuildsThePackedRecord) {
  // No message is scripted for this save.
  ScriptedMessageBox boxes;
  AttorneyShareGrid grid("AKB", "");
  grid.SetShare(1, "90.00");
  grid.SetCode(3, "SLR ");
  grid.SetShare(3, "5.00");
  grid.SetShare(4, "");  // no code: not written
  grid.SetCode(6, "JRC");
  grid.SetShare(6, "5.00");
  const auto saved = SaveShareList(grid, kEmployees, "OBR0001", false);
  ASSERT_TRUE(saved.has_value());
  // The key OBR0001 is followed by one 9-byte entry for each row with a code, in row order with no
  // gaps. Each entry holds the code padded to four and the share as five characters, so 5.00
  // becomes 05.00, and spaces fill the record to 7 + 27 + 63 = 97.
  EXPECT_EQ(std::string("OBR0001AKB 90.00SLR 05.00JRC 05.00") + std::string(63, ' '),
            saved->record_text);
  EXPECT_EQ(kShareRecordTextLength, saved->record_text.size());
  EXPECT_FALSE(saved->only_primary);
  // With the last argument false, the record is reported as new.
  EXPECT_TRUE(saved->new_record);
}

TEST(AttorneyShareGridTest, SavingOnlyThePrimaryIsMarkedSo) {
  ScriptedMessageBox boxes;
  AttorneyShareGrid grid("AKB", Entries({{"AKB", "50.00"}, {"SLR", "50.00"}}));
  grid.PutPickedCode(2, "    ");
  grid.SetShare(1, "100");
  const auto saved = SaveShareList(grid, kEmployees, "ABC", true);
  ASSERT_TRUE(saved.has_value());
  // The key is padded to seven characters and 100 is stored as 100.0 to fit five; with the last
  // argument true, the record is not new.
  EXPECT_EQ(std::string("ABC    AKB 100.0") + std::string(81, ' '), saved->record_text);
  EXPECT_TRUE(saved->only_primary);
  EXPECT_FALSE(saved->new_record);
}

TEST(AttorneyShareGridTest, SaveRefusesWhatCannotBeStored) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> rows;  // rows 2 on: code, share
    MessageKind kind;
    const char* message;
    MessageButtons buttons;
    MessageAnswer answer;
    bool saved;
  };
  const char* const kTotal = "Total shares do not sum to 100%. Continue anyway?";
  // Row 1 holds AKB at 50.00 in every case, so one more 10.00 row leaves the total at 60. "SLR "
  // and "SLR" count as the same employee, a share of spaces counts as missing, and the primary's
  // code in a later row is a duplicate.
  const Case cases[] = {
      {"same employee twice",
       {{"SLR ", "10.00"}, {"", ""}, {"SLR", "10.00"}},
       MessageKind::kError,
       "SLR appears more than once. This is not allowed.",
       MessageButtons::kOk,
       MessageAnswer::kOk,
       false},
      {"primary again",
       {{"AKB ", "10.00"}},
       MessageKind::kError,
       "AKB appears more than once. This is not allowed.",
       MessageButtons::kOk,
       MessageAnswer::kOk,
       false},
      {"missing share",
       {{"SLR ", "10.00"}, {"JRC ", "  "}},
       MessageKind::kError,
       "Please supply a percent share for JRC.",
       MessageButtons::kOk,
       MessageAnswer::kOk,
       false},
      {"share never accepted",
       {{"SLR ", "1.2.3"}},
       MessageKind::kError,
       "Percentage must be a number between 0.00 and 100.00.",
       MessageButtons::kOk,
       MessageAnswer::kOk,
       false},
      {"total short, stop",
       {{"SLR ", "10.00"}},
       MessageKind::kConfirmation,
       kTotal,
       MessageButtons::kYesNo,
       MessageAnswer::kNo,
       false},
      {"total short, go on",
       {{"SLR ", "10.00"}},
       MessageKind::kConfirmation,
       kTotal,
       MessageButtons::kYesNo,
       MessageAnswer::kYes,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMessageBox boxes;
    // Each case scripts the one message it expects and its answer; the answer to the total
    // question decides whether a record comes back.
    boxes.Expect(c.kind, c.message, c.buttons, c.answer);
    AttorneyShareGrid grid("AKB", "");
    grid.SetShare(1, "50.00");
    int row = 2;
    for (const auto& [code, share] : c.rows) {
      // An empty code leaves the row without one, so only its share is set, as in the gap row of
      // the first case.
      if (!code.empty()) grid.SetCode(row, code);
      grid.SetShare(row++, share);
    }
    EXPECT_EQ(c.saved, SaveShareList(grid, kEmployees, "OBR0001", true).has_value());
  }
}

}  // namespace
}  // namespace cw
