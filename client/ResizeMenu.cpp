/*
 * Builds the Resize screen submenu and keeps its check mark on stored_, the size saved under
 * ClFormSize. ShowStored sets stored_ and enables Tall and Grande as offered. A triggered item
 * calls Choose, which writes the setting and moves stored_ only when the write succeeds. The
 * object is parented to `options`.
 */
#include "client/ResizeMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/SettingsStore.h"
#include "platform/MessageBox.h"

namespace cw {

ResizeMenu::ResizeMenu(QMenu* options, SettingsStore& settings)
    : QObject(options), settings_(settings) {
  QMenu* menu = options->addMenu("&Resize screen");
  menu_action_ = menu->menuAction();
  menu_action_->setObjectName("x1");
  // Stays disabled until the owner enables MenuAction.
  menu_action_->setEnabled(false);
  // One check mark at a time: the size in use.
  auto* group = new QActionGroup(menu);
  const struct {
    ScreenSizeStep step;
    const char* name;
    const char* caption;
  } entries[] = {{ScreenSizeStep::kTall, "Tall1", "Tall"},
                 {ScreenSizeStep::kGrande, "Grande1", "Grande"},
                 {ScreenSizeStep::kVenti, "Venti1", "Venti"},
                 {ScreenSizeStep::kDefault, "Resettodefault1", "Reset to default"}};
  for (const auto& entry : entries) {
    QAction* item = menu->addAction(entry.caption);
    item->setObjectName(entry.name);
    item->setCheckable(true);
    group->addAction(item);
    // Indexed by step value, not by entry order: "Reset to default" is listed last but lands at
    // index 0.
    items_[static_cast<int>(entry.step)] = item;
    connect(item, &QAction::triggered, this, [this, step = entry.step] { Choose(step); });
  }
  // stored_ starts at kDefault, so "Reset to default" is checked until ShowStored runs.
  Item(stored_)->setChecked(true);
}

void ResizeMenu::ShowStored(ScreenSizeStep step, OfferedSizes offered) {
  stored_ = step;
  Item(step)->setChecked(true);
  // Only Tall and Grande follow `offered`; Venti and the default stay enabled.
  Item(ScreenSizeStep::kTall)->setEnabled(offered.tall);
  Item(ScreenSizeStep::kGrande)->setEnabled(offered.grande);
}

void ResizeMenu::Choose(ScreenSizeStep step) {
  // Picking the size already stored writes nothing.
  if (step == stored_) {
    ShowInformation("Nothing to do!");
    return;
  }
  // Stores the step as one digit, so Grande becomes "2".
  if (!settings_.StoreHostValue("ClFormSize", ScreenSizeSetting(step))) {
    // The mark stays on what the next start will really use.
    Item(stored_)->setChecked(true);
    return;
  }
  stored_ = step;
  Item(step)->setChecked(true);
  // After any stored change, this caption keeps the capital D.
  Item(ScreenSizeStep::kDefault)->setText("Reset to Default");
  // Either answer leaves the choice stored; the box only tells.
  ShowMessage(MessageKind::kInformation,
              "Please close and re-open the client screen in order for this change to take "
              "effect.",
              MessageButtons::kOkCancel);
}

}  // namespace cw
