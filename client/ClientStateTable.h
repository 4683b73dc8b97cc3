#pragma once

#include <optional>
#include <string>

#include "data/Table.h"

namespace cw {

// The events that set the client screen's state text and its Save and Delete
// buttons; the later event wins.
enum class ClientScreenEvent {
  kTableOpened,  // the client table was opened: no client is shown by that alone
  kTableBrowse,
  kTableEdit,
  kTableInsert,
  kTableClosed,
  kShowEdits,
  kHideEdits,
};

// What one event changes on the screen; an absent member stays as it is.
struct ClientScreenEffect {
  std::optional<std::string> state_text;
  std::optional<bool> save_enabled;    // SaveBitBtn and Save1
  std::optional<bool> delete_enabled;  // DeleteBitBtn and Deletethisclient1
  std::optional<bool> navigator_visible;
  std::optional<bool> reallocation_enabled;  // DummyReceptorReallocation1
  std::optional<bool> edit_panels_shown;     // the flag of the screen
  bool keep_edit_values = false;             // take the values at the start of an edit
  bool reload_check_boxes = false;           // billing and inactive check boxes
};

inline constexpr char kViewingText[] = "Viewing Current Record";
inline constexpr char kEditingText[] = "Editing Current Record";
inline constexpr char kAddingText[] = "Adding Current Record";
inline constexpr char kIdleText[] = "Idle";
inline constexpr char kWaitingText[] = "Waiting for Input";

// The event a client table's new state raises, coming from `previous`.
ClientScreenEvent EventOfState(TableState previous, TableState state);

// The effect of `event` when the client table is in `table_state`, the edit
// panels are shown or not and the user may or may not change clients (file
// right 7).
ClientScreenEffect ClientScreenEffectOf(ClientScreenEvent event, TableState table_state,
                                        bool edit_panels_shown, bool may_change_clients);

}  // namespace cw
