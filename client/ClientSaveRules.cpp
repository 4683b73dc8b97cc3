/*
 * Implements the save rules that need no screen. The two required-text checks share one helper,
 * which shows the error message itself. Each derived text trims the last name before cutting it.
 */
#include "client/ClientSaveRules.h"

#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

namespace cw {
namespace {

bool RequireText(std::string_view text, const char* message) {
  if (!TrimAscii(text).empty()) return true;
  ShowError(message);
  return false;
}

// substr clamps to the length, so a trimmed name shorter than ten characters is compared whole: "
// Smith " gives "Smith".
std::string_view First10(std::string_view last_name) {
  return TrimAscii(last_name).substr(0, 10);
}

}  // namespace

bool CheckClientLastName(std::string_view name_box_text) {
  return RequireText(name_box_text, kLastNameRequiredText);
}

bool CheckClientCode(std::string_view code_box_text) {
  return RequireText(code_box_text, kClientCodeRequiredText);
}

bool ConfirmInactiveAttorney() {
  return AskYesNo(kAssignInactiveAttorneyQuestion);
}

std::string First6LastName(std::string_view last_name) {
  std::string first6 = ToUpperAscii(TrimAscii(last_name).substr(0, 6));
  // The cut leaves at most six characters, so the padding is never negative: "ab" becomes "AB
  // ", and "Robertson" becomes "ROBERT" with nothing appended.
  first6.append(6 - first6.size(), ' ');
  return first6;
}

bool ThresholdBoxIsEmpty(std::string_view threshold_box_text) {
  const std::string_view text = TrimAscii(threshold_box_text);
  // Only the exact text "0" counts as no threshold; "0.00" keeps its value.
  return text.empty() || text == "0";
}

bool MattersMustFollow(bool editing, std::string_view start_cca, std::string_view start_last_name,
                       std::string_view saved_cca, std::string_view saved_last_name) {
  if (!editing) return false;
  return TrimAscii(start_cca) != TrimAscii(saved_cca) ||
         First10(start_last_name) != First10(saved_last_name);
}

}  // namespace cw
