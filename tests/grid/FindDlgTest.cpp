/*
 * Tests the find-and-replace dialog, built with the count of selected rows and a callback that
 * checks replacement codes. The fixture's callback records each replacement it is asked about. It
 * can answer listed or not listed, or throw a DataError. Cases type the find and replace texts key
 * by key, pick a "Look In" entry and press Replace or Cancel. They then compare the scripted boxes
 * in order, the focus and selection, Go(), and the ReplaceRun the dialog hands back. For the Sales
 * Tax and Electronic Billing Codes entries, Replace opens a modal code-choice dialog that a zero
 * timer drives.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <optional>
#include <vector>

#include "data/DataError.h"
#include "grid/CodeChoiceReplace.h"
#include "grid/FindDlgU.h"
#include "platform/qt/RecordText.h"
#include "tests/grid/DialogDriver.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::ClickButton;
using testing::ClickRadio;
using testing::FocusIn;
using testing::ScriptedMessageBox;
using testing::ShowActive;
using testing::TypeText;

// Tails of the dialog's messages; "\r" is the line break in message text.
const char kSure[] = "\r\rAre you SURE this is what you want to do?";
const char kNoRows[] =
    "No rows have been selected.  You may select multiple rows by\rusing the mouse in "
    "combination with the Shift or Control key.";

// The list's place of the entry messages call `name`; -1 for none.
int EntryIndex(const char* name) {
  // nullptr stands for no entry, and Fill passes -1 so the combo box shows none.
  if (name == nullptr) return -1;
  // Relies on the "Look In" combo listing its entries in the order of ReplaceFieldList.
  const auto entries = ReplaceFieldList();
  for (size_t index = 0; index < entries.size(); ++index) {
    if (ReplaceFieldName(entries[index]) == name) return static_cast<int>(index);
  }
  // An unknown name fails the test but still returns -1, so the case runs on.
  ADD_FAILURE() << "no entry " << name;
  return -1;
}

// One scripted message box; the defaults fit an information box that only offers OK.
struct Box {
  MessageKind kind;
  std::string text;
  MessageButtons buttons = MessageButtons::kOk;
  std::optional<MessageAnswer> answer = std::nullopt;
};

// What the code list says of a replacement.
enum class CodeList { kListed, kNotListed, kUnreadable };

class FindDlgTest : public ::testing::Test {
 protected:
  // A dialog for `selected_rows` rows whose code check answers by `codes_`
  // and notes the codes it was asked about.
  std::unique_ptr<TFindDlgF> Open(int selected_rows) {
    auto dialog = std::make_unique<TFindDlgF>(
        selected_rows, [this](const ReplaceField&, const std::string& replace) {
          checked_codes_.push_back(replace);
          // The DataError text is expected to reach the user as an error box, as the "code list
          // unreadable" case scripts.
          if (codes_ == CodeList::kUnreadable) throw DataError(0, "The code list is locked.");
          return codes_ == CodeList::kListed;
        });
    // Shown active so typed keys and focus checks reach the dialog.
    ShowActive(*dialog);
    return dialog;
  }

  // Types `find` and `replace` into the boxes and picks the entry `field`.
  static void Fill(TFindDlgF& dialog, const char* field, const std::string& find,
                   const std::string& replace) {
    TypeText(dialog.findChild<QLineEdit*>("Edit1"), QString::fromStdString(find));
    TypeText(dialog.findChild<QLineEdit*>("Edit2"), QString::fromStdString(replace));
    // Picks the entry by index, with no user event.
    dialog.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(EntryIndex(field));
  }

  // Shared by every case in a test; each case scripts its own boxes before opening its dialog.
  ScriptedMessageBox boxes_;
  CodeList codes_ = CodeList::kListed;
  std::vector<std::string> checked_codes_;
};

// The scope is preset from the row count: 0 rows checks "Replace all occurrences", more checks
// "Search selected rows only".
TEST_F(FindDlgTest, OpensWithTheScopeOfTheSelectionAndNoField) {
  for (int selected : {0, 1, 12}) {
    SCOPED_TRACE(selected);
    const auto dialog = Open(selected);
    EXPECT_EQ(dialog->windowTitle(), "Find and Replace");
    const auto scope = dialog->findChild<QWidget*>("RadioGroup2")->findChildren<QRadioButton*>();
    ASSERT_EQ(scope.size(), 2);
    EXPECT_EQ(scope[0]->text(), "Search selected rows only");
    EXPECT_EQ(scope[0]->isChecked(), selected != 0);
    EXPECT_EQ(scope[1]->text(), "Replace all occurrences");
    EXPECT_EQ(scope[1]->isChecked(), selected == 0);
    const auto* fields = dialog->findChild<QComboBox*>("ComboBox2");
    EXPECT_FALSE(fields->isEditable());
    EXPECT_EQ(fields->currentIndex(), -1);
    // Twenty entries. Index 9 is a label indented to sit under the entry group above it.
    ASSERT_EQ(fields->count(), 20);
    EXPECT_EQ(fields->itemText(1), "Addr Info:  Address Line 1");
    EXPECT_EQ(fields->itemText(9), "                  Phone 2");
    // Go() stays false until a replace is confirmed.
    EXPECT_FALSE(dialog->Go());
  }
}

TEST_F(FindDlgTest, ReplaceChecksTheValuesAndConfirms) {
  struct Case {
    const char* what;
    int selected_rows;
    int scope_click;  // radio button of RadioGroup2 clicked first; -1 none
    const char* field;
    std::string find;
    std::string replace;
    std::vector<Box> boxes;
    const char* button;
    bool stays_open;
    const char* focus;          // with the dialog open
    const char* selected_text;  // of the focused box; nullptr: not checked
    bool go;
    std::string find_after;          // the find box and Run().find, record text
    std::vector<std::string> codes;  // replacements the code check saw
    CodeList code_list = CodeList::kListed;
  };
  const std::string lower_office =
      "The value you are searching for contains 1 or more lower case characters.\rThe field "
      "Office Code only allows upper case characters.\r\rDo you want Casewright to correct the "
      "search value so that it is all uppercase?";
  // A selected-rows scope with no selection shows kNoRows and closes the dialog with Go() false.
  // Find and replace texts that differ only in blanks count as nothing to do.
  const std::vector<Case> cases = {
      {"selected rows only without a selection",
       0,
       0,
       "City",
       "A",
       "B",
       {{MessageKind::kInformation, kNoRows}},
       "BitBtnReplace",
       false,
       nullptr,
       nullptr,
       false,
       "A",
       {}},
      {"no field chosen",
       0,
       -1,
       nullptr,
       "A",
       "B",
       {{MessageKind::kInformation, "Please choose the field to change in the \"Look In\" list."}},
       "BitBtnReplace",
       true,
       "ComboBox2",
       nullptr,
       false,
       "A",
       {}},
      {"nothing to do",
       2,
       -1,
       "City",
       "Reno ",
       " Reno",
       {{MessageKind::kInformation, "Nothing to do!  Please specify find and replace values."}},
       "BitBtnReplace",
       true,
       "Edit1",
       nullptr,
       false,
       "Reno ",
       {}},
      {"find value too long",
       0,
       -1,
       "Billing Rate Code",
       "ABC",
       "AB",
       {{MessageKind::kError,
         "The search value you have specified is invalid.  The Billing Rate Code\rfield is "
         "limited to 2 characters."}},
       "BitBtnReplace",
       true,
       "Edit1",
       "ABC",
       false,
       "ABC",
       {}},
      {"lower-case find corrected",
       3,
       -1,
       "Office Code",
       "0a",
       "02",
       {{MessageKind::kWarning, lower_office, MessageButtons::kOkCancel, MessageAnswer::kOk},
        {MessageKind::kConfirmation,
         "Casewright is about to change each Office Code of '0A' to '02' for the row(s) you "
         "have selected." +
             std::string(kSure),
         MessageButtons::kYesCancel, MessageAnswer::kYes}},
       "BitBtnReplace",
       false,
       nullptr,
       nullptr,
       true,
       "0A",
       {"02"}},
      {"lower-case find left as typed",
       0,
       -1,
       "Office Code",
       "0a",
       "02",
       {{MessageKind::kWarning, lower_office, MessageButtons::kOkCancel, MessageAnswer::kCancel}},
       "BitBtnReplace",
       true,
       "Edit1",
       nullptr,
       false,
       "0a",
       {}},
      {"code not in its list",
       0,
       -1,
       "Office Code",
       "01",
       "09",
       {},
       "BitBtnReplace",
       true,
       "Edit2",
       "09",
       false,
       "01",
       {"09"},
       CodeList::kNotListed},
      {"code list unreadable",
       0,
       -1,
       "Client Type 1 Code",
       "01",
       "09",
       {{MessageKind::kError, "The code list is locked."}},
       "BitBtnReplace",
       true,
       "Edit2",
       nullptr,
       false,
       "01",
       {"09"},
       CodeList::kUnreadable},
      {"last name confirmed",
       0,
       -1,
       "Last Name",
       "SMITH",
       "SMYTHE",
       {{MessageKind::kConfirmation,
         "Casewright is about to change each Last Name of 'SMITH' to 'SMYTHE' for EVERY client "
         "in your database." +
             std::string(kSure),
         MessageButtons::kYesCancel, MessageAnswer::kYes}},
       "BitBtnReplace",
       false,
       nullptr,
       nullptr,
       true,
       "SMITH",
       {}},
      {"last name with an accent",
       0,
       -1,
       "Last Name",
       "M\u00fcller",
       "Mueller",
       {{MessageKind::kConfirmation,
         "Casewright is about to change each Last Name of 'M\xfcller' to 'Mueller' for EVERY "
         "client in your database." +
             std::string(kSure),
         MessageButtons::kYesCancel, MessageAnswer::kYes}},
       "BitBtnReplace",
       false,
       nullptr,
       nullptr,
       true,
       "M\xfcller",
       {}},
      {"confirmation cancelled",
       4,
       1,
       "City",
       "Reno",
       "Sparks",
       {{MessageKind::kConfirmation,
         "Casewright is about to change each City of 'Reno' to 'Sparks' for EVERY client in "
         "your database." +
             std::string(kSure),
         MessageButtons::kYesCancel, MessageAnswer::kCancel}},
       "BitBtnReplace",
       false,
       nullptr,
       nullptr,
       false,
       "Reno",
       {}},
      {"cancel button",
       1,
       -1,
       "City",
       "Reno",
       "Sparks",
       {},
       "BitBtn3",
       false,
       nullptr,
       nullptr,
       false,
       "Reno",
       {}},
  };
  // The order inside the dialog follows from the cases. The case check comes before the code
  // check, since "left as typed" checks no code. Last Name and City never reach the code check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the check's answer from the case name before the dialog opens; every other case gets
    // kListed.
    codes_ = std::string(c.what) == "code list unreadable"   ? CodeList::kUnreadable
             : std::string(c.what) == "code not in its list" ? CodeList::kNotListed
                                                             : CodeList::kListed;
    // Cleared so each case compares only the codes its own run checked.
    checked_codes_.clear();
    for (const Box& box : c.boxes)
      boxes_.Expect(box.kind, box.text, box.buttons, box.answer);
    const auto dialog = Open(c.selected_rows);
    // -1 keeps the scope preset from the row count.
    ClickRadio(*dialog, "RadioGroup2", c.scope_click);
    Fill(*dialog, c.field, c.find, c.replace);
    ClickButton(*dialog, c.button);
    // Every scripted box must have been shown, in its order.
    EXPECT_TRUE(boxes_.AllExpectedShown());
    EXPECT_EQ(dialog->isVisible(), c.stays_open);
    if (c.focus != nullptr) {
      EXPECT_TRUE(FocusIn(*dialog, c.focus)) << c.focus;
    }
    // Only set when `focus` names a line edit, whose selection is then read.
    if (c.selected_text != nullptr) {
      EXPECT_EQ(dialog->findChild<QLineEdit*>(c.focus)->selectedText(), c.selected_text);
    }
    EXPECT_EQ(dialog->Go(), c.go);
    EXPECT_EQ(dialog->result() == QDialog::Accepted, c.go);
    EXPECT_EQ(checked_codes_, c.codes);
    // Read back as record text. The find box holds the corrected "0A" after OK, and keeps "Reno "
    // with its blank.
    EXPECT_EQ(RecordText(dialog->findChild<QLineEdit*>("Edit1")->text()), c.find_after);
    const ReplaceRun run = dialog->Run();
    // The run points into ReplaceFieldList itself, so the pointer, not just the name, must match;
    // with no field chosen it is nullptr.
    EXPECT_EQ(run.field, c.field == nullptr ? nullptr : &ReplaceFieldList()[EntryIndex(c.field)]);
    EXPECT_EQ(run.find, c.find_after);
    // The replace text is passed on as typed, converted to record text.
    EXPECT_EQ(run.replace, RecordText(QString::fromStdString(c.replace)));
    // Selected rows only when button 0 was clicked, or nothing was clicked and rows were selected.
    // For example, 4 rows with button 1 clicked gives false.
    EXPECT_EQ(run.selected_rows_only,
              c.scope_click == 0 || (c.scope_click < 0 && c.selected_rows > 0));
    // Plain fields never fill the choice members.
    EXPECT_EQ(run.from_choice, "");
    EXPECT_EQ(run.to_choice, "");
  }
}

TEST_F(FindDlgTest, ChoiceFieldsAreDecidedInTheirChoiceDialog) {
  struct Case {
    const char* what;
    const char* field;
    int selected_rows;
    const char* caption;  // of the choice dialog
    int from;
    int to;
    std::string question;
    MessageAnswer answer;
    bool go;
    const char* from_choice;
    const char* to_choice;
  };
  const std::vector<Case> cases = {
      {"sales tax confirmed", "Sales Tax", 2, "Sales Tax Find and Replace", 4, 0,
       "Casewright is about to change each sales tax specification of 'Fees only' to 'None' for "
       "the row(s) you have selected." +
           std::string(kSure),
       MessageAnswer::kYes, true, "4", "0"},
      {"billing codes cancelled", "Electronic Billing Codes", 0, "Electronic Billing Code Replace",
       4, 0,
       "Casewright is about to change each electronic billing code specification of 'Task' to "
       "'None' for EVERY client in your database." +
           std::string(kSure),
       MessageAnswer::kCancel, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.Expect(MessageKind::kConfirmation, c.question, MessageButtons::kYesCancel, c.answer);
    const auto dialog = Open(c.selected_rows);
    // Choice fields need no find or replace text.
    Fill(*dialog, c.field, "", "");
    bool chosen = false;
    // The choice dialog runs modally, so the Replace click below returns only after it closes. A
    // zero timer fires inside that modal loop.
    QTimer::singleShot(0, [&] {
      auto* choice = qobject_cast<TCodeChoiceReplaceF*>(QApplication::activeModalWidget());
      // No modal dialog means `chosen` stays false and the check after the click reports it.
      if (choice == nullptr) return;
      chosen = true;
      EXPECT_EQ(choice->windowTitle(), c.caption);
      ShowActive(*choice);
      ClickRadio(*choice, "RadioGroupFrom", c.from);
      ClickRadio(*choice, "RadioGroupTo", c.to);
      ClickButton(*choice, "BitBtnReplace");
      // Closes the choice dialog if Replace left it open, so the outer click can return.
      if (choice->isVisible()) choice->done(QDialog::Rejected);
    });
    ClickButton(*dialog, "BitBtnReplace");
    EXPECT_TRUE(chosen) << "no choice dialog";
    EXPECT_TRUE(boxes_.AllExpectedShown());
    // The find dialog closes whether the choice was confirmed or cancelled.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Go(), c.go);
    const ReplaceRun run = dialog->Run();
    EXPECT_EQ(run.field, &ReplaceFieldList()[EntryIndex(c.field)]);
    // The choices reach the run only when confirmed; a cancelled question leaves both "".
    EXPECT_EQ(run.from_choice, c.from_choice);
    EXPECT_EQ(run.to_choice, c.to_choice);
    EXPECT_EQ(run.selected_rows_only, c.selected_rows > 0);
  }
}

}  // namespace
}  // namespace cw
