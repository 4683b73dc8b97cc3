/*
 * Builds one code panel of the client screen: a caption, a code box of two characters bound to the
 * panel's client field, and a description box. The panel's own lists, Codes1_ in code order and
 * Codes2_ in description order, open only in Activate, which also creates the drop-downs. Typing a
 * code fills the description live and keeps Codes2_ on the code's record. ValidateBox checks
 * either box against the data module's tables, after carrying them to that record.
 */
#include "lookups/CodeLookU.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "app/StartupValues.h"
#include "lookups/CodeTables.h"
#include "lookups/FitToFont.h"
#include "lookups/LiveDisplay.h"
#include "lookups/LookupBoxBehaviour.h"
#include "lookups/LookupDropDown.h"
#include "lookups/UpperCaseTyping.h"
#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"

namespace cw {

// context_ is declared before lists_, so lists_ reads the data module through the context that has
// already been moved in.
TCodeLookF::TCodeLookF(PanelContext context, const CodePanelConfig& config, QWidget* parent)
    : EditPanel(QString::fromUtf8(config.class_name.data(), config.class_name.size()),
                QString::fromUtf8(config.cover_panel.data(), config.cover_panel.size()), parent),
      context_(std::move(context)),
      config_(config),
      lists_(context_.dm, config) {
  setProperty("tag", config_.panel_tag);

  label_code_ =
      new QLabel(QString::fromUtf8(config_.caption.data(), config_.caption.size()), content());
  label_code_->setObjectName("LabelCode");

  table_code_ = new BoundLineEdit(content());
  table_code_->setObjectName("TableCode");
  table_code_->setProperty("tag", config_.code_box_tag);
  table_code_->setMaxLength(2);
  new UpperCaseTyping(table_code_);
  // The width comes from the box's current font. At an average character width of 7 pixels it is 7
  // × 5 + 12 = 47 pixels.
  FitToFont(table_code_, [box = table_code_] {
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * 5 + 12);
  });
  table_code_->Bind(&context_.dm.Client1_, std::string(config_.bound_field),
                    [values = &context_.values] { return MayChangeClients(*values); });

  table_desc_ = new QLineEdit(content());
  table_desc_->setObjectName("TableDesc");
  table_desc_->setProperty("tag", config_.description_box_tag);

  auto* layout = new QHBoxLayout(content());
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(label_code_);
  layout->addWidget(table_code_);
  layout->addWidget(table_desc_, 1);

  // textEdited fires only when the user types, not on setText, so a box becomes pending only
  // through the user.
  installEventFilter(this);
  for (QLineEdit* box : {static_cast<QLineEdit*>(table_code_), table_desc_}) {
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this, box] { emit boxEdited(box); });
  }
  // textChanged also fires when code changes the text, so a record shown in the box updates the
  // description too.
  connect(table_code_, &QLineEdit::textChanged, this, &TCodeLookF::ShowLiveDescription);
}

TCodeLookF::~TCodeLookF() = default;

bool TCodeLookF::activated() const {
  return lists_.activated();
}

// If lists_.Activate fails, activated_ stays false and a later call tries again. The drop-downs
// are created only once both lists are open.
bool TCodeLookF::Activate() {
  if (lists_.activated()) return true;
  if (!lists_.Activate()) return false;
  code_list_ =
      new LookupDropDown(table_code_, lists_.Codes1_(),
                         {{"code", 5, "code"}, {"Description", 75, "Description"}}, "code", this);
  description_list_ =
      new LookupDropDown(table_desc_, lists_.Codes2_(), {{"DescCode", 75, ""}}, "DescCode", this);
  // Qt runs the filter installed last first, and installing the same filter again moves it to the
  // front.
  for (QLineEdit* box : {static_cast<QLineEdit*>(table_code_), table_desc_}) {
    PaintLookupList(box);
    // Again, so that the panel sees the box's keys before its new list does.
    box->installEventFilter(this);
  }
  connect(code_list_, &LookupDropDown::chosen, this, [this] {
    table_code_->TypeText(table_code_->text());
    emit boxEdited(table_code_);
  });
  connect(description_list_, &LookupDropDown::chosen, this, &TCodeLookF::FollowChosenDescription);
  return true;
}

// Only a match in the exact case moves Codes2_. A code held only in another case, or a failed
// read, leaves Codes2_ where it was. The box is marked pending in every case.
void TCodeLookF::FollowChosenDescription(int row) {
  // The description box is checked against the record chosen in Codes2_.
  const std::string code = RecordText(description_list_->Text(row, "code"));
  try {
    const CodeMatch match = FindExactCode(lists_.Codes1_(), code);
    if (match == CodeMatch::kExact || match == CodeMatch::kExactFurtherOn) {
      MoveToRecordOf(lists_.Codes2_(), lists_.Codes1_());
    }
  } catch (const DataError&) {
    // Codes2_ stays where it was; checking the box will say the text names no code.
  }
  emit boxEdited(table_desc_);
}

void TCodeLookF::Refresh() {
  table_code_->Refresh();
  ShowLiveDescription();
}

// An absent text (list not open) leaves the box as it is. An empty code clears it. A read failure
// shows NOT FOUND, as a missing code does.
void TCodeLookF::ShowLiveDescription() {
  if (!LiveDisplayDue(context_, *table_code_, code_list_)) return;
  Table& codes = lists_.Codes1_();
  try {
    const std::optional<std::string> text =
        LiveDescription(RecordText(table_code_->text()), codes, lists_.Codes2_());
    if (!text) return;
    table_desc_->setText(ScreenText(*text));
    // The description shown names the record the description box is checked
    // against, also when the code was found at once.
    if (!text->empty() && *text != kNotFoundText) MoveToRecordOf(lists_.Codes2_(), codes);
  } catch (const DataError&) {
    table_desc_->setText(kNotFoundText);
  }
}

// Works on copies of both boxes' texts. The validators fill the copies, and the results are
// written back to the screen.
bool TCodeLookF::ValidateBox(QLineEdit* box, bool save_button_focused) {
  if (box != table_code_ && box != table_desc_) return true;
  const ValidationMode mode =
      *ValidationModeForTag(box->property("tag").toInt(), context_.values.options);
  const CodeTablePair tables = *DataModuleCodeTables(context_.dm, config_.panel);
  LookupPairTexts boxes{config_.code_box_tag, RecordText(table_code_->text()),
                        RecordText(table_desc_->text())};
  if (box == table_code_) {
    const bool accepted =
        ValidateCode(boxes, mode, tables.code_order, tables.description_order,
                     CodeValidationContext{save_button_focused, context_.broadcast, {}});
    // The description box takes whatever ValidateCode left, including empty or NOT FOUND, whether
    // or not the code was accepted.
    table_desc_->setText(ScreenText(boxes.description));
    return accepted;
  }
  // ValidateDescription compares only with the record the code-order table stands on. So that
  // table is first moved to Codes2_'s record, whether that record was chosen from the list or
  // followed while typing.
  MoveToRecordOf(tables.code_order, lists_.Codes2_());
  if (!ValidateDescription(boxes, mode, tables.code_order, true, "Description")) return false;
  const QString code = ScreenText(boxes.code);
  if (table_code_->text() != code) table_code_->TypeText(code);
  return true;
}

// For events on the panel itself, box and list stay null. Whatever HandleLookupBoxEvent does not
// take goes on to EditPanel.
bool TCodeLookF::eventFilter(QObject* watched, QEvent* event) {
  LookupDropDown* list = nullptr;
  QLineEdit* box = nullptr;
  if (watched == table_code_) {
    box = table_code_;
    list = code_list_;
  } else if (watched == table_desc_) {
    box = table_desc_;
    list = description_list_;
  }
  if (HandleLookupBoxEvent(watched, box, list, event)) return true;
  return EditPanel::eventFilter(watched, event);
}

}  // namespace cw
