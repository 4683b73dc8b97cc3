/*
 * Checks a find and replace request in a fixed order: the selection, the field, nothing to do,
 * lengths, letter case, the whole number, the code list, and finally the user's confirmation. The
 * first check that fails shows its message and returns kStay with the box to focus. The returned
 * find text may be the upper-cased correction. Sales tax and billing codes skip the nothing-to-do
 * and length checks and end at kChooseCodes, passing on the scope sentence so that the choice
 * dialog can finish its question.
 */
#include "grid/ReplaceRequest.h"

#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

namespace cw {
namespace {

// The scope text stays empty when staying.
ReplaceDecision Stay(ReplaceFocus focus, const std::string& find) {
  return {ReplaceStep::kStay, focus, find, ""};
}

// For example, ("search", "City", 30) gives "The search value you have specified is invalid.  The
// City" and, on a new line, "field is limited to 30 characters.".
std::string LimitMessage(const char* value, const std::string& name, int limit) {
  return std::string("The ") + value + " value you have specified is invalid.  The " + name +
         "\rfield is limited to " + std::to_string(limit) + " characters.";
}

// Trims first, so " 42 " passes. "" fails, "100000" fails on its 6 digits, and "-1" fails on the
// sign.
bool IsWholeNumberUpTo99999(const std::string& text) {
  const std::string_view digits = TrimAscii(text);
  return !digits.empty() && digits.size() <= 5 &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ReplaceDecision CheckReplaceRequest(
    const ReplaceRequest& request,
    const std::function<bool(const ReplaceField&, const std::string&)>& code_is_valid) {
  std::string find = request.find;
  // Checked before the field, so an empty selection closes the dialog even when no field is
  // chosen.
  if (request.selected_rows_only && request.selected_rows == 0) {
    ShowInformation(
        "No rows have been selected.  You may select multiple rows by\rusing the mouse in "
        "combination with the Shift or Control key.");
    return {ReplaceStep::kClose, ReplaceFocus::kNone, find, ""};
  }
  if (request.field == nullptr) {
    ShowInformation("Please choose the field to change in the \"Look In\" list.");
    return Stay(ReplaceFocus::kField, find);
  }
  const ReplaceField& field = *request.field;
  const std::string name = ReplaceFieldName(field);
  const bool chosen =
      field.kind == ReplaceKind::kBillingCodes || field.kind == ReplaceKind::kSalesTax;
  const std::string& replace = request.replace;

  // Compared trimmed, so "ABC " against "ABC", or two empty boxes, count as nothing to do.
  if (!chosen && TrimAscii(find) == TrimAscii(replace)) {
    ShowInformation("Nothing to do!  Please specify find and replace values.");
    return Stay(ReplaceFocus::kFind, find);
  }
  // The untrimmed texts are measured, so blanks around a value count against the limit.
  if (field.limit > 0) {
    const auto limit = static_cast<size_t>(field.limit);
    if (find.size() > limit) {
      ShowError(LimitMessage("search", name, field.limit));
      return Stay(ReplaceFocus::kFindSelected, find);
    }
    if (replace.size() > limit) {
      ShowError(LimitMessage("replace", name, field.limit));
      return Stay(ReplaceFocus::kReplaceSelected, find);
    }
  }
  if (field.upper_case) {
    // A lower-case replacement is refused outright, while a lower-case find text is offered a
    // correction below.
    if (replace != ToUpperAscii(replace)) {
      ShowWarning("The field " + name + " will not accept any lowercase characters." +
                  "\rPlease re-enter a valid replacement value.");
      return Stay(ReplaceFocus::kReplace, find);
    }
    if (find != ToUpperAscii(find)) {
      const MessageAnswer answer = ShowMessage(
          MessageKind::kWarning,
          "The value you are searching for contains 1 or more lower case characters.\rThe "
          "field " +
              name + " only allows upper case characters." +
              "\r\rDo you want Casewright to correct the search value so that it is all "
              "uppercase?",
          MessageButtons::kOkCancel);
      // On Cancel the find text is kept as typed.
      if (answer != MessageAnswer::kOk) return Stay(ReplaceFocus::kFind, find);
      find = ToUpperAscii(find);
    }
  }
  // The message names Threshold because Threshold is the only entry in the list with whole_number
  // set.
  if (field.whole_number && !IsWholeNumberUpTo99999(replace)) {
    ShowError("The Threshold value must be a number between 0 and 99999.");
    return Stay(ReplaceFocus::kReplaceSelected, find);
  }
  // Only the replacement is checked against the code list. code_is_valid tells the user itself why
  // a code is refused.
  if (field.code_kind != 0 && !code_is_valid(field, replace)) {
    return Stay(ReplaceFocus::kReplaceSelected, find);
  }

  const std::string scope = request.selected_rows_only ? " for the row(s) you have selected."
                                                       : " for EVERY client in your database.";
  // The choice dialog asks its own confirmation, so the chosen fields skip the question below.
  if (chosen) return {ReplaceStep::kChooseCodes, ReplaceFocus::kNone, find, scope};
  const MessageAnswer answer =
      ShowMessage(MessageKind::kConfirmation,
                  "Casewright is about to change each " + name + " of '" + find + "' to '" +
                      replace + "'" + scope + "\r\rAre you SURE this is what you want to do?",
                  MessageButtons::kYesCancel);
  // Anything but Yes closes the dialog rather than returning to the boxes.
  if (answer != MessageAnswer::kYes) return {ReplaceStep::kClose, ReplaceFocus::kNone, find, ""};
  return {ReplaceStep::kGo, ReplaceFocus::kNone, find, scope};
}

}  // namespace cw
