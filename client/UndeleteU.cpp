/*
 * A dialog that shows lines, one per deleted client, and lets the user pick several of them.
 * SetLines converts each record line to screen text with ScreenText and puts it in a sorted list.
 * SelectedLines reads the chosen rows back and converts them with RecordText. Each change to the
 * selection rewrites the count in the sunken panel. OK accepts the dialog and Cancel rejects it,
 * so the caller reads SelectedLines only after an accepted run.
 */
#include "client/UndeleteU.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/RecordText.h"

namespace cw {

TUndeleteF::TUndeleteF(QWidget* parent) : QDialog(parent) {
  setObjectName("TUndeleteF");
  setWindowTitle("Casewright Undelete");

  auto* label = new QLabel("Select the client(s) you wish to undelete", this);
  label->setObjectName("Label1");
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sorting reorders the rows, so the list order can differ from the order of the vector given to
  // SetLines.
  list_->setSortingEnabled(true);
  // The lines are columns of fixed width.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The minimum width is half the advance of 111 'M's in the fixed font. With an 8-pixel 'M', that
  // is 111 * 8 / 2 = 444 pixels.
  list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QString(111, 'M')) / 2);
  connect(list_, &QListWidget::itemSelectionChanged, this, &TUndeleteF::ShowSelectionCount);

  panel_ = new QLabel(this);
  panel_->setObjectName("Panel1");
  panel_->setFrameShape(QFrame::Panel);
  panel_->setFrameShadow(QFrame::Sunken);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CancelBitBtn");
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("OKBitBtn");
  ok->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(panel_, 1);
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
}

void TUndeleteF::SetLines(const std::vector<std::string>& lines) {
  // Clearing first means a second call replaces the lines instead of adding to them.
  list_->clear();
  for (const std::string& line : lines)
    list_->addItem(ScreenText(line));
}

std::vector<std::string> TUndeleteF::SelectedLines() const {
  std::vector<std::string> lines;
  for (int row = 0; row < list_->count(); ++row) {
    // Walking every row, rather than using selectedItems(), returns the lines in the list's sorted
    // row order.
    if (list_->item(row)->isSelected()) lines.push_back(RecordText(list_->item(row)->text()));
  }
  return lines;
}

void TUndeleteF::ShowSelectionCount() {
  const int selected = static_cast<int>(list_->selectedItems().size());
  // No count at all rather than a stale one once the last line is deselected.
  panel_->setText(selected > 0 ? QString::number(selected) + " item(s) selected" : QString());
}

}  // namespace cw
