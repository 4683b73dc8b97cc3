/*
 * Runs a lookup box's drop-down list. The constructor builds a popup that takes no focus, holding
 * a grid that selects whole rows, and hooks the box's key presses and edits. Load makes the model,
 * the search cursor and the column layout on the first Open. Each edit calls Follow, which asks
 * the type-ahead search for a record and has LazyRows start the grid's rows at that record's
 * bookmark. Arrow and page keys go to Move, and Return, Enter or a click go to Choose. A DataError
 * ends in GiveUp, which shuts the list and stops typing from opening it.
 */
#include "lookups/LookupDropDown.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

#include "data/TableModel.h"
#include "lookups/LazyRows.h"
#include "lookups/TypeAheadSearch.h"
#include "platform/MessageBox.h"

namespace cw {

LookupDropDown::LookupDropDown(QLineEdit* box, const Table& table, std::vector<Column> columns,
                               std::string lookup_field, QObject* parent)
    : QObject(parent),
      box_(box),
      shape_(table.Clone()),
      columns_(std::move(columns)),
      lookup_field_(std::move(lookup_field)) {
  // A window that never takes the focus, so typing goes on in the box.
  popup_ = new QFrame(box_, Qt::ToolTip);
  popup_->setFrameShape(QFrame::Box);
  grid_ = new QTableView(popup_);
  grid_->setObjectName(box_->objectName() + "DropDown");
  grid_->setFocusPolicy(Qt::NoFocus);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  auto* layout = new QVBoxLayout(popup_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
  // Selecting the clicked row first makes CurrentRow, which Choose reads, return that row.
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    grid_->selectRow(index.row());
    Choose();
  });
  lazy_rows_ = new LazyRows(grid_);
  // Filtering the box's events lets eventFilter take the navigation keys before the box acts on
  // them.
  box_->installEventFilter(this);
  // textEdited fires for the user's edits but not for setText, so the text Choose writes starts no
  // new search. Once GiveUp clears automatic_, typing follows only a list opened with Alt+Down.
  connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (automatic_ && !IsOpen()) Open();
    if (IsOpen()) Follow(text);
  });
}

LookupDropDown::~LookupDropDown() = default;

void LookupDropDown::Load() {
  // Returning when a model exists makes the set-up run once per drop-down.
  if (model_) return;
  auto finder = shape_->Clone();
  finder->Open();
  auto search = std::make_unique<TypeAheadSearch>(*finder, lookup_field_);
  model_ = std::make_unique<TableModel>(*shape_);
  // The new objects go into members only after every constructor has succeeded, so a throw leaves
  // model_ null and the next Open tries again. Moving the pointer leaves the Table in place, so
  // the search's reference to it still holds.
  finder_ = std::move(finder);
  search_ = std::move(search);
  connect(model_.get(), &TableModel::readFailed, this,
          [](const QString& message) { ShowError(message.toStdString()); });
  grid_->setModel(model_.get());
  // The model carries every field of the table (calculated ones read others by
  // place); the grid shows the list's columns, in the list's order.
  for (int column = 0; column < model_->columnCount(); ++column)
    grid_->setColumnHidden(column, true);
  // Codes are capitals and digits: a digit's width per character lets a full
  // code show, where the average letter would cut it.
  const QFontMetrics metrics = box_->fontMetrics();
  const int character = metrics.horizontalAdvance(QChar('0'));
  const int padding = 2 * metrics.horizontalAdvance(QChar(' '));
  int width = 0;
  bool titled = false;
  for (size_t place = 0; place < columns_.size(); ++place) {
    const int column = ColumnOf(columns_[place].field);
    // For example, with '0' 8 pixels wide and a space 3 pixels wide, a 4-character column gets 4 ×
    // 8 + 6 = 38 pixels.
    const int pixels = columns_[place].width_in_characters * character + padding;
    grid_->setColumnHidden(column, false);
    grid_->setColumnWidth(column, pixels);
    // Each listed column's section moves to visual place `place`, so the listed columns come
    // first, left to right in the list's order, whatever their order in the model.
    grid_->horizontalHeader()->moveSection(grid_->horizontalHeader()->visualIndex(column),
                                           static_cast<int>(place));
    model_->SetTitle(column, QString::fromStdString(columns_[place].title));
    titled = titled || !columns_[place].title.empty();
    width += pixels;
  }
  // Headings show when at least one column has a title.
  grid_->horizontalHeader()->setVisible(titled);
  grid_->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
  // The popup is the columns' width plus the scroll bar and 4 pixels, and 12 rows of text high.
  popup_->resize(width + grid_->verticalScrollBar()->sizeHint().width() + 4,
                 12 * (metrics.height() + 4));
}

bool LookupDropDown::IsOpen() const {
  return popup_->isVisible();
}

void LookupDropDown::Open() {
  try {
    Load();
    // The popup is a separate window, so it is placed at the box's lower-left corner in screen
    // coordinates.
    popup_->move(box_->mapToGlobal(QPoint(0, box_->height())));
    popup_->show();
    // When no record begins with the box's text, the rows restart from the table's start and the
    // first batch is read.
    if (!PointAt(box_->text())) {
      model_->Reload();
      model_->fetchMore(QModelIndex());
    }
  } catch (const DataError& error) {
    GiveUp(error);
    return;
  }
  // Reached only when no DataError was thrown.
  emit opened();
}

void LookupDropDown::GiveUp(const DataError& error) {
  Close();
  automatic_ = false;
  ShowError(error.what());
}

void LookupDropDown::Close() {
  popup_->hide();
}

int LookupDropDown::ColumnOf(const std::string& field) const {
  for (int column = 0; column < model_->columnCount(); ++column) {
    if (model_->headerData(column, Qt::Horizontal, TableModel::kFieldNameRole)
            .toString()
            .toStdString() == field) {
      return column;
    }
  }
  // This is not a DataError, so the catches in Open and Follow let it pass out of them.
  throw std::invalid_argument("The drop-down list of " + box_->objectName().toStdString() +
                              " has no field " + field);
}

int LookupDropDown::CurrentRow() const {
  // Before Load sets a model, the grid has no selection model, and the answer is -1.
  const QModelIndexList rows =
      grid_->selectionModel() ? grid_->selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? -1 : rows.first().row();
}

QString LookupDropDown::Text(int row, const std::string& field) const {
  return model_->data(model_->index(row, ColumnOf(field))).toString();
}

void LookupDropDown::Follow(const QString& text) {
  // Before the first Load there is no search to ask.
  if (!model_) return;
  try {
    PointAt(text);
  } catch (const DataError& error) {
    GiveUp(error);
  }
}

bool LookupDropDown::PointAt(const QString& text) {
  if (!search_->Find(text)) return false;
  const int row = lazy_rows_->StartAt(finder_->GetBookmark());
  // A negative row selects nothing, yet the record still counts as found.
  if (row >= 0) grid_->selectRow(row);
  return true;
}

void LookupDropDown::Move(int rows) {
  if (model_->rowCount() == 0) return;
  const int current = CurrentRow();
  int row = current + rows;
  // Earlier rows are read only when a row was selected and the target lies above the first loaded
  // row. Each batch shifts the loaded rows down by its size, so the target shifts with them. For
  // example, at row 2 PageUp gives -8, and a batch of 20 earlier rows makes it 12.
  while (current >= 0 && row < 0 && model_->CanFetchEarlier()) {
    const int before = model_->rowCount();
    model_->FetchEarlier();
    row += model_->rowCount() - before;
  }
  // Reaching the last loaded row reads the next batch, so Down can go on past it.
  if (row >= model_->rowCount() - 1 && model_->canFetchMore(QModelIndex())) {
    model_->fetchMore(QModelIndex());
  }
  // The clamp keeps the target within the loaded rows. With nothing selected, Down gives row 0,
  // and Up gives -2, which is clamped to 0.
  grid_->selectRow(std::clamp(row, 0, model_->rowCount() - 1));
}

void LookupDropDown::Choose() {
  const int row = CurrentRow();
  // The list shuts even when nothing is selected.
  Close();
  if (row < 0) return;
  box_->setText(Text(row, lookup_field_));
  emit chosen(row);
}

bool LookupDropDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_) return QObject::eventFilter(watched, event);
  // Losing the focus shuts the list, but the event still goes on to the box.
  if (event->type() == QEvent::FocusOut) Close();
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // While the list is shut, only Alt+Down is taken, and every other key reaches the box.
  if (!IsOpen()) {
    if (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier) {
      Open();
      return true;
    }
    return false;
  }
  // While the list is open, navigation keys are consumed so the box's cursor stays put. Other
  // keys, typing included, reach the box and come back through textEdited.
  switch (key->key()) {
    case Qt::Key_Down:
      Move(1);
      return true;
    case Qt::Key_Up:
      Move(-1);
      return true;
    case Qt::Key_PageDown:
      Move(10);
      return true;
    case Qt::Key_PageUp:
      Move(-10);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Choose();
      return true;
    case Qt::Key_Escape:
      Close();
      return true;
    default:
      return false;
  }
}

}  // namespace cw
