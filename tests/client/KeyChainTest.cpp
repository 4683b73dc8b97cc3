/*
 * Tests NextPlace, which decides where Tab and Enter move focus on the client screen. Given the
 * current place, the direction and which panels and buttons are enabled, it returns a WalkStep of
 * kind move (with a target and a validate flag), swallow or pass-on. It also tests PairPartnerTag,
 * which pairs lookup tags, and AltCommandOfKey, which maps Alt key presses to screen commands.
 */
#include <gtest/gtest.h>

#include <Qt>

#include "client/KeyChain.h"

namespace cw {
namespace {

using P = ScreenPlace;
using K = WalkStep::Kind;

TEST(KeyChainTest, TabAndEnterWalkThePanelsInTheClerksOrder) {
  // `all` shows the edit panels and enables task, expense and inactive. A default-constructed
  // state, like `bare`, has all of these off.
  ScreenWalkState all;
  all.edit_panels_shown = true;
  all.task_enabled = all.expense_enabled = all.inactive_enabled = true;
  ScreenWalkState bare;  // panels hidden, nothing optional enabled
  // `state` is a reference to `all` or `bare`, so the table rows copy nothing and share the two
  // states.
  struct Case {
    P from;
    bool backward;
    const ScreenWalkState& state;
    K kind;
    P target;
    bool validate;
  } cases[] = {
      {P::kClientCode, false, all, K::kMove, P::kFirstName, false},
      {P::kFirstName, false, all, K::kMove, P::kClientName, false},
      {P::kClientName, false, all, K::kMove, P::kAdditionalNameLine, false},
      {P::kClientName, false, bare, K::kMove, P::kClientCode, false},
      {P::kPhone2, false, all, K::kMove, P::kAttorneyCode, false},
      {P::kAttorneyName, false, all, K::kMove, P::kOfficeCode, true},
      {P::kOfficeDescription, false, all, K::kMove, P::kClientType1Code, true},
      {P::kClientType1Code, false, all, K::kMove, P::kClientType2Code, true},
      {P::kClientType2Description, false, all, K::kMove, P::kBillingRate, true},
      {P::kThreshold, false, all, K::kMove, P::kTask, false},
      {P::kThreshold, false, bare, K::kMove, P::kFinanceCharge, false},
      {P::kExpense, false, all, K::kMove, P::kFinanceCharge, false},
      {P::kFinanceCharge, false, all, K::kMove, P::kFees, false},
      {P::kIndirectCosts, false, all, K::kMove, P::kInactive, false},
      {P::kIndirectCosts, false, bare, K::kMove, P::kClear, false},
      {P::kExit, false, all, K::kMove, P::kFirstName, false},
      {P::kClientCode, true, all, K::kSwallow, P::kElsewhere, false},
      {P::kAdditionalNameLine, true, all, K::kMove, P::kClientName, false},
      {P::kAttorneyCode, true, all, K::kMove, P::kPhone2, true},
      {P::kOfficeCode, true, all, K::kMove, P::kAttorneyCode, true},
      {P::kClientType1Description, true, all, K::kMove, P::kOfficeCode, true},
      {P::kClientType2Code, true, all, K::kMove, P::kClientType1Code, true},
      {P::kBillingRate, true, all, K::kMove, P::kClientType2Code, false},
      {P::kFinanceCharge, true, all, K::kMove, P::kExpense, false},
      {P::kFinanceCharge, true, bare, K::kMove, P::kThreshold, false},
      {P::kFees, true, all, K::kMove, P::kFinanceCharge, false},
      {P::kElsewhere, false, all, K::kPassOn, P::kElsewhere, false},
      {P::kFirstName, true, all, K::kPassOn, P::kElsewhere, false},
  };
  for (const Case& c : cases) {
    // The trace label packs the row: place value times ten plus 1 for backward. For example, a
    // place whose value is 3, walked backward, shows as 31.
    SCOPED_TRACE(static_cast<int>(c.from) * 10 + c.backward);
    const WalkStep step = NextPlace(c.from, c.backward, c.state);
    EXPECT_EQ(c.kind, step.kind);
    // Target and validate matter only for a move, so they are compared only then.
    if (c.kind != K::kMove) continue;
    EXPECT_EQ(c.target, step.target);
    EXPECT_EQ(c.validate, step.validate);
  }
}

// Forward from kInactive goes to Delete when it is enabled, otherwise to Save, and to Clear when
// neither is. Enabling Delete alongside Save shows that Delete wins.
TEST(KeyChainTest, LeavingTheTaxBoxesGoesToTheFirstButtonThatCanBePressed) {
  ScreenWalkState state;
  state.save_enabled = true;
  EXPECT_EQ(P::kSave, NextPlace(P::kInactive, false, state).target);
  state.delete_enabled = true;
  EXPECT_EQ(P::kDelete, NextPlace(P::kInactive, false, state).target);
  EXPECT_EQ(P::kClear, NextPlace(P::kInactive, false, ScreenWalkState()).target);
}

TEST(KeyChainTest, LookupPairsAndAltCommands) {
  // Tags 110 and 120 point at each other, and 510 points at 520. The tags 100, 130, 610, 0 and 15
  // have no partner.
  EXPECT_EQ(120, PairPartnerTag(110));
  EXPECT_EQ(110, PairPartnerTag(120));
  EXPECT_EQ(520, PairPartnerTag(510));
  for (int tag : {100, 130, 610, 0, 15})
    EXPECT_EQ(std::nullopt, PairPartnerTag(tag)) << tag;
  // Keys with no command, such as P, give nullopt and not a default command.
  EXPECT_EQ(AltCommand::kAccountStatus, AltCommandOfKey(Qt::Key_4));
  EXPECT_EQ(AltCommand::kSave, AltCommandOfKey(Qt::Key_S));
  EXPECT_EQ(AltCommand::kExit, AltCommandOfKey(Qt::Key_X));
  EXPECT_EQ(std::nullopt, AltCommandOfKey(Qt::Key_P));
}

}  // namespace
}  // namespace cw
