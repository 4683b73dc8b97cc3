#pragma once

#include <optional>

namespace cw {

// Where Tab and Enter lead on the client screen. Its panels are separate
// frames, so the order in which a clerk walks them is kept here, across the
// panels, instead of in each panel's own order. Plain rules; any thread.

// The places of the screen the walk knows.
enum class ScreenPlace {
  kClientCode,
  kFirstName,
  kClientName,
  kAdditionalNameLine,
  kPhone2,
  kAttorneyCode,
  kAttorneyName,
  kOfficeCode,
  kOfficeDescription,
  kClientType1Code,
  kClientType1Description,
  kClientType2Code,
  kClientType2Description,
  kBillingRate,
  kThreshold,
  kTask,
  kExpense,
  kFinanceCharge,
  kFees,
  kIndirectCosts,
  kInactive,
  kDelete,
  kSave,
  kClear,
  kExit,
  kElsewhere,  // any other control: its own order applies
};

// What the walk needs to know of the screen at the moment of the key.
struct ScreenWalkState {
  bool edit_panels_shown = false;
  bool task_enabled = false;
  bool expense_enabled = false;
  bool inactive_enabled = false;
  bool delete_enabled = false;
  bool save_enabled = false;
};

// What a Tab or Enter does.
struct WalkStep {
  enum class Kind {
    kPassOn,   // the control's own handling applies
    kSwallow,  // nothing happens
    kMove,     // focus goes to `target`, after the pending lookup box is checked
               // when `validate`
  };
  Kind kind = Kind::kPassOn;
  ScreenPlace target = ScreenPlace::kElsewhere;
  bool validate = false;
};

// The step from `from`, forward (Tab, Enter) or backward (with Shift).
WalkStep NextPlace(ScreenPlace from, bool backward, const ScreenWalkState& state);

// The other box of a lookup pair (code box and description or name box), by the
// boxes' tags: 110 and 120, 210 and 220, ... 510 and 520. Absent for any other tag.
std::optional<int> PairPartnerTag(int tag);

// The commands of Alt and a key, acted on when the key is released.
enum class AltCommand {
  kAccountStatus,  // Alt+4
  kSearchReplace,  // Alt+A
  kCaseScreen,     // Alt+C
  kHelp,           // Alt+H
  kDelete,         // Alt+L
  kClear,          // Alt+R
  kSave,           // Alt+S
  kExit,           // Alt+X
};
// The command of Alt + `key` (a Qt key code), absent for keys without one.
std::optional<AltCommand> AltCommandOfKey(int key);

}  // namespace cw
