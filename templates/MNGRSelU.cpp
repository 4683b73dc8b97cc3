/*
 * A modal single-selection list of template names with OK and Cancel. The caller fills it with
 * SetTemplates, shows it, then reads Chosen and SelectedRow; the row matches the index into the
 * entries of the TemplateList given.
 */
#include "templates/MNGRSelU.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"

namespace cw {

TMNGRSelF::TMNGRSelF(QWidget* parent) : QDialog(parent) {
  setObjectName("TMNGRSelF");
  setWindowTitle("Select default template");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("SaveBitBtn");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CloseBitBtn");
  connect(ok, &QPushButton::clicked, this, &TMNGRSelF::Choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
}

void TMNGRSelF::SetTemplates(const TemplateList& list) {
  list_->clear();
  for (const TemplateEntry& entry : list.entries)
    list_->addItem(ScreenText(entry.name));
  // No row starts selected, so OK refuses until the user picks one.
  list_->setCurrentRow(-1);
  list_->clearSelection();
}

int TMNGRSelF::SelectedRow() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void TMNGRSelF::showEvent(QShowEvent* event) {
  // Cleared on every show so that a result from an earlier showing cannot carry into this one. The
  // window is then centred on the primary screen when there is one.
  chosen_ = false;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(event);
}

void TMNGRSelF::Choose() {
  // Cancel and Escape reject without setting chosen_, so Chosen stays false.
  if (SelectedRow() < 0) {
    ShowInformation("Please select a template.");
    return;
  }
  chosen_ = true;
  accept();
}

}  // namespace cw
