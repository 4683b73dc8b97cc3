#include "lookups/LazyRows.h"

#include <QScrollBar>
#include <QTableView>

namespace cw {

LazyRows::LazyRows(QTableView* view) : QObject(view), view_(view) {
  // Once the view is done with the move that reached the top: rows inserted
  // while it selects a row would shift the row under its feet.
  connect(
      view_->verticalScrollBar(), &QScrollBar::valueChanged, this,
      [this] {
        QScrollBar* scroll = view_->verticalScrollBar();
        TableModel* model = Model();
        if (!restarting_ && model && model->rowCount() > 0 &&
            scroll->value() == scroll->minimum() && model->CanFetchEarlier()) {
          FetchEarlierKeepingView();
        }
      },
      Qt::QueuedConnection);
}

TableModel* LazyRows::Model() const {
  return qobject_cast<TableModel*>(view_->model());
}

int LazyRows::StartAt(Table::Bookmark record) {
  TableModel* model = Model();
  // Resetting the rows moves the view to its top, which is no call for earlier rows.
  restarting_ = true;
  model->StartAt(record);
  model->fetchMore(QModelIndex());
  const int found_and_after = model->rowCount();
  model->FetchEarlier();
  restarting_ = false;
  if (found_and_after == 0) return -1;
  const int row = model->rowCount() - found_and_after;
  view_->scrollTo(model->index(row, 0), QAbstractItemView::PositionAtTop);
  return row;
}

void LazyRows::FetchEarlierKeepingView() {
  TableModel* model = Model();
  const int top = view_->rowAt(0);
  const int before = model->rowCount();
  model->FetchEarlier();
  const int added = model->rowCount() - before;
  if (added > 0 && top >= 0) {
    view_->scrollTo(model->index(top + added, 0), QAbstractItemView::PositionAtTop);
  }
}

}  // namespace cw
