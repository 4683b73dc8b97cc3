/*
 * Keeps a line edit in step with one table field. The table's observer callbacks refresh the box,
 * and the user's edits flow through Typed into the field. Bind moves the observer registration
 * from the old table to the new one.
 */
#include "lookups/BoundLineEdit.h"

#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"

namespace cw {

BoundLineEdit::BoundLineEdit(QWidget* parent) : QLineEdit(parent) {
  // textEdited fires for user edits only, not for setText, so Refresh never writes back.
  connect(this, &QLineEdit::textEdited, this, &BoundLineEdit::Typed);
}

BoundLineEdit::~BoundLineEdit() {
  // Unregistering keeps the table from calling into a destroyed box.
  if (table_ != nullptr) table_->RemoveObserver(this);
}

void BoundLineEdit::Bind(Table* table, std::string field, std::function<bool()> may_edit) {
  if (table_ != nullptr) table_->RemoveObserver(this);
  table_ = table;
  field_ = std::move(field);
  may_edit_ = std::move(may_edit);
  if (table_ != nullptr) table_->AddObserver(this);
  Refresh();
}

void BoundLineEdit::Refresh() {
  if (table_ == nullptr || !table_->IsOpen() ||
      (table_->IsEmpty() && table_->state() != TableState::kInsert)) {
    setText(QString());
    return;
  }
  setText(ScreenText(table_->FieldByName(field_).AsString()));
}

void BoundLineEdit::TypeText(const QString& text) {
  setText(text);
  Typed(text);
}

void BoundLineEdit::StateChanged(Table& table) {
  // Entering edit state comes from typing here or in another box: what is typed
  // must stay. Every other change shows the record as it now is.
  if (table.state() != TableState::kEdit) Refresh();
}

void BoundLineEdit::RecordChanged(Table&) {
  Refresh();
}

void BoundLineEdit::Typed(const QString& text) {
  if (table_ == nullptr || !table_->IsOpen()) return;
  try {
    // Only a non-empty browsing table whose permission check passes enters edit. Otherwise, if the
    // table is not already editing, the typed text stays only in the box.
    if (table_->state() == TableState::kBrowse && !table_->IsEmpty() && may_edit_ && may_edit_()) {
      table_->Edit();
    }
    if (table_->IsEditing()) table_->FieldByName(field_).SetTypedText(RecordText(text));
  } catch (const DataError& error) {
    // A refused value is reported, and the typed text stays in the box.
    ShowError(error.what());
  }
}

}  // namespace cw
