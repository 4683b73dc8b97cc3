#pragma once

#include <QObject>

#include "data/TableModel.h"

class QTableView;

namespace cw {

// Lets a table view over a TableModel start at any record and scroll both ways:
// the rows restart at a record with a batch read above it, and scrolling up to
// the first row read brings the rows above it, the rows in view staying where
// they were.
//
// Requires: `view` outlives this object; the view's model is a TableModel (or
// none) whenever it scrolls.
// Thread safety: user-interface thread only.
class LazyRows : public QObject {
  Q_OBJECT

 public:
  explicit LazyRows(QTableView* view);

  // Restarts the rows at `record`, reads a batch above it and scrolls it to
  // the top of the view. Answers its row (-1 when the record has gone).
  int StartAt(Table::Bookmark record);
  // Reads the batch above the first row read, keeping the rows in view in place.
  void FetchEarlierKeepingView();

 private:
  TableModel* Model() const;

  QTableView* view_;
  bool restarting_ = false;  // while StartAt lays out new rows
};

}  // namespace cw
