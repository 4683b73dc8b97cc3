/*
 * Drives the two code-choice replace dialogs, sales tax and billing codes, through their shared
 * base TCodeChoiceReplaceF. Each is built with a scope sentence that ends its confirmation text.
 * The tests click the From and To radio groups and press Replace or Cancel. They then compare the
 * scripted message boxes, the focus, Confirmed(), the dialog result and the recorded choices.
 * Further tests cover the label for each choice number and the eight-tenths size used at 96 dpi.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "grid/EBFModU.h"
#include "grid/STaxRepU.h"
#include "tests/grid/DialogDriver.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::ClickButton;
using testing::ClickRadio;
using testing::FocusIn;
using testing::ScriptedMessageBox;
using testing::ShowActive;

// Scope sentences passed to the constructor; the confirmation is the change text, then the scope,
// then kSure.
const char kSelected[] = " for the row(s) you have selected.";
const char kAll[] = " for EVERY client in your database.";
const char kSure[] = "\r\rAre you SURE this is what you want to do?";

using MakeDialog = std::function<std::unique_ptr<TCodeChoiceReplaceF>(const char* scope)>;

// Lets one case table build either dialog as a TCodeChoiceReplaceF pointer.
const MakeDialog kSalesTax = [](const char* scope) { return std::make_unique<TSTaxRepF>(scope); };
const MakeDialog kBillingCodes = [](const char* scope) {
  return std::make_unique<TEBFModF>(scope);
};

TEST(CodeChoiceReplaceTest, RefusesMissingChoicesAndConfirmsTheChange) {
  struct Case {
    const char* what;
    MakeDialog make;
    const char* scope;
    int from;  // -1: nothing clicked
    int to;
    const char* button;
    std::string message;  // empty: none expected
    MessageKind kind;
    // Information boxes only offer OK, so they carry no scripted answer.
    std::optional<MessageAnswer> answer;
    bool stays_open;
    const char* focus;  // the list holding the focus when the dialog stays
    bool confirmed;
    const char* from_choice;
    const char* to_choice;
  };
  // The same entry in both lists is still asked about and confirmed. Cancelling the question
  // closes the dialog unconfirmed but keeps the choices.
  const std::vector<Case> cases = {
      {"sales tax without a from entry", kSalesTax, kAll, -1, 0, "BitBtnReplace",
       "Please select a sales tax specification that you want to change.",
       MessageKind::kInformation, std::nullopt, true, "RadioGroupFrom", false, "", "0"},
      {"billing codes without a from entry", kBillingCodes, kAll, -1, -1, "BitBtnReplace",
       "Please select an electronic billing code specification that you want to change.",
       MessageKind::kInformation, std::nullopt, true, "RadioGroupFrom", false, "", ""},
      {"sales tax without a to entry", kSalesTax, kAll, 3, -1, "BitBtnReplace",
       "Please select the new sales tax specification.", MessageKind::kInformation, std::nullopt,
       true, "RadioGroupTo", false, "3", ""},
      {"billing codes without a to entry", kBillingCodes, kAll, 4, -1, "BitBtnReplace",
       "Please select the new electronic billing code specification.", MessageKind::kInformation,
       std::nullopt, true, "RadioGroupTo", false, "4", ""},
      {"fees only to none on the selected rows", kSalesTax, kSelected, 4, 0, "BitBtnReplace",
       "Casewright is about to change each sales tax specification of 'Fees only' to 'None'" +
           std::string(kSelected) + kSure,
       MessageKind::kConfirmation, MessageAnswer::kYes, false, nullptr, true, "4", "0"},
      {"the same entry in both lists", kBillingCodes, kAll, 7, 7, "BitBtnReplace",
       "Casewright is about to change each electronic billing code specification of 'Task, "
       "Activity and Expense' to 'Task, Activity and Expense'" +
           std::string(kAll) + kSure,
       MessageKind::kConfirmation, MessageAnswer::kYes, false, nullptr, true, "7", "7"},
      {"cancel in the question", kBillingCodes, kSelected, 4, 0, "BitBtnReplace",
       "Casewright is about to change each electronic billing code specification of 'Task' to "
       "'None'" +
           std::string(kSelected) + kSure,
       MessageKind::kConfirmation, MessageAnswer::kCancel, false, nullptr, false, "4", "0"},
      {"cancel button", kSalesTax, kAll, 1, 2, "BitBtn3", "", MessageKind::kInformation,
       std::nullopt, false, nullptr, false, "1", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMessageBox boxes;
    // An empty message scripts no box.
    if (!c.message.empty()) {
      boxes.Expect(
          c.kind, c.message,
          c.kind == MessageKind::kConfirmation ? MessageButtons::kYesCancel : MessageButtons::kOk,
          c.answer);
    }
    // A new dialog for each case, so no click or result carries over.
    const auto dialog = c.make(c.scope);
    ShowActive(*dialog);
    // Both choices start empty before any radio button is clicked.
    EXPECT_EQ(dialog->FromChoice(), "");
    EXPECT_EQ(dialog->ToChoice(), "");
    // A from or to of -1 clicks nothing, leaving that choice "".
    ClickRadio(*dialog, "RadioGroupFrom", c.from);
    ClickRadio(*dialog, "RadioGroupTo", c.to);
    ClickButton(*dialog, c.button);
    EXPECT_EQ(dialog->isVisible(), c.stays_open);
    if (c.focus != nullptr) {
      EXPECT_TRUE(FocusIn(*dialog, c.focus));
    }
    // Confirmed() and an Accepted result must agree in every case, including Cancel in the
    // question.
    EXPECT_EQ(dialog->Confirmed(), c.confirmed);
    EXPECT_EQ(dialog->result() == QDialog::Accepted, c.confirmed);
    // A choice is the clicked button's index as text. It is kept even when the dialog refuses, as
    // with "3" and "".
    EXPECT_EQ(dialog->FromChoice(), c.from_choice);
    EXPECT_EQ(dialog->ToChoice(), c.to_choice);
  }
}

// EntryText gives the radio label for a one-digit choice. "07" and "-1" give "", so the text must
// be exactly one listed digit.
TEST(CodeChoiceReplaceTest, EntryTextsByChoiceNumber) {
  const TSTaxRepF sales_tax(kAll);
  const TEBFModF billing_codes(kAll);
  EXPECT_EQ(sales_tax.EntryText("0"), "None");
  EXPECT_EQ(sales_tax.EntryText("7"), "Fees and all costs");
  EXPECT_EQ(billing_codes.EntryText("5"), "Task and Expense");
  for (const char* not_a_choice : {"", "8", "-1", "07", "A"})
    EXPECT_EQ(billing_codes.EntryText(not_a_choice), "") << not_a_choice;
}

// The existing comment's arithmetic is 455/10 = 45 whole tenths, times 8 is 360. Likewise 377
// gives 37*8 = 296 and 560 gives 448. At 120 or 144 dpi the size is unchanged.
TEST(CodeChoiceReplaceTest, ShrinksToEightTenthsAt96Dpi) {
  struct Case {
    QSize size;
    int dpi;
    QSize expected;
  };
  // The tenths are whole before they are multiplied: 455 gives 360, not 364.
  for (const Case& c : std::vector<Case>{{{455, 377}, 96, {360, 296}},
                                         {{560, 380}, 96, {448, 304}},
                                         {{455, 377}, 120, {455, 377}},
                                         {{455, 377}, 144, {455, 377}}}) {
    EXPECT_EQ(ShrunkAt96Dpi(c.size, c.dpi), c.expected) << c.dpi << " " << c.size.width();
  }
}

// Compares the two dialogs as laid out on the screen the test runs on.
TEST(CodeChoiceReplaceTest, OnlyTheBillingCodeDialogShrinksOnTheTestScreen) {
  TSTaxRepF sales_tax(kAll);
  TEBFModF billing_codes(kAll);
  ShowActive(sales_tax);
  ShowActive(billing_codes);
  // Stops here unless the screen is 96 dpi, where the shrink applies; elsewhere the comparison
  // below would test nothing.
  ASSERT_EQ(billing_codes.logicalDpiY(), 96);
  EXPECT_EQ(billing_codes.size(), ShrunkAt96Dpi(sales_tax.size(), 96));
}

}  // namespace
}  // namespace cw
