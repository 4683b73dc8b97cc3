#pragma once

#include <functional>

class QDialog;
class QHBoxLayout;

namespace cw {

// The row at the bottom of the replace dialogs: `BitBtnReplace` "&Replace"
// (the default button) running `replace`, and `BitBtn3` "&Cancel" closing
// `dialog` without a choice, both on the right.
// Thread safety: user-interface thread only.
QHBoxLayout* ReplaceAndCancelButtons(QDialog* dialog, const std::function<void()>& replace);

}  // namespace cw
