/*
 * Builds the button row shared by the replace dialogs. Replace is the default button, so Enter
 * runs `replace`. Both connections use `dialog` as context and end with it. The returned layout
 * has no parent: the caller must add it to a layout.
 */
#include "grid/ReplaceButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace cw {

QHBoxLayout* ReplaceAndCancelButtons(QDialog* dialog, const std::function<void()>& replace) {
  auto* replace_button = new QPushButton("&Replace", dialog);
  replace_button->setObjectName("BitBtnReplace");
  replace_button->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", dialog);
  cancel->setObjectName("BitBtn3");
  QObject::connect(replace_button, &QPushButton::clicked, dialog, replace);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(replace_button);
  buttons->addWidget(cancel);
  return buttons;
}

}  // namespace cw
