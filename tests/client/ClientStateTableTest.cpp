/*
 * Checks ClientScreenEffectOf, a function of the event, the table state, whether edit panels are
 * shown and whether the user may change clients, which returns the set of screen changes. Also
 * checks EventOfState, which turns a table state transition into an event. Each effect field is
 * optional, and an unset field means the event leaves that part of the screen alone.
 */
#include <gtest/gtest.h>

#include "client/ClientStateTable.h"

namespace cw {
namespace {

using E = ClientScreenEvent;
using S = TableState;

TEST(ClientStateTableTest, EachEventSetsWhatItSetsAndLeavesTheRest) {
  // Expected {} means the field must stay unset. For example, an edit without the right to change
  // sets nothing, and hiding panels while inserting sets nothing, while showing them while
  // inserting sets only the panels flag.
  struct Case {
    E event;
    S state;
    bool panels_shown;
    bool may_change;
    std::optional<std::string> text;
    std::optional<bool> save;
    std::optional<bool> del;
    std::optional<bool> navigator;
    std::optional<bool> flag;
  } cases[] = {
      {E::kTableOpened, S::kBrowse, false, true, kWaitingText, false, {}, {}, {}},
      {E::kTableOpened, S::kBrowse, true, true, kViewingText, false, {}, {}, {}},
      {E::kTableBrowse, S::kBrowse, true, true, kViewingText, false, {}, true, {}},
      {E::kTableBrowse, S::kBrowse, false, true, kViewingText, false, {}, {}, {}},
      {E::kTableEdit, S::kEdit, true, true, kEditingText, true, true, false, {}},
      {E::kTableEdit, S::kEdit, true, false, {}, {}, {}, {}, {}},
      {E::kTableInsert, S::kInsert, true, false, kAddingText, true, false, false, {}},
      {E::kTableClosed, S::kClosed, false, true, kIdleText, false, false, {}, {}},
      {E::kShowEdits, S::kBrowse, false, true, kViewingText, {}, true, {}, true},
      {E::kShowEdits, S::kClosed, false, true, kViewingText, {}, true, {}, true},
      {E::kShowEdits, S::kInsert, false, true, {}, {}, {}, {}, true},
      {E::kHideEdits, S::kBrowse, true, true, kWaitingText, {}, false, {}, false},
      {E::kHideEdits, S::kInsert, true, true, {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    // Two traces let a failure name both the event number and the state.
    SCOPED_TRACE(static_cast<int>(c.event));
    SCOPED_TRACE(ToString(c.state));
    const ClientScreenEffect effect =
        ClientScreenEffectOf(c.event, c.state, c.panels_shown, c.may_change);
    EXPECT_EQ(c.text, effect.state_text);
    EXPECT_EQ(c.save, effect.save_enabled);
    EXPECT_EQ(c.del, effect.delete_enabled);
    EXPECT_EQ(c.navigator, effect.navigator_visible);
    EXPECT_EQ(c.flag, effect.edit_panels_shown);
  }
}

TEST(ClientStateTableTest, ReallocationFollowsTheEditPanels) {
  // Showing panels turns reallocation on and hiding them turns it off, while an edit keeps the
  // values already in the edit boxes.
  EXPECT_EQ(true,
            ClientScreenEffectOf(E::kShowEdits, S::kBrowse, false, true).reallocation_enabled);
  EXPECT_EQ(false,
            ClientScreenEffectOf(E::kHideEdits, S::kClosed, true, true).reallocation_enabled);
  EXPECT_TRUE(ClientScreenEffectOf(E::kTableEdit, S::kEdit, true, true).keep_edit_values);
}

TEST(ClientStateTableTest, OpeningTheTableIsNoClientShown) {
  // Closed to browse counts as opening, so it shows no client, while browse to browse still counts
  // as a browse event.
  EXPECT_EQ(E::kTableOpened, EventOfState(S::kClosed, S::kBrowse));
  EXPECT_EQ(E::kTableBrowse, EventOfState(S::kEdit, S::kBrowse));
  EXPECT_EQ(E::kTableBrowse, EventOfState(S::kBrowse, S::kBrowse));
  EXPECT_EQ(E::kTableEdit, EventOfState(S::kBrowse, S::kEdit));
  EXPECT_EQ(E::kTableClosed, EventOfState(S::kBrowse, S::kClosed));
}

}  // namespace
}  // namespace cw
