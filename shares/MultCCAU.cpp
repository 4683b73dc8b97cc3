/*
 * A modal form for editing a client's coordinating attorneys and their percent shares. Run opens a
 * ShareListSession, builds the form over an AttorneyShareGrid, runs it and stores the record only
 * if Save produced one. The table displays the grid's texts. A combo box picker lies over the
 * current row's code cell and is the only way to change codes; share cells are edited in place,
 * and each keystroke is committed to the grid. Every change of the current cell passes through
 * GatedCurrentCell: MayMove checks the cell being left, and Moved writes an accepted share and
 * moves the picker. The suppress_ flag lets the form make its own moves unchecked.
 */
#include "shares/MultCCAU.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"
#include "records/FieldCodecs.h"
#include "shares/ShareCellRules.h"
#include "shares/ShareListFile.h"
#include "shares/ShareRecord.h"

namespace cw {
namespace {

// Table row 0 holds the titles, so table rows 1 to kRows carry the same numbers as the grid's
// rows.
constexpr int kCodeColumn = 0;
constexpr int kShareColumn = 1;
constexpr int kRows = AttorneyShareGrid::kRows;
// The picker's first entry; choosing it is a blank pick, which removes an attorney.
constexpr char kBlankEntry[] = "    ";

// The smallest cells, in pixels; fonts larger than the design's widen them.
constexpr int kMinCodeWidth = 65;
constexpr int kMinShareWidth = 60;
constexpr int kMinRowHeight = 18;
// Room beside and below a cell's text.
constexpr int kTextMargin = 5;
constexpr int kTextTop = 4;

// A key that would change the text of the box it is typed into.
bool IsEditingKey(const QKeyEvent* key) {
  // Keys without text, and Ctrl or Alt combinations, do not edit.
  if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  // These keys carry text but move or close rather than type.
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return false;
    default:
      return true;
  }
}

}  // namespace

// Draws the cells (titles red, the current cell black on yellow, the rest white)
// and edits the shares. What is typed reaches the cell at once, so the total and
// the Save button follow the typing and the rules see the text being typed.
class ShareCellDelegate : public QStyledItemDelegate {
 public:
  explicit ShareCellDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    QColor background(Qt::white);
    // The title row is always red; the current cell is yellow.
    if (index.row() == 0) {
      background = Qt::red;
    } else if (index == view_->currentIndex()) {
      background = Qt::yellow;
    }
    painter->fillRect(option.rect, background);
    painter->setPen(Qt::black);
    // Only the item's horizontal alignment is kept; text is always drawn from the top, inside the
    // margins.
    const auto alignment =
        Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    painter->drawText(option.rect.adjusted(kTextMargin, kTextTop, -kTextMargin, 0),
                      static_cast<int>(alignment | Qt::AlignTop), index.data().toString());
    painter->restore();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* self = const_cast<ShareCellDelegate*>(this);
    // textEdited fires for user typing only, not for setText. Committing on each edit fires
    // itemChanged, so the grid and the total follow every keystroke.
    connect(editor, &QLineEdit::textEdited, self,
            [self, editor] { emit self->commitData(editor); });
    // Only the most recent editor is remembered; the QPointer turns null once that editor is
    // deleted.
    self->editor_ = editor;
    return editor;
  }

  // Closes an open editor before the form rewrites the cells, so that it does not
  // write its text over them later. Its text is in its cell already.
  void CloseEditor() {
    // A closed editor is hidden at once and deleted later.
    if (editor_ != nullptr && editor_->isVisible())
      emit closeEditor(editor_, QAbstractItemDelegate::NoHint);
  }

 private:
  QAbstractItemView* view_;
  QPointer<QLineEdit> editor_;
};

namespace {

// The grid: Tab walks code, share, next row's code (after row 10 back to row 1),
// the titles are never current, and keys typed on a code cell go to the form.
class ShareTable : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

  // Must be set before keys arrive; it returns true when the form has consumed the key.
  std::function<bool(QKeyEvent*)> typed_on_code_cell;

 protected:
  void keyPressEvent(QKeyEvent* key) override {
    // Editing keys on a code cell go to the form first; keys it declines, and all keys on share
    // cells, go to the table as usual.
    if (currentColumn() == kCodeColumn && IsEditingKey(key) && typed_on_code_cell(key)) return;
    QTableWidget::keyPressEvent(key);
  }

  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex current = currentIndex();
    if (current.isValid() && (action == MoveNext || action == MovePrevious)) {
      int row = current.row();
      int column = current.column();
      if (action == MoveNext) {
        // Tab goes from a code to the same row's share, and from a share to the next row's code;
        // row % kRows + 1 turns row 10 into row 1.
        if (column == kShareColumn) row = row % kRows + 1;
      } else if (column == kCodeColumn) {
        // Backtab goes from a share back to the same row's code, and from a code to the previous
        // row's share, wrapping from row 1 to row 10.
        row = row == 1 ? kRows : row - 1;
      }
      return model()->index(row, 1 - column);
    }
    const QModelIndex index = QTableWidget::moveCursor(action, modifiers);
    // Any other move that would land on the title row, or on no cell (row -1), keeps the current
    // cell.
    return index.row() < 1 ? current : index;
  }
};

// Asks the form before the current cell moves, and tells it afterwards. Every
// move passes here: keys, clicks and the form's own.
class GatedCurrentCell : public QItemSelectionModel {
 public:
  using Gate = std::function<bool(const QModelIndex&, const QModelIndex&)>;
  using Moved = std::function<void(const QModelIndex&)>;

  GatedCurrentCell(QAbstractItemModel* model, QObject* parent, Gate gate, Moved moved)
      : QItemSelectionModel(model, parent), gate_(std::move(gate)), moved_(std::move(moved)) {}

  void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
    const QModelIndex from = currentIndex();
    // Setting the cell that is already current neither asks the gate nor reports a move.
    if (index == from) return;
    if (!gate_(from, index)) return;
    QItemSelectionModel::setCurrentIndex(index, command);
    // The move is reported only after the base class has changed the current cell, so `moved_`
    // sees the new current index.
    moved_(index);
  }

 private:
  Gate gate_;
  Moved moved_;
};

// The employee picker. While it lies over the primary's row nothing may change
// it; elsewhere typed letters become capitals. Tab goes on to the row's share.
class EmployeePicker : public QComboBox {
 public:
  using QComboBox::QComboBox;

  std::function<bool()> on_primary_row;
  std::function<void()> tabbed;
  std::function<void()> opening;

  // `opening` runs before the list drops down, so the primary's row shows the primary code again
  // first.
  void showPopup() override {
    opening();
    QComboBox::showPopup();
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Plain Tab is caught here, before the widget's focus handling would move the focus to the
      // next widget; Shift+Tab passes on.
      if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
        tabbed();
        return true;
      }
    }
    return QComboBox::event(event);
  }

  void keyPressEvent(QKeyEvent* key) override {
    if (!IsEditingKey(key)) {
      QComboBox::keyPressEvent(key);
    } else if (on_primary_row()) {
      ShowPrimaryCodeRefusal();
    } else {
      // The key is sent again with its text in capitals; the key code and modifiers stay the same.
      QKeyEvent upper(key->type(), key->key(), key->modifiers(), key->text().toUpper(),
                      key->isAutoRepeat(), key->count());
      QComboBox::keyPressEvent(&upper);
    }
  }
};

}  // namespace

void TMultCCAF::Run(RecordFileLayer& layer, const std::string& data_folder,
                    std::string_view primary_code, std::string_view client_code, QWidget* parent,
                    RecordFileService& record_files) {
  ShareListSession session(layer, data_folder, record_files);
  // A session that fails to open ends the call without showing the form.
  if (!session.Open(primary_code, client_code)) return;
  TMultCCAF form(primary_code, client_code, session.stored_entries(), session.primary_changed(),
                 parent);
  form.LoadEmployees(layer);
  form.exec();
  // Nothing is stored unless Save produced a record.
  if (form.saved()) session.Store(*form.saved());
}

TMultCCAF::TMultCCAF(std::string_view primary_code, std::string_view client_code,
                     std::string stored_entries, bool primary_changed, QWidget* parent)
    : QDialog(parent),
      primary_code_(PadText(primary_code, kShareCodeLength)),
      client_code_(PadText(client_code, kShareClientLength)),
      stored_entries_(std::move(stored_entries)),
      primary_changed_(primary_changed),
      grid_(primary_code_, stored_entries_) {
  setObjectName("TMultCCAF");
  setWindowTitle("Assign Additional Coordinating Attorneys");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  BuildGrid();
  BuildButtons();
  ShowAllRows();
  // The first current cell is set quietly: MayMove checks nothing, and with no picker placed yet
  // Moved does not place one.
  MoveQuietly(1, kShareColumn);
  suppress_ = false;
  ShowTotal();
  // The connection is kept so the destructor can cut it before the child widgets go.
  focus_watch_ = connect(qApp, &QApplication::focusChanged, this, &TMultCCAF::FocusChanged);
}

TMultCCAF::~TMultCCAF() {
  // The widgets going with the form move the focus; the form is no longer there
  // to follow it.
  disconnect(focus_watch_);
}

void TMultCCAF::BuildGrid() {
  // One extra row holds the titles.
  auto* table = new ShareTable(kRows + 1, 2, this);
  table_ = table;
  table_->setObjectName("StringGridCCA");
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Nothing is selected; the delegate's yellow marks the current cell instead.
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setTabKeyNavigation(false);
  // Typing, a double click or the edit key opens a share's editor; code cells are not editable, so
  // these triggers reach only shares.
  table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
  delegate_ = new ShareCellDelegate(table_);
  table_->setItemDelegate(delegate_);
  table->typed_on_code_cell = [this](QKeyEvent* key) { return TypedOnCodeCell(key); };

  // As a child of the viewport, the picker can take a cell's visualRect as its geometry directly.
  auto* picker = new EmployeePicker(table_->viewport());
  picker_ = picker;
  picker_->setObjectName("ComboBoxEmp");
  picker_->setEditable(true);
  picker_->setInsertPolicy(QComboBox::NoInsert);
  picker_->setMinimumContentsLength(static_cast<int>(kShareCodeLength));
  picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  picker_->lineEdit()->setMaxLength(static_cast<int>(kShareCodeLength));
  picker_->addItem(kBlankEntry);
  picker_->hide();
  picker->on_primary_row = [this] { return picker_row_ == 1; };
  picker->tabbed = [this] { PickerTabbed(); };
  picker->opening = [this] {
    if (picker_row_ == 1) SetPickerText(primary_code_);
  };
  // activated fires only for the user's own choices, not for setCurrentIndex.
  connect(picker_, &QComboBox::activated, this, &TMultCCAF::PickerActivated);

  // Rows as high as the picker that lies over them.
  const int row_height = std::max(kMinRowHeight, picker_->sizeHint().height());
  const int code_width = std::max(kMinCodeWidth, picker_->sizeHint().width());
  const int share_width =
      std::max(kMinShareWidth, table_->fontMetrics().horizontalAdvance("100.00") + 4 * kTextMargin);
  // A minimum of 1 lets the fixed row height go below the header's default minimum.
  table_->verticalHeader()->setMinimumSectionSize(1);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(row_height);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->setColumnWidth(kCodeColumn, code_width);
  table_->setColumnWidth(kShareColumn, share_width);
  const int frame = 2 * table_->frameWidth();
  // The table is sized to fit exactly its 11 rows and two columns plus the frame, which is why
  // both scroll bars are turned off.
  table_->setFixedSize(code_width + share_width + frame, (kRows + 1) * row_height + frame);

  auto* code_title = new QTableWidgetItem("CCA Code");
  auto* share_title = new QTableWidgetItem("% share");
  share_title->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QTableWidgetItem* title : {code_title, share_title})
    title->setFlags(Qt::ItemIsEnabled);
  table_->setItem(0, kCodeColumn, code_title);
  table_->setItem(0, kShareColumn, share_title);
  for (int row = 1; row <= kRows; ++row) {
    // Codes are picked, not typed into the cell: the picker is their editor.
    auto* code = new QTableWidgetItem();
    code->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto* share = new QTableWidgetItem();
    share->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    share->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, kCodeColumn, code);
    table_->setItem(row, kShareColumn, share);
  }
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Writes made by the form itself, title cells and code cells are ignored; only typed shares
    // reach the grid.
    if (showing_cells_ || item->row() < 1 || item->column() != kShareColumn) return;
    grid_.SetShare(item->row(), RecordText(item->text()));
    ShowTotal();
  });

  QItemSelectionModel* plain = table_->selectionModel();
  table_->setSelectionModel(new GatedCurrentCell(
      table_->model(), table_,
      [this](const QModelIndex& from, const QModelIndex& to) { return MayMove(from, to); },
      [this](const QModelIndex& to) { Moved(to); }));
  // Replacing the selection model leaves the old one undeleted, so it is deleted here.
  delete plain;
}

void TMultCCAF::BuildButtons() {
  total_ = new QLineEdit(this);
  total_->setObjectName("EditTotalPercent");
  total_->setReadOnly(true);
  total_->setFocusPolicy(Qt::NoFocus);
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The total box is as wide as the share column above it.
  total_->setFixedWidth(table_->columnWidth(kShareColumn));
  auto* total_label = new QLabel("Total percent", this);
  total_label->setObjectName("LabelTotal");

  auto make_button = [this](const char* name, const char* caption, const char* hint) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(hint);
    // Enter never saves or discards the list by accident.
    button->setAutoDefault(false);
    return button;
  };
  save_ = make_button("OKBitBtn", "&Save",
                      "Save any changes you hae made and return to the previous screen");
  save_->setEnabled(false);
  auto* cancel = make_button("CancelBitBtn", "&Cancel", "Exit wihtout saving any changes");
  delete_row_ = make_button("DeleteRowBitBtn", "&Delete", "Remove the currently highlighted CCA");
  auto* clear =
      make_button("DeleteAllBitBtn", "C&lear", "Remove all additional coordinating attorneys");
  auto* distribute = make_button("PercentageBitBtn", "Distribute Percentages Equally", "");
  // The button is fixed to the grid's width.
  distribute->setFixedWidth(table_->width());
  // The long caption where the grid is wide enough for it.
  if (distribute->sizeHint().width() > table_->width()) distribute->setText("Distribute % Equally");

  connect(save_, &QPushButton::clicked, this, &TMultCCAF::Save);
  connect(cancel, &QPushButton::clicked, this, &TMultCCAF::reject);
  // The Delete button only explains; attorneys are removed by picking the blank entry.
  connect(delete_row_, &QPushButton::clicked, this, [] { ExplainDeleteButton(); });
  connect(clear, &QPushButton::clicked, this, &TMultCCAF::Clear);
  connect(distribute, &QPushButton::clicked, this, &TMultCCAF::DistributeEqually);

  const int row_height = table_->rowHeight(1);
  auto* marks = new QVBoxLayout();
  marks->setSpacing(0);
  // Spacing of the frame plus the title row lines the star up with row 1.
  marks->addSpacing(table_->frameWidth() + row_height);
  auto* primary_mark = new QLabel("*", this);
  primary_mark->setFixedHeight(row_height);
  marks->addWidget(primary_mark);
  marks->addStretch();

  auto* total_row = new QHBoxLayout();
  total_row->addStretch();
  total_row->addWidget(total_label);
  total_row->addWidget(total_);

  auto* buttons = new QVBoxLayout();
  for (QPushButton* button : {save_, cancel, delete_row_, clear})
    buttons->addWidget(button);
  buttons->addStretch();

  auto* layout = new QGridLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(marks, 0, 0);
  layout->addWidget(table_, 0, 1);
  layout->addLayout(buttons, 0, 2);
  layout->addLayout(total_row, 1, 1);
  layout->addWidget(distribute, 2, 1);
  layout->addWidget(new QLabel("* = primary coordinating atttorney", this), 3, 0, 1, 3);

  // The tab order runs from the grid through the picker to the buttons, then the distribute
  // button.
  setTabOrder(table_, picker_);
  setTabOrder(picker_, save_);
  setTabOrder(save_, cancel);
  setTabOrder(cancel, delete_row_);
  setTabOrder(delete_row_, clear);
  setTabOrder(clear, distribute);
}

void TMultCCAF::LoadEmployees(RecordFileLayer& layer) {
  // When the employee codes cannot be read, the list is treated as empty.
  employee_codes_ = ReadEmployeeCodes(layer).value_or(std::vector<std::string>());
  picker_->clear();
  // The blank entry comes first, so index 0 always means blank.
  picker_->addItem(kBlankEntry);
  for (const std::string& code : employee_codes_)
    picker_->addItem(ScreenText(code));
  // clear() emptied the picker's text, so a placed picker shows its row's code again.
  if (picker_row_ != 0) SetPickerText(grid_.code(picker_row_));
}

void TMultCCAF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The form is centred on the screen it is shown on.
  if (const QScreen* shown_on = screen())
    move(shown_on->availableGeometry().center() - rect().center());
}

// ---- Cells -------------------------------------------------------------------

void TMultCCAF::ShowRow(int row) {
  // The flag keeps itemChanged from writing these texts back into the grid.
  showing_cells_ = true;
  table_->item(row, kCodeColumn)->setText(ScreenText(grid_.code(row)));
  table_->item(row, kShareColumn)->setText(ScreenText(grid_.share(row)));
  showing_cells_ = false;
}

void TMultCCAF::ShowAllRows() {
  delegate_->CloseEditor();
  for (int row = 1; row <= kRows; ++row)
    ShowRow(row);
}

void TMultCCAF::ShowTotal() {
  total_->setText(ScreenText(grid_.Total()));
  // Save is only ever enabled here, never disabled again.
  if (grid_.SaveAllowed()) save_->setEnabled(true);
}

// ---- Moving between cells -------------------------------------------------------------

bool TMultCCAF::MayMove(const QModelIndex& from, const QModelIndex& to) {
  // The form's own moves skip every check.
  if (suppress_) return true;
  // The title row, and no cell at all, are never allowed.
  if (!to.isValid() || to.row() < 1) return false;
  // Only while the picker has not been placed yet; once it has, row 1's code cell can become
  // current and the picker refuses typing there.
  if (to.row() == 1 && to.column() == kCodeColumn && picker_row_ == 0) {
    ShowPrimaryCodeRefusal();
    return false;
  }
  if (!from.isValid()) return true;
  if (from.column() == kShareColumn) {
    // LeaveShareCell gives the text to keep, or nothing to keep the cell current; the accepted
    // text waits for Moved.
    std::optional<std::string> share = LeaveShareCell(grid_.share(from.row()));
    if (!share) return false;
    accepted_share_.emplace(from.row(), std::move(*share));
  } else if (from.row() > 1 && !LeaveCodeCell(grid_.code(from.row()), employee_codes_)) {
    // The primary is never checked: it cannot be changed here, even when it is
    // no employee of the file.
    picker_->setFocus();
    return false;
  }
  return true;
}

void TMultCCAF::Moved(const QModelIndex& to) {
  // Written only now: the cell's editor gives its text back as the cell is left.
  if (accepted_share_) {
    const auto [row, share] = *std::exchange(accepted_share_, std::nullopt);
    grid_.SetShare(row, share);
    ShowRow(row);
    ShowTotal();
  }
  // Quiet moves place the picker only when it has already been placed once.
  if (!suppress_ || picker_row_ != 0) PlacePicker(to.row());
}

bool TMultCCAF::MoveTo(int row, int column) {
  table_->setCurrentCell(row, column);
  // The gate may refuse the move, so the result tells whether the cell really changed.
  return table_->currentRow() == row && table_->currentColumn() == column;
}

void TMultCCAF::MoveQuietly(int row, int column) {
  const bool suppressed = std::exchange(suppress_, true);
  table_->setCurrentCell(row, column);
  // The earlier value is restored rather than cleared, so quiet moves can be nested.
  suppress_ = suppressed;
}

// ---- The picker ------------------------------------------------------------------

void TMultCCAF::PlacePicker(int row) {
  picker_row_ = row;
  picker_->setGeometry(table_->visualRect(table_->model()->index(row, kCodeColumn)));
  SetPickerText(grid_.code(row));
  picker_->show();
}

void TMultCCAF::SetPickerText(const std::string& code) {
  const QString text = ScreenText(TrimAscii(code));
  // A blank code selects entry 0; other codes need an exact match, and an unlisted code is shown
  // as edit text.
  const int entry = text.isEmpty() ? 0 : picker_->findText(text, Qt::MatchExactly);
  if (entry >= 0) {
    picker_->setCurrentIndex(entry);
  } else {
    picker_->setEditText(text);
  }
}

void TMultCCAF::LeavePicker() {
  const int row = picker_row_;
  // Row 0 means no picker yet, and row 1's code never changes.
  if (row < 2) return;
  const std::string picked = RecordText(picker_->currentText());
  // An unchanged code (compared trimmed) needs no rewriting and no move.
  if (TrimAscii(picked) == TrimAscii(grid_.code(row))) return;
  const int next = grid_.PutPickedCode(row, picked);
  ShowRow(row);
  ShowTotal();
  // The row just emptied has nothing left to check.
  if (next != row) MoveQuietly(next, kCodeColumn);
}

void TMultCCAF::PickerTabbed() {
  const int row = picker_row_;
  LeavePicker();
  if (picker_row_ != row) return;  // an attorney was removed: the picker moved on
  // The gate can refuse the move; the focus goes to the table only when the cell actually moved.
  if (MoveTo(row, kShareColumn)) table_->setFocus(Qt::TabFocusReason);
}

void TMultCCAF::PickerActivated() {
  // Only a different code chosen on the primary's row is undone and refused.
  if (picker_row_ != 1 || TrimAscii(RecordText(picker_->currentText())) == TrimAscii(primary_code_))
    return;
  SetPickerText(primary_code_);
  ShowPrimaryCodeRefusal();
}

bool TMultCCAF::TypedOnCodeCell(QKeyEvent* key) {
  if (table_->currentRow() == 1) {
    ShowPrimaryCodeRefusal();
    // The move to row 2's code goes through the gate, so the primary's share is checked first.
    MoveTo(2, kCodeColumn);
    return true;
  }
  // What is typed on a code cell picks its attorney.
  picker_->setFocus(Qt::OtherFocusReason);
  // Selecting all lets the typed key replace the code; sending the key to the picker makes it pass
  // through the capitals rule.
  picker_->lineEdit()->selectAll();
  QCoreApplication::sendEvent(picker_, key);
  return true;
}

bool TMultCCAF::InGrid(const QWidget* widget) const {
  // The picker lies inside the table's viewport, so it has to be excluded explicitly.
  return widget != nullptr && (widget == table_ || table_->isAncestorOf(widget)) &&
         !InPicker(widget);
}

bool TMultCCAF::InPicker(const QWidget* widget) const {
  return widget != nullptr && (widget == picker_ || picker_->isAncestorOf(widget));
}

void TMultCCAF::FocusChanged(QWidget* old, QWidget* now) {
  // Message boxes and other windows borrow the focus without leaving anything.
  if (now == nullptr || now->window() != this) return;
  // Focus leaving the picker commits what was picked or typed.
  if (InPicker(old) && !InPicker(now)) LeavePicker();
  if (InGrid(old) && !InGrid(now) && now != delete_row_ &&
      table_->currentColumn() == kShareColumn) {
    // Focus leaving the grid from a share cell moves to the next row's code (row 10 goes to row
    // 1), so the gate checks the share. A move to Delete is excepted.
    MoveTo(table_->currentRow() % kRows + 1, kCodeColumn);
  }
}

// ---- Buttons ----------------------------------------------------------------------

void TMultCCAF::Save() {
  // Alt+S leaves the picker as a click on Save does; a code typed into it must
  // be an employee like any other.
  LeavePicker();
  // LeavePicker does not check the code against the employees, so the picker's row is checked
  // here.
  if (picker_row_ > 1 && !LeaveCodeCell(grid_.code(picker_row_), employee_codes_)) {
    picker_->setFocus();
    return;
  }
  saved_ = SaveShareList(grid_, employee_codes_, client_code_, !stored_entries_.empty());
  if (saved_) accept();
}

void TMultCCAF::reject() {
  // Both Esc and Cancel reach this override; ConfirmCancel decides whether the form closes.
  if (ConfirmCancel(primary_changed_, grid_)) QDialog::reject();
}

void TMultCCAF::Clear() {
  grid_.Clear();
  ShowAllRows();
  ShowTotal();
  // Back to row 1's share without checks, since the other rows are now empty.
  MoveQuietly(1, kShareColumn);
}

void TMultCCAF::DistributeEqually() {
  grid_.DistributeEqually();
  ShowAllRows();
  // The current cell is left where it was.
  ShowTotal();
}

}  // namespace cw
