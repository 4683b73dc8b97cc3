/*
 * Checks the form's cell rules without a form: what leaving a share cell or a code cell yields,
 * when cancelling asks before closing, and the fixed texts of the primary and delete messages.
 * Each case makes its own ScriptedMessageBox and, before the call, scripts every message that case
 * should raise, so a case expecting no message scripts none.
 */
#include <gtest/gtest.h>

#include "shares/ShareCellRules.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::ScriptedMessageBox;

constexpr char kPercentMessage[] = "Percentage must be a number between 0.00 and 100.00.";

TEST(ShareCellRulesTest, ShareCellIsAcceptedNormalisedOrRefused) {
  // A null second member marks a refused share. An accepted one shows its normalised text: "7.5"
  // becomes "7.50" and an empty cell "0.00". "12.345" (three decimals) and "150" (over 100) are
  // refused.
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5.00"},    {"7.5", "7.50"},    {"", "0.00"},        {"100", "100.00"},
      {"150", nullptr}, {"1.2.3", nullptr}, {"12.345", nullptr}, {"ten", nullptr},
  };
  for (const auto& [typed, accepted] : cases) {
    SCOPED_TRACE(typed);
    ScriptedMessageBox boxes;
    if (accepted == nullptr) boxes.Expect(MessageKind::kError, kPercentMessage);
    const std::optional<std::string> cell = LeaveShareCell(typed);
    if (accepted == nullptr) {
      EXPECT_FALSE(cell.has_value());
    } else {
      EXPECT_EQ(accepted, cell);
    }
  }
}

TEST(ShareCellRulesTest, CodeCellTakesOnlyListedEmployeesOrNothing) {
  // Codes are matched against this list. "AKB " with its trailing blank is accepted and "akb" is
  // not. An empty or all-blank code, like the picker's blank entry, passes as no attorney.
  const std::vector<std::string> employees = {"AKB", "TEMP"};
  const std::pair<const char*, bool> cases[] = {
      {"AKB ", true}, {"TEMP", true}, {"    ", true}, {"", true}, {"akb", false}, {"XYZ", false},
  };
  for (const auto& [code, allowed] : cases) {
    SCOPED_TRACE(code);
    ScriptedMessageBox boxes;
    if (!allowed)
      boxes.Expect(MessageKind::kInformation, "Please select an employee from the dropdown list.");
    EXPECT_EQ(allowed, LeaveCodeCell(code, employees));
  }
}

TEST(ShareCellRulesTest, CancelWarnsOnlyWhenAChangedPrimaryHeadsAdditionalAttorneys) {
  const std::string warning =
      "                                    WARNING         WARNING          WARNING\r\r"
      "The current coordinating attorney for this client is reflected in this list. The previous "
      "version of this list specified a different primary coordinating attorney. It is strongly "
      "recommended that you save this current list so that the changes are written to file. "
      "Failure to do so may result in inaccurate VAVE reports.\r\r"
      "Abort cancel to allow me to save this list to file?";
  const std::string reminder =
      "If you change your mind, you may return to this screen and save the changes at any time "
      "(recommended).";
  struct Case {
    const char* what;
    bool primary_changed;
    bool additional;
    std::optional<MessageAnswer> answer;  // absent: no question
    bool closes;
  };
  const Case cases[] = {
      {"unchanged primary", false, true, std::nullopt, true},
      {"changed, only the primary", true, false, std::nullopt, true},
      {"changed, stay to save", true, true, MessageAnswer::kYes, false},
      {"changed, leave anyway", true, true, MessageAnswer::kNo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMessageBox boxes;
    // The grid has "DMW" as primary and no stored entries. The added attorney goes in row 5, not
    // row 2, so the warning is not tied to the row just below the primary.
    AttorneyShareGrid grid("DMW", "");
    if (c.additional) grid.SetCode(5, "SLR ");
    if (c.answer) {
      boxes.Expect(MessageKind::kWarning, warning, MessageButtons::kYesNo, c.answer);
      // Answering No lets the cancel go on, with the reminder after the warning; answering Yes
      // keeps the form open.
      if (*c.answer == MessageAnswer::kNo) boxes.Expect(MessageKind::kInformation, reminder);
    }
    EXPECT_EQ(c.closes, ConfirmCancel(c.primary_changed, grid));
  }
}

TEST(ShareCellRulesTest, PrimaryAndDeleteMessages) {
  ScriptedMessageBox boxes;
  boxes.Expect(MessageKind::kError,
               "You may not change the primary Coordinating Attorney here. If you wish to do so, "
               "exit this screen and change the Coordinating Attorney on the client screen, then "
               "return here.");
  boxes.Expect(MessageKind::kInformation,
               "To delete an entry, highlight the Coordinating Attorney and select the first "
               "(blank) entry from the dropdown.");
  ShowPrimaryCodeRefusal();
  ExplainDeleteButton();
}

}  // namespace
}  // namespace cw
