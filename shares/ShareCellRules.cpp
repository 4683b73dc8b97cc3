/*
 * Carries out the share form's cell rules and its cancel check, each pairing a test with its own
 * message box so the caller only learns whether to accept or refuse. Share text is judged by
 * NormaliseTypedShare, codes are matched after trimming both sides, and the cancel check looks at
 * rows 2 to kRows for any code before it asks.
 */
#include "shares/ShareCellRules.h"

#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "shares/ShareText.h"

namespace cw {

void ShowPrimaryCodeRefusal() {
  ShowError(
      "You may not change the primary Coordinating Attorney here. If you wish to do so, exit "
      "this screen and change the Coordinating Attorney on the client screen, then return here.");
}

std::optional<std::string> LeaveShareCell(std::string_view text) {
  std::optional<std::string> share = NormaliseTypedShare(text);
  if (!share) ShowError("Percentage must be a number between 0.00 and 100.00.");
  return share;
}

bool LeaveCodeCell(std::string_view code, const std::vector<std::string>& employee_codes) {
  const std::string_view wanted = TrimAscii(code);
  // A blank code is accepted without searching the list, so clearing a row never shows the
  // message.
  if (wanted.empty()) return true;
  // Both sides are trimmed before comparing, so a listed "AB  " matches a typed " AB".
  const bool listed =
      std::any_of(employee_codes.begin(), employee_codes.end(),
                  [&](const std::string& employee) { return TrimAscii(employee) == wanted; });
  if (!listed) ShowInformation("Please select an employee from the dropdown list.");
  return listed;
}

void ExplainDeleteButton() {
  ShowInformation(
      "To delete an entry, highlight the Coordinating Attorney and select the first (blank) "
      "entry from the dropdown.");
}

bool ConfirmCancel(bool primary_changed, const AttorneyShareGrid& grid) {
  bool additional = false;
  // The loop starts at row 2 because row 1 is the primary; |= visits every later row without
  // stopping early.
  for (int row = 2; row <= AttorneyShareGrid::kRows; ++row)
    additional |= grid.HasCode(row);
  // When the stored primary matches or no additional attorney is named, Cancel closes at once and
  // no question is asked.
  if (!primary_changed || !additional) return true;
  const MessageAnswer answer = ShowMessage(
      MessageKind::kWarning,
      "                                    WARNING         WARNING          WARNING\r\r"
      "The current coordinating attorney for this client is reflected in this list. The "
      "previous version of this list specified a different primary coordinating attorney. It is "
      "strongly recommended that you save this current list so that the changes are written to "
      "file. Failure to do so may result in inaccurate VAVE reports.\r\r"
      "Abort cancel to allow me to save this list to file?",
      MessageButtons::kYesNo);
  // Yes means abort the cancel, so false keeps the form open.
  if (answer == MessageAnswer::kYes) return false;
  ShowInformation(
      "If you change your mind, you may return to this screen and save the changes at any time "
      "(recommended).");
  return true;
}

}  // namespace cw
