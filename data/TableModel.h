#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/Table.h"

namespace cw {

// A read-only item model over a table, for grids and drop-down lists: one row
// per record in the table's key order and filter, one column per field. Rows are
// read lazily, a batch at a time as the view scrolls, through a cursor of the
// model's own, so a table of a hundred thousand clients shows at once and the
// table the screen works with stays on its record.
//
// Texts are converted from record text (Windows-1252) for display.
//
// Requires: the source table's record manager outlives the model.
// Thread safety: user-interface thread only.
class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kBatchRows = 256;

  // Opens a cursor set up as `source` (name, fields, key, filter). Throws
  // DataError when it cannot be opened.
  explicit TableModel(const Table& source, QObject* parent = nullptr);
  ~TableModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The record text of a cell as the table reads it (trimmed), for callers that
  // act on a row (a client code).
  // REQUIRES: 0 <= row < rowCount(), 0 <= column < columnCount().
  const std::string& CellText(int row, int column) const;

  // Reads the rows again from the first, after the records changed.
  void Reload();

 signals:
  // Reading the next rows failed (`message` says why); the model ends at the
  // rows it has, since a view asking for more cannot be handed the failure.
  void readFailed(const QString& message);

 private:
  std::unique_ptr<Table> cursor_;
  std::vector<std::vector<std::string>> rows_;
  QStringList headers_;
  bool at_end_ = false;
  bool started_ = false;
};

}  // namespace cw
