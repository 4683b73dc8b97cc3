#pragma once

class QEvent;
class QLineEdit;
class QObject;

namespace cw {

class LookupDropDown;

// How the lookup boxes of the side panels behave, whatever they look up: entering
// a box selects its text and lets typing open its list again; releasing a key that
// edits the text in place (Backspace, Delete, Home, End, Left, Right) closes the
// list and keeps it closed while the user edits; the mouse wheel does nothing, so
// that it never moves anything under the user's hand.
//
// Thread safety: user-interface thread only.

// Whether `key` (a Qt key code) edits a box's text in place: Backspace, Delete,
// Home, End, Left, Right. Releasing one closes the box's list and keeps it closed.
bool EditsInPlace(int key);

// Applies the behaviour to `event` of `watched`, a panel or one of its boxes;
// `box` and `list` are the box and its drop-down when `watched` is a box (the
// list may still be null before the panel's tables are open). True when the
// event is consumed.
bool HandleLookupBoxEvent(QObject* watched, QLineEdit* box, LookupDropDown* list, QEvent* event);

// Draws the drop-down grid of `box` as the side panels show their lists: yellow,
// with dark-red text. REQUIRES: the box's LookupDropDown exists.
void PaintLookupList(QLineEdit* box);

}  // namespace cw
