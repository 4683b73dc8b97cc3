#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/Table.h"

namespace cw {

// A read-only item model over a table, for grids and drop-down lists: one row
// per record in the table's key order and filter, one column per field. Rows are
// read lazily, a batch at a time, through cursors of the model's own, so a table
// of a hundred thousand clients shows at once and the table the screen works
// with stays on its record.
//
// The rows start at the first record or at a record of the caller's choosing
// (StartAt): a list that follows typed text shows the records about the one it
// found without reading those before it. Later rows come through Qt's
// fetchMore, as the view scrolls down; earlier ones through FetchEarlier, which
// inserts them above row 0, as the view scrolls up.
//
// Texts are converted from record text (Windows-1252) for display.
//
// Owns: its cursors (the second, for earlier rows, opened on first use).
// Requires: the source table's record manager outlives the model.
// Thread safety: user-interface thread only.
class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The header role that answers a column's field name, whatever its title.
  static constexpr int kFieldNameRole = Qt::UserRole;
  static constexpr int kBatchRows = 64;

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

  // Whether records before row 0 may remain to be read.
  bool CanFetchEarlier() const;
  // Reads up to a batch of the records before row 0 and inserts them above it.
  void FetchEarlier();

  // The record text of a cell as the table reads it (trimmed), for callers that
  // act on a row (a client code).
  // REQUIRES: 0 <= row < rowCount(), 0 <= column < columnCount().
  const std::string& CellText(int row, int column) const;
  // The record a row shows, and the row that shows a record (-1 when none of the
  // rows read so far does). REQUIRES (RowBookmark): 0 <= row < rowCount().
  Table::Bookmark RowBookmark(int row) const;
  int RowOf(Table::Bookmark record) const;

  // The heading a view shows over `column` (by default its field name).
  void SetTitle(int column, const QString& title);

  // Reads the rows again from the first, after the records changed.
  void Reload();
  // Reads the rows again with the record at `record` (a bookmark of a table
  // over the same file, set up as the source) as row 0. Reads nothing yet.
  void StartAt(Table::Bookmark record);

 signals:
  // Reading rows failed (`message` says why); the model ends at the rows it
  // has, since a view asking for more cannot be handed the failure.
  void readFailed(const QString& message);

 private:
  struct Row {
    Table::Bookmark record;
    std::vector<std::string> cells;
  };

  // Reads the cursor's record and those `step` moves to, until `ended` or a
  // full batch; true when the records ran out.
  static bool ReadBatch(Table& cursor, void (Table::*step)(), bool (Table::*ended)() const,
                        std::vector<Row>* batch);
  void ResetRows(std::optional<Table::Bookmark> start);

  std::unique_ptr<Table> cursor_;   // at the last row read
  std::unique_ptr<Table> earlier_;  // at row 0, once earlier rows were asked for
  std::deque<Row> rows_;
  QStringList headers_;
  std::map<int, QString> titles_;
  std::optional<Table::Bookmark> start_;  // row 0 when not the first record
  bool at_end_ = false;
  bool started_ = false;
  bool at_start_ = true;
  bool earlier_started_ = false;
};

}  // namespace cw
