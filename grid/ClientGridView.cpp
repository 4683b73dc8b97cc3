/*
 * Draws and drives the client grid: a QTableView over a TableModel whose columns are chosen,
 * ordered, titled and sized from the GridColumns table, with a delegate that paints each cell from
 * the shared GridSelection. Qt's own selection is switched off; the mouse and key handlers keep
 * the selection as record bookmarks in GridSelection and report changes through rowsAdded or
 * rowRemoved. SetRows has to come before the methods that look up columns, because ColumnOf and
 * the handlers read the model through Rows(). When a record is not among the rows read so far,
 * LazyRows restarts or extends the reading.
 */
#include "grid/ClientGridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "lookups/LazyRows.h"

namespace cw {
namespace {

const QColor kGridYellow(255, 255, 128);
const QColor kNavy(0, 0, 128);
const QColor kCurrentRow(255, 224, 96);

// Paints a cell: its two lines, the colours of the grid, of the current row and
// of selected rows, and the texts a column keeps invisible.
class ClientGridDelegate : public QStyledItemDelegate {
 public:
  // `selection` is held by reference, so the delegate always paints the view's current selection
  // without being told of changes.
  ClientGridDelegate(const GridSelection& selection, ClientGridView* view)
      : QStyledItemDelegate(view), selection_(selection), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const auto* model = static_cast<const TableModel*>(index.model());
    QColor background = kGridYellow;
    QColor text = kNavy;
    // A selected row wins over the current row: a selected current row is painted navy, not in the
    // current-row colour.
    if (selection_.Contains(model->RowBookmark(index.row()))) {
      background = kNavy;
      text = Qt::white;
    } else if (view_->currentIndex().row() == index.row()) {
      background = kCurrentRow;
    }
    const QString field =
        model->headerData(index.column(), Qt::Horizontal, TableModel::kFieldNameRole).toString();
    // Columns marked text_hidden, here "Phone 1" and "Phone 2", take the background as their text
    // colour, so their text is painted but cannot be seen.
    for (const GridColumn& column : GridColumns()) {
      if (column.text_hidden && field == column.field) text = background;
    }
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(text);
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const QRect area = option.rect.adjusted(2, 1, -2, -1);
    // A cell's lines are split at carriage returns, and only the first two are drawn, one line
    // spacing apart. Each is cut with an ellipsis to the cell's width less the 2-pixel margins.
    const QStringList lines = index.data().toString().split('\r');
    for (int line = 0; line < std::min<qsizetype>(2, lines.size()); ++line) {
      const QRect line_area(area.left(), area.top() + line * metrics.lineSpacing(), area.width(),
                            metrics.lineSpacing());
      painter->drawText(line_area, Qt::AlignLeft | Qt::AlignVCenter,
                        metrics.elidedText(lines[line], Qt::ElideRight, area.width()));
    }
    painter->restore();
  }

 private:
  const GridSelection& selection_;
  ClientGridView* view_;
};

}  // namespace

const std::vector<GridColumn>& GridColumns() {
  static const std::vector<GridColumn> columns = {
      {"Client Code", 9, "Code", false},
      {"LastCommaFirst", 27, "Name", false},
      {"Address", 30, "Address", false},
      {"Phones", 13, "Phones", false},
      {"Office Code", 2, "Off.\nCod.", false},
      {"CCA", 6, "Coord\nAtty", false},
      {"ClientTypes", 8, "Tp1\nTp2", false},
      {"Billing Rate Code", 2, "Rate\nCode", false},
      {"SalesTaxText", 3, "Sales\nTax", false},
      {"Finance Charge", 1, "Fin\nChg", false},
      {"Alt Billing Format", 4, "Alt\nFmt", false},
      {"Threshhold", 6, "Thresh", false},
      {"Active", 6, "Active", false},
      {"Phone 1", 1, "", true},
      {"Phone 2", 1, "", true},
      {"First6Last_EBC", 12, "First 6 Last Name\nElec Bill Codes", false},
  };
  return columns;
}

// NoSelection leaves GridSelection as the only record of chosen rows. Header clicks are turned
// into field names for sorting, and are ignored while no model is set.
ClientGridView::ClientGridView(GridSelection& selection, QWidget* parent)
    : QTableView(parent), selection_(selection), lazy_rows_(new LazyRows(this)) {
  setObjectName("ClientGrid");
  setItemDelegate(new ClientGridDelegate(selection_, this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, kGridYellow);
  colours.setColor(QPalette::Text, kNavy);
  setPalette(colours);
  ColourTitles(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (Rows() == nullptr) return;
    emit titleClicked(Rows()
                          ->headerData(section, Qt::Horizontal, TableModel::kFieldNameRole)
                          .toString()
                          .toStdString());
  });
}

TableModel* ClientGridView::Rows() const {
  return qobject_cast<TableModel*>(model());
}

// Every model column is hidden first, so only fields listed in GridColumns show. Each listed
// column is moved by its current visual index, because earlier moves shift the positions of the
// others.
void ClientGridView::SetRows(TableModel* rows) {
  setModel(rows);
  QHeaderView* header = horizontalHeader();
  for (int column = 0; column < rows->columnCount(); ++column)
    setColumnHidden(column, true);
  int place = 0;
  for (const GridColumn& column : GridColumns()) {
    const int logical = ColumnOf(column.field);
    rows->SetTitle(logical, column.title);
    setColumnHidden(logical, false);
    header->moveSection(header->visualIndex(logical), place++);
  }
  // The current row is drawn in its own colour, which is why a change of current row triggers a
  // repaint.
  FitToFont();
  // Repaint the rows' colours as the current row moves.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, viewport(),
          qOverload<>(&QWidget::update));
}

void ClientGridView::FitToFont() {
  TableModel* rows = Rows();
  if (rows == nullptr) return;
  const QFontMetrics metrics(font());
  for (const GridColumn& column : GridColumns()) {
    // The width is the column's character count times the font's average character width, plus 8;
    // for example, the 9-character Code column at an average width of 7 pixels gets 71 pixels.
    setColumnWidth(ColumnOf(column.field), column.width * metrics.averageCharWidth() + 8);
  }
  // Two lines of text in a row 185 % of a one-line row.
  verticalHeader()->setDefaultSectionSize(std::max(
      2 * metrics.lineSpacing() + 2, static_cast<int>(std::lround(1.85 * (metrics.height() + 4)))));
  horizontalHeader()->setFont(font());
  horizontalHeader()->setFixedHeight(2 * metrics.lineSpacing() + 8);
}

int ClientGridView::ColumnOf(const std::string& field_name) const {
  TableModel* rows = Rows();
  for (int column = 0; column < rows->columnCount(); ++column) {
    if (rows->headerData(column, Qt::Horizontal, TableModel::kFieldNameRole).toString() ==
        QString::fromStdString(field_name)) {
      return column;
    }
  }
  // ColumnOf throws for a field the model lacks, so the names in GridColumns must match the client
  // table's fields.
  throw std::invalid_argument("The grid's client table has no field " + field_name);
}

std::optional<Table::Bookmark> ClientGridView::CurrentRecord() const {
  const QModelIndex current = currentIndex();
  if (Rows() == nullptr || !current.isValid()) return std::nullopt;
  return Rows()->RowBookmark(current.row());
}

std::string ClientGridView::CurrentText(const std::string& field_name) const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return "";
  return Rows()->CellText(current.row(), ColumnOf(field_name));
}

bool ClientGridView::ShowRecord(Table::Bookmark record) {
  int row = Rows()->RowOf(record);
  // A row of -1 means the record has not been read yet. StartAt restarts the reading at that
  // record, and -1 again means the record is not in the table.
  if (row < 0) row = lazy_rows_->StartAt(record);
  if (row < 0) return false;
  setCurrentIndex(Rows()->index(row, ColumnOf("Client Code")));
  scrollTo(currentIndex());
  viewport()->update();
  return true;
}

// Both ends are included, in either direction; for example, rows 5 to 3 add the bookmarks of rows
// 5, 4 and 3.
void ClientGridView::SelectRange(int from_row, int to_row) {
  const int step = to_row >= from_row ? 1 : -1;
  for (int row = from_row;; row += step) {
    selection_.Add(Rows()->RowBookmark(row));
    if (row == to_row) break;
  }
}

void ClientGridView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex clicked = indexAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !clicked.isValid()) {
    QTableView::mousePressEvent(event);
    return;
  }
  const Table::Bookmark record = Rows()->RowBookmark(clicked.row());
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Ctrl toggles the clicked row: Remove reports whether the row was selected, and rowRemoved
  // carries the count from before the removal.
  if (modifiers & Qt::ControlModifier) {
    const size_t before = selection_.size();
    if (selection_.Remove(record)) {
      emit rowRemoved(before);
    } else {
      selection_.Add(record);
      emit rowsAdded();
    }
  } else if ((modifiers & Qt::ShiftModifier) && currentIndex().isValid()) {
    // The range is taken before setCurrentIndex below, so it runs from the old current row to the
    // clicked one.
    SelectRange(currentIndex().row(), clicked.row());
    emit rowsAdded();
  } else {
    selection_.Clear();
    selection_.Add(record);
    emit rowsAdded();
  }
  setFocus(Qt::MouseFocusReason);
  setCurrentIndex(clicked);
  viewport()->update();
}

void ClientGridView::mouseMoveEvent(QMouseEvent* event) {
  // Dragging selects nothing: rows are chosen by clicks.
  event->accept();
}

void ClientGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Cells are never edited.
  event->accept();
}

void ClientGridView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Enter moves focus to the next control instead of acting on the grid.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    focusNextChild();
    return;
  }
  // At row 0, earlier rows are fetched before Qt handles the key, so Up or PageUp has a row above
  // to move to.
  if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && currentIndex().row() == 0 &&
      Rows()->CanFetchEarlier()) {
    lazy_rows_->FetchEarlierKeepingView();
  }
  const QModelIndex before = currentIndex();
  QTableView::keyPressEvent(event);
  const QModelIndex after = currentIndex();
  // A Shift move selects every row from the old current row to the new one.
  if ((event->modifiers() & Qt::ShiftModifier) && before.isValid() && after.isValid() &&
      after.row() != before.row()) {
    SelectRange(before.row(), after.row());
    emit rowsAdded();
  }
  viewport()->update();
}

void ClientGridView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  ColourTitles(true);
}

void ClientGridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  ColourTitles(false);
}

// The titles are yellow while the grid has focus and white otherwise.
void ClientGridView::ColourTitles(bool focused) {
  horizontalHeader()->setStyleSheet(
      QString("QHeaderView::section { background-color: %1; color: navy; padding: 1px; "
              "border: 1px solid gray; }")
          .arg(focused ? "yellow" : "white"));
}

}  // namespace cw
