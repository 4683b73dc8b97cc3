/*
 * Checks the two boxes of a lookup pair against code lists, and works out the description shown
 * while typing. FindExactCode puts the code-order table on the record whose code matches the typed
 * text in its exact case. LiveDescription and ValidateCode build on that search, and
 * MoveToRecordOf carries the description-order table to the same record through a bookmark.
 * ValidateDescription relies on that placing: it compares the text only with the record the
 * code-order table already stands on. Rules particular to one list plug into ValidateCode through
 * the CodeListRules hooks.
 */
#include "lookups/CodeValidation.h"

#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/bus/SuiteMessageNames.h"

namespace cw {
namespace {

// Position 0 holds the shown text and position 1 the code, as in the code-list layout.
std::string ShownText(const Table& table) {
  return table.FieldAt(0).AsString();
}
std::string CodeOf(const Table& table) {
  return table.FieldAt(1).AsString();
}

// These three tags are exactly the ones AddCodeRequestForTag answers for, so the request built
// after a yes is always present.
bool OffersAdding(int code_box_tag) {
  return code_box_tag == kOfficeCodeBoxTag || code_box_tag == kClientType1CodeBoxTag ||
         code_box_tag == kClientType2CodeBoxTag;
}

// Looks the code up and fills the description; the answer for a non-empty code.
bool CheckListedCode(LookupPairTexts& boxes, const std::string& trimmed, ValidationMode mode,
                     Table& codes, Table& descriptions, const CodeListRules& rules) {
  // Any match, even one only in another case, moves descriptions. The description text is filled
  // only for an exact match.
  const CodeMatch match = FindExactCode(codes, boxes.code);
  if (match != CodeMatch::kNotFound) MoveToRecordOf(descriptions, codes);
  if (match == CodeMatch::kExact || match == CodeMatch::kExactFurtherOn) {
    boxes.description = ShownText(codes);
    return true;
  }
  if (match == CodeMatch::kCaseOnly && rules.on_case_only) {
    if (const std::optional<bool> answer = rules.on_case_only(boxes)) return *answer;
  }
  if (mode == ValidationMode::kNotValidated) {
    if (!trimmed.empty()) boxes.description = kNotFoundText;
    return true;
  }
  ShowWarning(kValidEntryRequired);
  return false;
}

}  // namespace

// Example: typed "ab", with records "AB" then "ab" in key order. The search lands on "AB", which
// differs; the loop steps to "ab", which equals, giving kExactFurtherOn with the table on "ab".
// With only "AB", the loop leaves the matching records and answers kCaseOnly.
CodeMatch FindExactCode(Table& codes, std::string_view typed) {
  // A list the data module could not open reads like one that fails.
  if (!codes.IsOpen()) throw DataError(0, "The code list is not open.");
  const std::string trimmed(TrimAscii(typed));
  // The key search gets the text as typed, trailing blanks included. The comparisons below use the
  // trimmed text.
  if (!codes.FindKey({std::string(typed)})) return CodeMatch::kNotFound;
  if (CodeOf(codes) == trimmed) return CodeMatch::kExact;
  const std::string upper = ToUpperAscii(trimmed);
  for (codes.Next(); !codes.Eof() && ToUpperAscii(CodeOf(codes)) == upper; codes.Next()) {
    if (CodeOf(codes) == trimmed) return CodeMatch::kExactFurtherOn;
  }
  return CodeMatch::kCaseOnly;
}

// The bookmark names the same record only when both tables are over one file. Any refusal from the
// record manager becomes false.
bool MoveToRecordOf(Table& target, Table& source) {
  if (source.IsEmpty() || target.state() != TableState::kBrowse) return false;
  try {
    target.GotoBookmark(source.GetBookmark());
    return true;
  } catch (const DataError&) {
    return false;
  }
}

// On kExact the descriptions table is not moved here. A caller that needs it there moves it
// itself.
std::optional<std::string> LiveDescription(std::string_view typed, Table& codes,
                                           Table& descriptions) {
  if (TrimAscii(typed).empty()) return std::string();
  if (!codes.IsOpen()) return std::nullopt;
  switch (FindExactCode(codes, typed)) {
    case CodeMatch::kExact:
      return ShownText(codes);
    case CodeMatch::kExactFurtherOn:
      MoveToRecordOf(descriptions, codes);
      return ShownText(codes);
    case CodeMatch::kCaseOnly:
    case CodeMatch::kNotFound:
      break;
  }
  return std::string(kNotFoundText);
}

std::optional<AddCodeRequest> AddCodeRequestForTag(int code_box_tag) {
  if (code_box_tag == kOfficeCodeBoxTag) {
    return AddCodeRequest{kMsgAddOfficecode, "Sending message to CwMain: Add Office code"};
  }
  if (code_box_tag == kClientType1CodeBoxTag || code_box_tag == kClientType2CodeBoxTag) {
    return AddCodeRequest{kMsgAddClientType, "Sending message to CwMain: Add Client Type code"};
  }
  return std::nullopt;
}

bool ValidateCode(LookupPairTexts& boxes, ValidationMode mode, Table& codes, Table& descriptions,
                  const CodeValidationContext& context) {
  // Cleared first, so the add-offer test below sees only a NOT FOUND set during this call.
  boxes.description.clear();
  const std::string trimmed(TrimAscii(boxes.code));
  if (context.rules.before_lookup) {
    if (const std::optional<bool> answer = context.rules.before_lookup(boxes)) return *answer;
  }

  bool answer = true;
  if (trimmed.empty()) {
    if (mode == ValidationMode::kRequired) {
      ShowWarning(kValidEntryRequired);
      answer = false;
    }
  } else {
    try {
      answer = CheckListedCode(boxes, trimmed, mode, codes, descriptions, context.rules);
    } catch (const DataError&) {
      boxes.description = kNotFoundText;
      if (mode != ValidationMode::kNotValidated) {
        ShowWarning(kValidEntryRequired);
        answer = false;
      }
    }
  }

  // The offer needs a NOT FOUND description. That arises for a missing code under the
  // not-validated mode, or for an unreadable list. A refusal in any other mode leaves the
  // description empty and asks nothing. Taking the offer answers false, so the box keeps focus.
  if (OffersAdding(boxes.code_box_tag) && boxes.description == kNotFoundText &&
      !context.save_button_focused && AskYesNo(kAddCodeQuestion)) {
    const std::optional<AddCodeRequest> request = AddCodeRequestForTag(boxes.code_box_tag);
    context.broadcast(request->message_name, request->text);
    answer = false;
  }
  return answer;
}

// The description is trimmed before the comparison; the record's shown text is compared as stored.
// A closed or empty list matches nothing.
bool ValidateDescription(LookupPairTexts& boxes, ValidationMode mode, const Table& codes,
                         bool show_message, std::string_view word) {
  if (boxes.description.empty()) {
    if (mode != ValidationMode::kRequired) return true;
    ShowWarning(kValidEntryRequired);
    return false;
  }
  if (codes.IsOpen() && !codes.IsEmpty() && TrimAscii(boxes.description) == ShownText(codes)) {
    boxes.code = CodeOf(codes);
    return true;
  }
  if (show_message) {
    ShowInformation("No such " + std::string(word) +
                    " or employee inactive.  Please select from list.");
  }
  return false;
}

}  // namespace cw
