#include "data/TableModel.h"

#include "platform/qt/RecordText.h"

namespace cw {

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
  return ScreenText(rows_[index.row()][index.column()]);
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    return section >= 0 && section < headers_.size() ? QVariant(headers_[section]) : QVariant();
  }
  return section + 1;
}

bool TableModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !at_end_;
}

void TableModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || at_end_) return;
  std::vector<std::vector<std::string>> batch;
  try {
    if (!started_) {
      started_ = true;
      cursor_->First();
    } else {
      cursor_->Next();
    }
    while (!cursor_->IsEmpty() && !cursor_->Eof()) {
      std::vector<std::string> row;
      row.reserve(headers_.size());
      for (int column = 0; column < cursor_->FieldCount(); ++column) {
        row.push_back(cursor_->FieldAt(column).AsString());
      }
      batch.push_back(std::move(row));
      if (static_cast<int>(batch.size()) == kBatchRows) break;
      cursor_->Next();
    }
    if (cursor_->IsEmpty() || cursor_->Eof()) at_end_ = true;
  } catch (const DataError& error) {
    at_end_ = true;
    emit readFailed(QString::fromStdString(error.what()));
  }
  if (batch.empty()) return;
  const int first = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(batch.size()) - 1);
  for (auto& row : batch)
    rows_.push_back(std::move(row));
  endInsertRows();
}

const std::string& TableModel::CellText(int row, int column) const {
  return rows_.at(row).at(column);
}

void TableModel::Reload() {
  beginResetModel();
  rows_.clear();
  at_end_ = false;
  started_ = false;
  endResetModel();
}

}  // namespace cw
