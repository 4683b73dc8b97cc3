/*
 * Builds the client screen's panel frame as a two-page stack, with the content page first and the
 * cover second, and starts it covered. SetCovered and covered only switch and read the current
 * page of that stack. Also holds the client-change right check and the step that puts the client
 * table into edit state before a user's change.
 */
#include "lookups/EditPanel.h"

#include <QStackedLayout>

#include "app/StartupValues.h"
#include "data/Table.h"
#include "platform/MessageBox.h"

namespace cw {

EditPanel::EditPanel(const QString& class_name, const QString& cover_name, QWidget* parent)
    : QFrame(parent) {
  setObjectName(class_name);
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  // SetCovered and covered cast layout() back to QStackedLayout, so this layout must stay the
  // frame's layout.
  auto* layout = new QStackedLayout(this);
  layout->setStackingMode(QStackedLayout::StackOne);
  content_ = new QWidget(this);
  content_->setObjectName(class_name + "Content");
  cover_ = new QFrame(this);
  cover_->setObjectName(cover_name);
  cover_->setAutoFillBackground(true);
  layout->addWidget(content_);
  layout->addWidget(cover_);
  SetCovered(true);
}

void EditPanel::SetCovered(bool covered) {
  auto* layout = static_cast<QStackedLayout*>(this->layout());
  layout->setCurrentWidget(covered ? static_cast<QWidget*>(cover_) : content_);
}

bool EditPanel::covered() const {
  return static_cast<QStackedLayout*>(layout())->currentWidget() == cover_;
}

bool MayChangeClients(const StartupValues& values) {
  return values.rights.FileAllows(7);
}

bool BeginUserChange(Table& clients, const StartupValues& values) {
  if (!clients.IsOpen()) return false;
  try {
    // Only a browsing table that has a record is put into edit. A table already editing is left as
    // it is and still answers true.
    if (clients.state() == TableState::kBrowse && !clients.IsEmpty() && MayChangeClients(values)) {
      clients.Edit();
    }
  } catch (const DataError& error) {
    ShowError(error.what());
  }
  return clients.IsEditing();
}

}  // namespace cw
