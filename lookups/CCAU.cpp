#include "lookups/CCAU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/FitToFont.h"

namespace cw {

TEmpLookF1::TEmpLookF1(PanelContext context, QWidget* parent)
    : TEmpLookF(std::move(context), "TEmpLookF1", parent) {
  auto* labels = new QWidget(content());
  auto* label_layout = new QVBoxLayout(labels);
  label_layout->setContentsMargins(0, 0, 0, 0);
  label_layout->setSpacing(0);
  label_layout->addWidget(new QLabel("Coordinating", labels));
  label_layout->addWidget(new QLabel("Attorney", labels));

  button_ = new QPushButton("+", content());
  button_->setObjectName("Button1");
  button_->setToolTip("Assign additional coordinating attorneys for reporting purposes");
  // Square, as high as the code box beside it.
  FitToFont(CCACode(), [button = button_, box = CCACode()] {
    const int side = box->sizeHint().height();
    button->setFixedSize(side, side);
  });
  // The client screen opens the additional coordinating attorneys and enables the
  // button at start-up.
  button_->setEnabled(false);

  auto* layout = static_cast<QHBoxLayout*>(content()->layout());
  layout->insertWidget(0, labels);
  layout->addWidget(button_);
}

}  // namespace cw
