/*
 * Holds the keyboard rules of the client screen. NextPlace maps a place and a direction to a
 * WalkStep: either a move, possibly asking for validation, or a swallowed key. Places a direction
 * does not list give a default-constructed WalkStep. PairPartnerTag links each code box to its
 * description box by tag, and AltCommandOfKey maps Alt key codes to screen commands. Each choice
 * depends only on its arguments, with the screen's state passed in as ScreenWalkState.
 */
#include "client/KeyChain.h"

#include <Qt>

namespace cw {
namespace {

using P = ScreenPlace;

// Moves out of a code and description pair pass validate as true, and the callers here only do so
// for those pairs.
WalkStep Move(P target, bool validate = false) {
  return {WalkStep::Kind::kMove, target, validate};
}

// Delete, else Save, else Clear, which is always there.
P FirstButton(const ScreenWalkState& state) {
  // Example: with Delete disabled and Save enabled, the move lands on Save. With both disabled, it
  // lands on Clear.
  if (state.delete_enabled) return P::kDelete;
  if (state.save_enabled) return P::kSave;
  return P::kClear;
}

WalkStep Forward(P from, const ScreenWalkState& state) {
  switch (from) {
    case P::kClientCode:
      return Move(P::kFirstName);
    case P::kFirstName:
      return Move(P::kClientName);
    case P::kClientName:
      // The name moves on to the additional name line only while the edit panels are shown.
      // Otherwise focus wraps back to the client code.
      return Move(state.edit_panels_shown ? P::kAdditionalNameLine : P::kClientCode);
    case P::kPhone2:
      return Move(P::kAttorneyCode);
    case P::kAttorneyCode:
    case P::kAttorneyName:
      // Both members of a pair lead to the same next code box, and the move is validated.
      return Move(P::kOfficeCode, true);
    case P::kOfficeCode:
    case P::kOfficeDescription:
      return Move(P::kClientType1Code, true);
    case P::kClientType1Code:
    case P::kClientType1Description:
      return Move(P::kClientType2Code, true);
    case P::kClientType2Code:
    case P::kClientType2Description:
      return Move(P::kBillingRate, true);
    case P::kThreshold:
      // A disabled Task box is skipped.
      return Move(state.task_enabled ? P::kTask : P::kFinanceCharge);
    case P::kExpense:
      return Move(P::kFinanceCharge);
    case P::kFinanceCharge:
      return Move(P::kFees);
    case P::kIndirectCosts:
      // A disabled Inactive box is skipped, going straight to the first enabled button.
      return Move(state.inactive_enabled ? P::kInactive : FirstButton(state));
    case P::kInactive:
      return Move(FirstButton(state));
    case P::kExit:
      return Move(P::kFirstName);
    default:
      return {};
  }
}

WalkStep Backward(P from, const ScreenWalkState& state) {
  switch (from) {
    case P::kClientCode:
      // Moving backward from the client code consumes the key rather than leaving the first box.
      return {WalkStep::Kind::kSwallow};
    case P::kAdditionalNameLine:
      return Move(P::kClientName);
    case P::kAttorneyCode:
    case P::kAttorneyName:
      return Move(P::kPhone2, true);
    case P::kOfficeCode:
    case P::kOfficeDescription:
      return Move(P::kAttorneyCode, true);
    case P::kClientType1Code:
    case P::kClientType1Description:
      return Move(P::kOfficeCode, true);
    case P::kClientType2Code:
    case P::kClientType2Description:
      return Move(P::kClientType1Code, true);
    case P::kBillingRate:
      // Leaving Billing Rate backward goes to the type 2 code without validation, unlike the moves
      // out of the pairs.
      return Move(P::kClientType2Code);
    case P::kFinanceCharge:
      // A disabled Expense box is skipped, going back to Threshold.
      return Move(state.expense_enabled ? P::kExpense : P::kThreshold);
    case P::kFees:
      return Move(P::kFinanceCharge);
    default:
      return {};
  }
}

}  // namespace

WalkStep NextPlace(ScreenPlace from, bool backward, const ScreenWalkState& state) {
  return backward ? Backward(from, state) : Forward(from, state);
}

std::optional<int> PairPartnerTag(int tag) {
  // Example: tag 310 is panel 3 and maps to 320, and 320 maps back to 310. Tag 315 and tag 610
  // have no partner.
  const int panel = tag / 100;
  if (panel < 1 || panel > 5) return std::nullopt;
  switch (tag % 100) {
    case 10:
      return panel * 100 + 20;
    case 20:
      return panel * 100 + 10;
    default:
      return std::nullopt;
  }
}

std::optional<AltCommand> AltCommandOfKey(int key) {
  // Qt gives a letter one key code whether or not Shift is held, so each letter matches in either
  // case.
  switch (key) {
    case Qt::Key_4:
      return AltCommand::kAccountStatus;
    case Qt::Key_A:
      return AltCommand::kSearchReplace;
    case Qt::Key_C:
      return AltCommand::kCaseScreen;
    case Qt::Key_H:
      return AltCommand::kHelp;
    case Qt::Key_L:
      return AltCommand::kDelete;
    case Qt::Key_R:
      return AltCommand::kClear;
    case Qt::Key_S:
      return AltCommand::kSave;
    case Qt::Key_X:
      return AltCommand::kExit;
    default:
      return std::nullopt;
  }
}

}  // namespace cw
