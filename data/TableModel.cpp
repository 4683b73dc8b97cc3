/*
 * Shows a table's records to Qt views as rows of field texts, read a batch at a time through a
 * cloned cursor. fetchMore adds rows below the last one read and FetchEarlier adds rows above row
 * 0 through a second clone. ResetRows clears the rows and chooses where reading starts. Each Row
 * keeps its record's bookmark, so callers can map between rows and records in both directions.
 */
#include "data/TableModel.h"

#include <algorithm>

#include "platform/qt/RecordText.h"

namespace cw {

// The clone's Open goes to its first record, and its field list fixes the columns; headers_ holds
// the field names that SetTitle may cover.
TableModel::TableModel(const Table& source, QObject* parent)
    : QAbstractTableModel(parent), cursor_(source.Clone()) {
  cursor_->Open();
  for (int column = 0; column < cursor_->FieldCount(); ++column) {
    headers_ << ScreenText(cursor_->FieldAt(column).name());
  }
}

TableModel::~TableModel() = default;

int TableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()) ||
      index.column() >= static_cast<int>(headers_.size())) {
    return {};
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // Display and edit roles answer the same converted text; the model has no setData, so it stays
  // read-only.
  return ScreenText(rows_[index.row()].cells[index.column()]);
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= headers_.size()) return {};
    // Answers the field name even after SetTitle gave the column another heading.
    if (role == kFieldNameRole) return headers_[section];
    if (role != Qt::DisplayRole) return {};
    const auto title = titles_.find(section);
    return title != titles_.end() ? title->second : headers_[section];
  }
  if (role != Qt::DisplayRole) return {};
  // Rows are numbered from 1 as currently held, so the numbers move down when FetchEarlier inserts
  // rows above.
  return section + 1;
}

void TableModel::SetTitle(int column, const QString& title) {
  titles_[column] = title;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

bool TableModel::ReadBatch(Table& cursor, void (Table::*step)(), bool (Table::*ended)() const,
                           std::vector<Row>* batch) {
  // Checks IsEmpty first, because a cursor with no passing record has no current row to read.
  while (!cursor.IsEmpty() && !(cursor.*ended)()) {
    Row row{cursor.GetBookmark(), {}};
    row.cells.reserve(cursor.FieldCount());
    for (int column = 0; column < cursor.FieldCount(); ++column) {
      row.cells.push_back(cursor.FieldAt(column).AsString());
    }
    batch->push_back(std::move(row));
    // The cursor stays on the last row read; the next batch steps off it.
    if (static_cast<int>(batch->size()) == kBatchRows) return false;
    (cursor.*step)();
  }
  // Reached only when `ended` holds. With exactly 64 records left, the batch fills and returns
  // false; the next fetchMore's Next reaches Eof, reads nothing and ends the model.
  return true;
}

bool TableModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !at_end_;
}

void TableModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || at_end_) return;
  std::vector<Row> batch;
  try {
    // Later batches step off the row read last; the first batch starts at the chosen record, or at
    // the first record.
    if (started_) {
      cursor_->Next();
    } else if (start_) {
      cursor_->GotoBookmark(*start_);
    } else {
      cursor_->First();
    }
    started_ = true;
    at_end_ = ReadBatch(*cursor_, &Table::Next, &Table::Eof, &batch);
  } catch (const DataError& error) {
    // Rows read into the batch before the throw are still inserted below; only further reading
    // stops.
    at_end_ = true;
    emit readFailed(QString::fromStdString(error.what()));
  }
  if (batch.empty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(batch.size()) - 1);
  for (Row& row : batch)
    rows_.push_back(std::move(row));
  endInsertRows();
}

bool TableModel::CanFetchEarlier() const {
  return !at_start_;
}

void TableModel::FetchEarlier() {
  if (at_start_) return;
  std::vector<Row> batch;
  try {
    // earlier_ survives ResetRows, and earlier_started_ makes it seek the new start again. start_
    // is always set here, since at_start_ is false only when ResetRows was given a start.
    if (!earlier_) {
      earlier_ = cursor_->Clone();
      earlier_->Open();
    }
    if (!earlier_started_) {
      earlier_->GotoBookmark(*start_);
      earlier_started_ = true;
    }
    // Prior steps above the start record; on later calls it steps above the row read last.
    earlier_->Prior();
    at_start_ = ReadBatch(*earlier_, &Table::Prior, &Table::Bof, &batch);
  } catch (const DataError& error) {
    at_start_ = true;
    emit readFailed(QString::fromStdString(error.what()));
  }
  if (batch.empty()) return;
  beginInsertRows(QModelIndex(), 0, static_cast<int>(batch.size()) - 1);
  // The batch runs from the row just above row 0 upwards.
  for (Row& row : batch)
    rows_.push_front(std::move(row));
  endInsertRows();
}

const std::string& TableModel::CellText(int row, int column) const {
  return rows_.at(row).cells.at(column);
}

Table::Bookmark TableModel::RowBookmark(int row) const {
  return rows_.at(row).record;
}

int TableModel::RowOf(Table::Bookmark record) const {
  // Linear search over the rows read so far, so a record not yet fetched answers -1.
  const auto found = std::find_if(rows_.begin(), rows_.end(),
                                  [record](const Row& row) { return row.record == record; });
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void TableModel::ResetRows(std::optional<Table::Bookmark> start) {
  beginResetModel();
  rows_.clear();
  start_ = start;
  at_end_ = false;
  started_ = false;
  // Rows that begin at the first record have nothing above them.
  at_start_ = !start;
  earlier_started_ = false;
  endResetModel();
}

void TableModel::Reload() {
  ResetRows(std::nullopt);
}

void TableModel::StartAt(Table::Bookmark record) {
  ResetRows(record);
}

}  // namespace cw
