/*
 * Builds the search criteria dialog: a two-column list of the searchable fields with their values
 * and a blank entry at the end, a value box, an and/or choice, and OK, Cancel and Clear buttons.
 * Every edit lands in the member criteria_. Choosing an entry loads its value into the box through
 * ShowChosenValue, typing stores the value through ValueTyped, and Show repaints the whole list
 * from a ClientCriteria. The event filter on the value box refuses value-changing keys while no
 * field is chosen. Execute resets everything, runs the dialog modally and copies criteria_ out
 * only on OK with at least one value.
 */
#include "grid/ClientFilterDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"

namespace cw {
namespace {

constexpr int kFieldColumn = 0;
constexpr int kValueColumn = 1;
// The longest field searched is 60 characters; a longer value never matches.
constexpr int kLongestValue = 60;
// The value column's width in average character widths. It is used only to compute the list's
// fixed width.
constexpr int kValueColumnCharacters = 16;

// Keys that move around the dialog, close it or only modify other keys: they
// change no value, so they work while no field is chosen.
bool ChangesNoValue(const QKeyEvent& key) {
  // Only the keys listed here get through while no field is chosen. Any other key that is pressed
  // in the value box draws the notice.
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

TClientFilterDlg::TClientFilterDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("wwFilterDialog1");
  setWindowTitle("Search criteria");

  fields_ = new QTreeWidget(this);
  fields_->setObjectName("FieldList");
  fields_->setColumnCount(2);
  fields_->setHeaderLabels({"Field", "Value"});
  fields_->setRootIsDecorated(false);
  fields_->setUniformRowHeights(true);
  fields_->setAllColumnsShowFocus(true);
  fields_->setSelectionMode(QAbstractItemView::SingleSelection);
  fields_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (std::string_view field : SearchableClientFields()) {
    new QTreeWidgetItem(fields_, {ScreenText(field)});
  }
  // The blank entry holds five spaces and no field name. It is told apart by the blank_ pointer
  // and skipped wherever a field name is needed.
  blank_ = new QTreeWidgetItem(fields_, {QString(5, ' ')});
  fields_->header()->setStretchLastSection(true);
  fields_->resizeColumnToContents(kFieldColumn);
  // The field column gets 12 pixels beyond its contents.
  fields_->setColumnWidth(kFieldColumn, fields_->columnWidth(kFieldColumn) + 12);
  // Every entry shows without scrolling.
  const int rows = fields_->topLevelItemCount();
  // Width is the field column plus 16 average characters plus both frames. Height is the header
  // plus every row at the first row's height, which holds because uniform row heights are set.
  fields_->setFixedSize(fields_->columnWidth(kFieldColumn) +
                            fontMetrics().averageCharWidth() * kValueColumnCharacters +
                            2 * fields_->frameWidth(),
                        fields_->header()->sizeHint().height() + rows * fields_->sizeHintForRow(0) +
                            2 * fields_->frameWidth());

  value_ = new QLineEdit(this);
  value_->setObjectName("SearchValueEdit");
  value_->setMaxLength(kLongestValue);
  // Routes the box's events through eventFilter, so that keys can be refused while no field is
  // chosen.
  value_->installEventFilter(this);
  auto* value_label = new QLabel("Search &value:", this);
  value_label->setBuddy(value_);

  auto* combine = new QGroupBox("Fields combine", this);
  match_all_ = new QRadioButton("&All must match (and)", combine);
  match_all_->setObjectName("MatchAllRadio");
  match_any_ = new QRadioButton("A&ny may match (or)", combine);
  match_any_->setObjectName("MatchAnyRadio");
  auto* combine_layout = new QVBoxLayout(combine);
  combine_layout->addWidget(match_all_);
  combine_layout->addWidget(match_any_);

  auto* hint = new QLabel(
      "A value matches the start of\nthe field, in any case.\n\"null\" finds an empty field.",
      this);

  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("OKBtn");
  // Makes Enter press OK.
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelBtn");
  auto* clear = new QPushButton("C&lear", this);
  clear->setObjectName("ClearBtn");

  auto* side = new QVBoxLayout;
  side->addWidget(value_label);
  side->addWidget(value_);
  side->addSpacing(6);
  side->addWidget(combine);
  side->addWidget(hint);
  side->addStretch();
  side->addWidget(ok);
  side->addWidget(cancel);
  side->addWidget(clear);
  auto* layout = new QHBoxLayout(this);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(fields_);
  layout->addLayout(side);

  // Every change of the chosen entry reloads the value box and sets its read-only state.
  connect(fields_, &QTreeWidget::currentItemChanged, this, &TClientFilterDlg::ShowChosenValue);
  // A field chosen with the mouse is there to be given a value.
  connect(fields_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (item == blank_) return;
    value_->setFocus(Qt::MouseFocusReason);
    value_->selectAll();
  });
  // textEdited fires only on user edits and not on the setText in ShowChosenValue, so loading a
  // value never writes it back.
  connect(value_, &QLineEdit::textEdited, this, &TClientFilterDlg::ValueTyped);
  // Only this button is connected. The two buttons are exclusive, so choosing "or" unchecks "and",
  // and that toggled(false) sets kAny.
  connect(match_all_, &QRadioButton::toggled, this, [this](bool checked) {
    criteria_.SetJoin(checked ? CriteriaJoin::kAll : CriteriaJoin::kAny);
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Clear restores empty values and the "and" join, and the radio buttons follow.
  connect(clear, &QPushButton::clicked, this, [this] { Show(ClientCriteria()); });
  Show(ClientCriteria());
}

bool TClientFilterDlg::Execute(ClientCriteria* criteria) {
  // Clearing first means a false return always leaves `*criteria` empty.
  criteria->Clear();
  Show(ClientCriteria());
  // Choosing the blank entry empties the value box and makes it read-only through ShowChosenValue.
  fields_->setCurrentItem(blank_);
  fields_->setFocus();
  // OK with no value returns false, the same as Cancel.
  if (exec() != QDialog::Accepted || criteria_.empty()) return false;
  *criteria = criteria_;
  return true;
}

bool TClientFilterDlg::eventFilter(QObject* watched, QEvent* event) {
  // Anything except a value-changing key press on the value box while no field is chosen goes on
  // unchanged.
  if (watched != value_ || event->type() != QEvent::KeyPress || !ChosenField().isEmpty() ||
      ChangesNoValue(*static_cast<QKeyEvent*>(event))) {
    return QDialog::eventFilter(watched, event);
  }
  ShowInformation("Please select a field upon which to search before entering a value here.");
  // Returning true consumes the key, so the box never sees it.
  return true;
}

QString TClientFilterDlg::ChosenField() const {
  const QTreeWidgetItem* item = fields_->currentItem();
  return item == nullptr || item == blank_ ? QString() : item->text(kFieldColumn);
}

void TClientFilterDlg::Show(const ClientCriteria& criteria) {
  criteria_ = criteria;
  for (int i = 0; i < fields_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fields_->topLevelItem(i);
    if (item == blank_) continue;
    // Screen text is turned back into record text so that it matches the names IndexOf knows. The
    // blank entry is skipped above because its text would throw.
    item->setText(kValueColumn, ScreenText(criteria_.Value(RecordText(item->text(kFieldColumn)))));
  }
  (criteria_.join() == CriteriaJoin::kAll ? match_all_ : match_any_)->setChecked(true);
  ShowChosenValue();
}

void TClientFilterDlg::ShowChosenValue() {
  const QString field = ChosenField();
  // With no field chosen the box is emptied.
  value_->setText(field.isEmpty() ? QString() : ScreenText(criteria_.Value(RecordText(field))));
  // Nothing may reach a value box without a field, by pasting or dropping either.
  value_->setReadOnly(field.isEmpty());
}

void TClientFilterDlg::ValueTyped(const QString& text) {
  const QString field = ChosenField();
  if (field.isEmpty()) return;
  // The stored value is record text. The list shows the typed screen text as it is.
  criteria_.SetValue(RecordText(field), RecordText(text));
  fields_->currentItem()->setText(kValueColumn, text);
}

}  // namespace cw
