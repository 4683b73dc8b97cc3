/*
 * Drives CheckReplaceRequest through a table of find and replace requests, each scripted with the
 * message boxes it must raise and the answers given to them. It then checks the step, the focus
 * and the possibly corrected find text that the decision returns. A request carries the field, the
 * find and replace text, whether only selected rows change and how many rows are selected. A
 * callback answers the code-list check for code fields and counts its calls. Further tests cover
 * the scope text given to choice fields and requests made with no field chosen.
 */
#include <gtest/gtest.h>

#include <optional>

#include "grid/ReplaceRequest.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::ScriptedMessageBox;

// Looks a field up in ReplaceFieldList by its display name; an unknown name throws out_of_range,
// which fails the test instead of passing a bad field.
const ReplaceField& Entry(std::string_view name) {
  for (const ReplaceField& field : ReplaceFieldList()) {
    if (ReplaceFieldName(field) == name) return field;
  }
  throw std::out_of_range(std::string(name));
}

// One expected message box: its kind, exact text, buttons and scripted answer; plain information
// and error boxes leave the answer unset.
struct Box {
  MessageKind kind;
  std::string text;
  MessageButtons buttons = MessageButtons::kOk;
  std::optional<MessageAnswer> answer = std::nullopt;
};

// One request and its expected outcome; find_after is the find text the decision hands back, and
// code_valid is what the code-list callback returns.
struct Case {
  const char* what;
  const char* field;
  const char* find;
  const char* replace;
  bool selected_only;
  int selected;
  std::vector<Box> boxes;
  ReplaceStep step;
  ReplaceFocus focus;
  const char* find_after;
  bool code_valid = true;
};

// Scope ending of the confirmation when every client is changed, as opposed to the wording for
// selected rows only.
const char kAll[] = " for EVERY client in your database.";

// Builds the last confirmation before the replace goes ahead; text carries the field, the quoted
// values and the scope, and the default answer is Yes.
Box Confirm(const std::string& text, MessageAnswer answer = MessageAnswer::kYes) {
  return {MessageKind::kConfirmation,
          "Casewright is about to change each " + text +
              "\r\rAre you SURE this is what you want to do?",
          MessageButtons::kYesCancel, answer};
}

TEST(ReplaceRequestTest, RefusesOrConfirmsByTheFieldsRules) {
  const std::string lower_office =
      "The value you are searching for contains 1 or more lower case characters.\rThe field "
      "Office Code only allows upper case characters.\r\rDo you want Casewright to correct the "
      "search value so that it is all uppercase?";
  // Trimmed values that match, such as " Reno" and "Reno ", count as nothing to do. The length
  // check instead counts blanks: " Y" is two characters against Finance Charge's limit of 1, and
  // "N " is refused the same way as a replacement.
  const std::vector<Case> cases = {
      {"no rows selected closes",
       "City",
       "A",
       "B",
       true,
       0,
       {{MessageKind::kInformation,
         "No rows have been selected.  You may select multiple rows by\rusing the mouse in "
         "combination with the Shift or Control key."}},
       ReplaceStep::kClose,
       ReplaceFocus::kNone,
       "A"},
      {"same values after trimming",
       "City",
       " Reno",
       "Reno ",
       false,
       0,
       {{MessageKind::kInformation, "Nothing to do!  Please specify find and replace values."}},
       ReplaceStep::kStay,
       ReplaceFocus::kFind,
       " Reno"},
      {"both empty",
       "Phone 1",
       "",
       "",
       false,
       0,
       {{MessageKind::kInformation, "Nothing to do!  Please specify find and replace values."}},
       ReplaceStep::kStay,
       ReplaceFocus::kFind,
       ""},
      {"find blanks count against the limit",
       "Finance Charge",
       " Y",
       "N",
       false,
       0,
       {{MessageKind::kError,
         "The search value you have specified is invalid.  The Finance Charge\rfield is "
         "limited to 1 characters."}},
       ReplaceStep::kStay,
       ReplaceFocus::kFindSelected,
       " Y"},
      {"find too long",
       "Billing Rate Code",
       "ABC",
       "AB",
       false,
       0,
       {{MessageKind::kError,
         "The search value you have specified is invalid.  The Billing Rate Code\rfield is "
         "limited to 2 characters."}},
       ReplaceStep::kStay,
       ReplaceFocus::kFindSelected,
       "ABC"},
      {"replace too long, untrimmed",
       "Finance Charge",
       "Y",
       "N ",
       false,
       0,
       {{MessageKind::kError,
         "The replace value you have specified is invalid.  The Finance Charge\rfield is "
         "limited to 1 characters."}},
       ReplaceStep::kStay,
       ReplaceFocus::kReplaceSelected,
       "Y"},
      {"lower-case replacement refused",
       "Office Code",
       "01",
       "0a",
       false,
       0,
       {{MessageKind::kWarning,
         "The field Office Code will not accept any lowercase characters.\rPlease re-enter a "
         "valid replacement value."}},
       ReplaceStep::kStay,
       ReplaceFocus::kReplace,
       "01"},
      {"lower-case find corrected",
       "Office Code",
       "0a",
       "02",
       true,
       3,
       {{MessageKind::kWarning, lower_office, MessageButtons::kOkCancel, MessageAnswer::kOk},
        Confirm("Office Code of '0A' to '02' for the row(s) you have selected.")},
       ReplaceStep::kGo,
       ReplaceFocus::kNone,
       "0A"},
      {"lower-case find not corrected",
       "Office Code",
       "0a",
       "02",
       false,
       0,
       {{MessageKind::kWarning, lower_office, MessageButtons::kOkCancel, MessageAnswer::kCancel}},
       ReplaceStep::kStay,
       ReplaceFocus::kFind,
       "0a"},
      {"text field takes any case",
       "Last Name",
       "smith",
       "Smythe",
       false,
       0,
       {Confirm("Last Name of 'smith' to 'Smythe'" + std::string(kAll))},
       ReplaceStep::kGo,
       ReplaceFocus::kNone,
       "smith"},
      {"address entry named by its line",
       "Address Line 1",
       "1 Main",
       "2 Main",
       false,
       0,
       {Confirm("Address Line 1 of '1 Main' to '2 Main'" + std::string(kAll),
                MessageAnswer::kCancel)},
       ReplaceStep::kClose,
       ReplaceFocus::kNone,
       "1 Main"},
      {"threshold with a letter",
       "Threshold",
       "100",
       "1O0",
       false,
       0,
       {{MessageKind::kError, "The Threshold value must be a number between 0 and 99999."}},
       ReplaceStep::kStay,
       ReplaceFocus::kReplaceSelected,
       "100"},
      {"negative threshold",
       "Threshold",
       "100",
       "-5",
       false,
       0,
       {{MessageKind::kError, "The Threshold value must be a number between 0 and 99999."}},
       ReplaceStep::kStay,
       ReplaceFocus::kReplaceSelected,
       "100"},
      {"empty threshold",
       "Threshold",
       "100",
       "",
       false,
       0,
       {{MessageKind::kError, "The Threshold value must be a number between 0 and 99999."}},
       ReplaceStep::kStay,
       ReplaceFocus::kReplaceSelected,
       "100"},
      {"largest threshold",
       "Threshold",
       "0",
       "99999",
       false,
       0,
       {Confirm("Threshold of '0' to '99999'" + std::string(kAll))},
       ReplaceStep::kGo,
       ReplaceFocus::kNone,
       "0"},
      {"code refused by its list",
       "Office Code",
       "01",
       "09",
       false,
       0,
       {},
       ReplaceStep::kStay,
       ReplaceFocus::kReplaceSelected,
       "01",
       false},
      {"sales tax goes to its choice dialog, same values allowed",
       "Sales Tax",
       "",
       "",
       true,
       2,
       {},
       ReplaceStep::kChooseCodes,
       ReplaceFocus::kNone,
       ""},
  };
  // Each case gets a fresh set of scripted boxes, so expectations from one case cannot carry into
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMessageBox boxes;
    for (const Box& box : c.boxes)
      boxes.Expect(box.kind, box.text, box.buttons, box.answer);
    int code_checks = 0;
    // The callback checks that it is asked only about fields of code kind 'O' with the replace
    // text untouched, and it returns the case's verdict.
    const ReplaceDecision decision =
        CheckReplaceRequest({&Entry(c.field), c.find, c.replace, c.selected_only, c.selected},
                            [&](const ReplaceField& field, const std::string& replace) {
                              ++code_checks;
                              EXPECT_EQ(field.code_kind, 'O');
                              EXPECT_EQ(replace, c.replace);
                              return c.code_valid;
                            });
    EXPECT_EQ(decision.step, c.step);
    EXPECT_EQ(decision.focus, c.focus);
    EXPECT_EQ(decision.find, c.find_after);
    // The code list must be asked exactly for Office Code requests that passed the earlier checks.
    // It is not asked when the request closed, or when a case rule sent focus back to the find or
    // replace box; the refused lower-case replacement, for example, ends before the list is asked.
    EXPECT_EQ(code_checks > 0,
              std::string(c.field) == "Office Code" && c.step != ReplaceStep::kClose &&
                  c.focus != ReplaceFocus::kFind && c.focus != ReplaceFocus::kReplace);
  }
}

// Choice fields never reach the code callback, which throws if called, and get only the scope
// ending for their later dialog.
TEST(ReplaceRequestTest, ChoiceFieldsGetTheScopeText) {
  ScriptedMessageBox boxes;
  const auto no_codes = [](const ReplaceField&, const std::string&) -> bool {
    throw std::logic_error("no code list for this field");
  };
  EXPECT_EQ(CheckReplaceRequest({&Entry("Electronic Billing Codes"), "", "", true, 1}, no_codes)
                .scope_text,
            " for the row(s) you have selected.");
  EXPECT_EQ(CheckReplaceRequest({&Entry("Sales Tax"), "", "", false, 0}, no_codes).scope_text,
            kAll);
}

// With no field chosen, the selected-rows check still comes first. Only when it passes is a field
// asked for, with focus on the Look In list. The find text comes back unchanged either way.
TEST(ReplaceRequestTest, WithoutAFieldAsksForOneAfterTheRowCheck) {
  struct NoFieldCase {
    const char* what;
    bool selected_only;
    int selected;
    std::string message;
    ReplaceStep step;
    ReplaceFocus focus;
  };
  const std::vector<NoFieldCase> cases = {
      {"no rows to search closes first", true, 0,
       "No rows have been selected.  You may select multiple rows by\rusing the mouse in "
       "combination with the Shift or Control key.",
       ReplaceStep::kClose, ReplaceFocus::kNone},
      {"the list gets the focus", false, 0,
       "Please choose the field to change in the \"Look In\" list.", ReplaceStep::kStay,
       ReplaceFocus::kField},
  };
  const auto no_codes = [](const ReplaceField&, const std::string&) -> bool {
    throw std::logic_error("no code list without a field");
  };
  for (const NoFieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMessageBox boxes;
    boxes.Expect(MessageKind::kInformation, c.message);
    const ReplaceDecision decision =
        CheckReplaceRequest({nullptr, "a", "b", c.selected_only, c.selected}, no_codes);
    EXPECT_EQ(decision.step, c.step);
    EXPECT_EQ(decision.focus, c.focus);
    EXPECT_EQ(decision.find, "a");
  }
}

}  // namespace
}  // namespace cw
