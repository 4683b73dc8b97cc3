#pragma once

class QLineEdit;

namespace cw {

class LookupDropDown;
struct PanelContext;

// The frame around a lookup panel's live display (the description or name shown
// beside a code while it is typed or while a client is shown).
//
// Acts only while the client screen shows its edit panels. A full code box with
// the caret at its end hands focus on by itself when the auto-exit setting is on:
// its list closes and stops opening on typing, and a Tab key press is posted to
// the box, so the screen's key handling moves focus as if the user had pressed
// Tab. The display itself is due unless the program is ending or another of its
// windows is in front (the display then waits for the next change).
//
// Returns whether the display is due. `list` may be null (tables not open yet).
// Thread safety: user-interface thread only.
bool LiveDisplayDue(const PanelContext& context, QLineEdit& code_box, LookupDropDown* list);

}  // namespace cw
