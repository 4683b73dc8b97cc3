#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QTableView;
class QFrame;

namespace cw {

class DataError;
class LazyRows;
class Table;
class TableModel;
class TypeAheadSearch;

// The drop-down list of a lookup box: a grid over a table in its key order,
// showing some of its fields, that opens under the box, follows what is typed
// (the first row whose lookup field begins with the text, ignoring case) and
// hands the chosen row to the box.
//
// Following the text is a key search (lookups/TypeAheadSearch.h) after which the
// grid's rows start at the record found, so a keystroke costs the same on a
// hundred thousand clients as on a few; the rows above it are read as the user
// moves or scrolls up.
//
// Owns: the grid's model and the search's cursor, both over copies of the table.
// Requires: the box and the table outlive the drop-down.
// Thread safety: user-interface thread only.
class LookupDropDown : public QObject {
  Q_OBJECT

 public:
  struct Column {
    std::string field;
    int width_in_characters;
    // The column's heading; a list whose columns have none shows no headings.
    std::string title;
  };

  // `lookup_field` is the column whose text the box shows and matches.
  LookupDropDown(QLineEdit* box, const Table& table, std::vector<Column> columns,
                 std::string lookup_field, QObject* parent = nullptr);
  ~LookupDropDown() override;

  // Whether typing opens the list by itself.
  void SetAutomatic(bool automatic) { automatic_ = automatic; }
  bool automatic() const { return automatic_; }
  bool IsOpen() const;
  // Shows the list. A table that cannot be read is reported once: the list stays
  // shut and typing no longer opens it, so the box goes on without it.
  void Open();
  void Close();
  // The row the list points at, -1 when none; its text in `column`.
  int CurrentRow() const;
  QString Text(int row, const std::string& field) const;
  // Moves to the first row whose lookup field begins with `text`, staying where
  // it was when none does; reported and shut as Open when the rows cannot be read.
  void Follow(const QString& text);

 signals:
  // A row was chosen: the box shows its lookup text.
  void chosen(int row);
  // The list opened under the box.
  void opened();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose();
  // Makes the grid's model and the search on first use.
  void Load();
  // Starts the rows at the record for `text` and points at it; false, leaving
  // the rows as they were, when no record begins with it. Throws DataError.
  bool PointAt(const QString& text);
  // Reads the rows above the first one, keeping the grid on the rows it shows.
  void Move(int rows);
  void GiveUp(const DataError& error);
  // The model's column of `field`; a field the table lacks is a programming error.
  int ColumnOf(const std::string& field) const;

  QLineEdit* box_;
  std::unique_ptr<Table> shape_;  // a copy of the table's set-up, never opened
  std::unique_ptr<TableModel> model_;
  std::unique_ptr<Table> finder_;  // the search's cursor
  std::unique_ptr<TypeAheadSearch> search_;
  std::vector<Column> columns_;
  std::string lookup_field_;
  QFrame* popup_;
  QTableView* grid_;
  bool automatic_ = true;
  LazyRows* lazy_rows_ = nullptr;
};

}  // namespace cw
