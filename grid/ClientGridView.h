#pragma once

#include <QTableView>
#include <optional>
#include <string>

#include "data/TableModel.h"
#include "grid/GridSelection.h"

namespace cw {

class LazyRows;

// The grid of the grid view: one client per row in two-line cells, light yellow
// with navy text, the columns and titles of the grid view over a TableModel of
// its client table. Rows are selected with the mouse as a whole, several of them
// with Ctrl (one at a time) or Shift (the rows from the current one); a plain
// click selects the clicked row alone. The selection is kept in `selection` as
// records, so it survives re-sorting and re-reading the rows. Cells are never
// edited.
//
// Requires: `selection` outlives the view.
// Thread safety: user-interface thread only.
class ClientGridView : public QTableView {
  Q_OBJECT

 public:
  ClientGridView(GridSelection& selection, QWidget* parent = nullptr);

  // Shows `model`'s rows with the grid's columns (the model keeps its own column
  // order; the view orders, sizes and titles them). The view does not own it.
  void SetRows(TableModel* model);
  TableModel* Rows() const;

  // The record of the current row; absent without rows.
  std::optional<Table::Bookmark> CurrentRecord() const;
  // Makes `record` the current row, restarting the rows at it when it is not
  // among those read. False when the record is not in the rows at all.
  bool ShowRecord(Table::Bookmark record);
  // The current row's text of a field of the grid's client table.
  std::string CurrentText(const std::string& field_name) const;

  // Sizes the columns and rows for the grid's font.
  void FitToFont();

 signals:
  // The user added rows to the selection, or removed one of the `selected_before` rows.
  void rowsAdded();
  void rowRemoved(size_t selected_before);
  // A column title was clicked; the name of the field under it.
  void titleClicked(const std::string& field_name);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int ColumnOf(const std::string& field_name) const;
  void SelectRange(int from_row, int to_row);
  void ColourTitles(bool focused);

  GridSelection& selection_;
  LazyRows* lazy_rows_;
};

// The grid's columns, in order: the field each shows, its width in characters
// and its title ("\n" between a title's two lines).
struct GridColumn {
  const char* field;
  int width;
  const char* title;
  bool text_hidden;  // drawn in the cell's background colour
};
const std::vector<GridColumn>& GridColumns();

}  // namespace cw
