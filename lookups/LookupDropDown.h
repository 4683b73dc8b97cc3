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

class Table;
class TableModel;

// The drop-down list of a lookup box: a grid over a table in its key order,
// showing some of its fields, that opens under the box, follows what is typed
// (the first row whose lookup field begins with the text, ignoring case) and
// hands the chosen row to the box. The grid reads through a cursor of its own.
//
// Requires: the box and the table outlive the drop-down.
// Thread safety: user-interface thread only.
class LookupDropDown : public QObject {
  Q_OBJECT

 public:
  struct Column {
    std::string field;
    int width_in_characters;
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
  // Moves to the first row whose lookup field begins with `text`; closes the
  // list when the rows cannot be read.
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
  // Makes the grid's model on first use, or reads the rows again.
  void Load();
  void Move(int rows);
  // The model's column of `field`; a field the table lacks is a programming error.
  int ColumnOf(const std::string& field) const;

  QLineEdit* box_;
  std::unique_ptr<Table> shape_;  // a copy of the table's set-up, never opened
  std::unique_ptr<TableModel> model_;
  std::vector<Column> columns_;
  std::string lookup_field_;
  QFrame* popup_;
  QTableView* grid_;
  bool automatic_ = true;
};

}  // namespace cw
