/*
 * Turns table state changes into client-screen events, then into the screen's response.
 * EventOfState reduces a previous and a new table state to one event. ClientScreenEffectOf fills a
 * fresh ClientScreenEffect for that event from the current table state, whether the edit panels
 * are shown, and whether the user may change clients. Any field a case does not set keeps the
 * effect's default.
 */
#include "client/ClientStateTable.h"

namespace cw {

ClientScreenEvent EventOfState(TableState previous, TableState state) {
  // Only a move from closed to browse counts as opening. Any other move into browse, such as edit
  // to browse after a post, gives kTableBrowse.
  if (previous == TableState::kClosed && state == TableState::kBrowse) {
    return ClientScreenEvent::kTableOpened;
  }
  switch (state) {
    case TableState::kBrowse:
      return ClientScreenEvent::kTableBrowse;
    case TableState::kEdit:
      return ClientScreenEvent::kTableEdit;
    case TableState::kInsert:
      return ClientScreenEvent::kTableInsert;
    case TableState::kClosed:
      return ClientScreenEvent::kTableClosed;
  }
  // Reached only when state holds a value outside the listed enumerators; it falls back to the
  // closed event.
  return ClientScreenEvent::kTableClosed;
}

ClientScreenEffect ClientScreenEffectOf(ClientScreenEvent event, TableState table_state,
                                        bool edit_panels_shown, bool may_change_clients) {
  ClientScreenEffect effect;
  const bool inserting = table_state == TableState::kInsert;
  switch (event) {
    case ClientScreenEvent::kTableOpened:
      // Opening the tables to look a client up shows none yet.
      effect.state_text = edit_panels_shown ? kViewingText : kWaitingText;
      effect.save_enabled = false;
      break;
    case ClientScreenEvent::kTableBrowse:
      effect.state_text = kViewingText;
      effect.save_enabled = false;
      if (edit_panels_shown) effect.navigator_visible = true;
      effect.reload_check_boxes = true;
      break;
    case ClientScreenEvent::kTableEdit:
      // Without the right to change clients, the edit event sets no field, so the effect stays at
      // its defaults.
      if (!may_change_clients) break;
      effect.state_text = kEditingText;
      effect.save_enabled = true;
      effect.delete_enabled = true;
      effect.navigator_visible = false;
      effect.keep_edit_values = true;
      break;
    case ClientScreenEvent::kTableInsert:
      effect.state_text = kAddingText;
      effect.save_enabled = true;
      effect.delete_enabled = false;
      effect.navigator_visible = false;
      break;
    case ClientScreenEvent::kTableClosed:
      effect.state_text = kIdleText;
      effect.save_enabled = false;
      effect.delete_enabled = false;
      break;
    case ClientScreenEvent::kShowEdits:
      effect.edit_panels_shown = true;
      // During an insert, showing the panels sets only that flag; the state text and the delete
      // and reallocation buttons stay at the effect's defaults.
      if (inserting) break;
      effect.state_text = kViewingText;
      effect.delete_enabled = true;
      effect.reallocation_enabled = true;
      break;
    case ClientScreenEvent::kHideEdits:
      // During an insert, hiding the panels sets no field at all, including edit_panels_shown.
      if (inserting) break;
      effect.state_text = kWaitingText;
      effect.delete_enabled = false;
      effect.reallocation_enabled = false;
      effect.edit_panels_shown = false;
      break;
  }
  return effect;
}

}  // namespace cw
