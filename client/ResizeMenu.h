#pragma once

#include <QObject>
#include <array>

#include "client/ScreenSizes.h"

class QAction;
class QMenu;

namespace cw {

class SettingsStore;

// The client screen's "&Resize screen" menu: Tall, Grande, Venti and Reset to
// default, the check mark on the size stored for the next start, and the
// choice stored in ClFormSize. A choice never changes the size at once; the
// user is told to reopen the screen.
//
// Owns: its submenu and items (through `options`). REQUIRES: `settings`
// outlives the menu.
// Thread safety: user-interface thread only (choices show message boxes).
class ResizeMenu : public QObject {
  Q_OBJECT

 public:
  // Adds the submenu, disabled, to the end of `options`.
  ResizeMenu(QMenu* options, SettingsStore& settings);

  // The submenu's own entry in `options` ("x1"); enable it to offer the sizes.
  QAction* MenuAction() const { return menu_action_; }
  // The size in use: checked, and the larger sizes offered as the screen allows.
  void ShowStored(ScreenSizeStep step, OfferedSizes offered);

 private:
  void Choose(ScreenSizeStep step);
  QAction* Item(ScreenSizeStep step) const { return items_[static_cast<int>(step)]; }

  SettingsStore& settings_;
  QAction* menu_action_ = nullptr;
  // Indexed by step, so the first is "Reset to default".
  std::array<QAction*, 4> items_{};
  ScreenSizeStep stored_ = ScreenSizeStep::kDefault;
};

}  // namespace cw
