#pragma once

#include <functional>

class QWidget;

namespace cw {

// Runs `fit` now and again each time `widget`'s font changes, so a size worked
// out from a font keeps up with it: the client screen's larger sizes give the
// panels a larger text after the panels were made.
//
// Owns: a watcher that lives as long as `widget`. Thread safety: user-interface
// thread only.
void FitToFont(QWidget* widget, std::function<void()> fit);

}  // namespace cw
