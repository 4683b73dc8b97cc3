#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shares/AttorneyShareGrid.h"

namespace cw {

// The share form's rules for single cells and for leaving the form, each showing
// its own message box. The form decides when they apply (no rule while it fills
// the grid itself).
//
// Thread safety: user-interface thread only, as the message boxes.

// Refuses any change of row 1's code: "You may not change the primary
// Coordinating Attorney here. ..." (error box). Shown when the code cell of row 1
// is selected or typed into, and when the picker on row 1 is changed.
void ShowPrimaryCodeRefusal();

// Leaving a share cell: the accepted text (NormaliseTypedShare, empty becomes
// "0.00"), or absent after "Percentage must be a number between 0.00 and
// 100.00." (error box); the move is then refused.
std::optional<std::string> LeaveShareCell(std::string_view text);

// Leaving a code cell: a blank code or one of `employee_codes` (compared
// trimmed) may stay; anything else shows "Please select an employee from the
// dropdown list." (information box) and answers false: the move is refused.
bool LeaveCodeCell(std::string_view code, const std::vector<std::string>& employee_codes);

// The Delete button only explains how an attorney is removed (information box).
void ExplainDeleteButton();

// Cancel: whether the form closes without saving. When the stored list named
// another primary (`primary_changed`) and rows 2 to 10 name an attorney, the
// WARNING question is asked: Yes keeps the form open, No closes it after a
// reminder that the list can be saved later.
bool ConfirmCancel(bool primary_changed, const AttorneyShareGrid& grid);

}  // namespace cw
