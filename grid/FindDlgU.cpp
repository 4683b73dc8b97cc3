/*
 * Builds the find and replace dialog and decides how it closes. The Replace button runs Replace(),
 * which packs the boxes, the chosen field and the scope into a ReplaceRequest and hands it to
 * CheckReplaceRequest. The returned decision either keeps the dialog open with the focus on the
 * box to correct, closes it, accepts it, or opens the sales tax or billing code choice dialog.
 * Go(), from_choice_ and to_choice_ are set before the dialog closes, so the caller reads Go() and
 * Run() only after exec() returns.
 */
#include "grid/FindDlgU.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "data/DataError.h"
#include "grid/EBFModU.h"
#include "grid/ReplaceButtons.h"
#include "grid/STaxRepU.h"
#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

// The label goes in column 0 and the box in column 1, with the label tied to its box as buddy.
void AddRow(QWidget* dialog, QGridLayout* rows, int row, const char* caption, QWidget* box) {
  auto* label = new QLabel(caption, dialog);
  label->setBuddy(box);
  rows->addWidget(label, row, 0);
  rows->addWidget(box, row, 1);
}

}  // namespace

TFindDlgF::TFindDlgF(int selected_rows, CodeCheck code_is_valid, QWidget* parent)
    : QDialog(parent), selected_rows_(selected_rows), code_is_valid_(std::move(code_is_valid)) {
  setObjectName("FindDlgF");
  setWindowTitle("Find and Replace");
  setModal(true);

  find_ = new QLineEdit(this);
  find_->setObjectName("Edit1");
  replace_ = new QLineEdit(this);
  replace_->setObjectName("Edit2");
  fields_ = new QComboBox(this);
  fields_->setObjectName("ComboBox2");
  fields_->setEditable(false);
  for (const ReplaceField& field : ReplaceFieldList())
    fields_->addItem(ScreenText(field.entry));
  // Starts with no field chosen, so ChosenField() returns null until the user picks one, and
  // CheckReplaceRequest then asks for a field.
  fields_->setCurrentIndex(-1);

  auto* rows = new QGridLayout;
  AddRow(this, rows, 0, "Find", find_);
  AddRow(this, rows, 1, "Replace with", replace_);
  AddRow(this, rows, 2, "Look In", fields_);
  // Only the box column takes extra width.
  rows->setColumnStretch(1, 1);

  auto* scope = new QGroupBox(this);
  scope->setObjectName("RadioGroup2");
  selected_only_ = new QRadioButton("Search selected rows only", scope);
  auto* all = new QRadioButton("Replace all occurrences", scope);
  auto* scope_column = new QVBoxLayout(scope);
  // As wide as their captions: a click beside a caption is no choice.
  scope_column->addWidget(selected_only_, 0, Qt::AlignLeft);
  scope_column->addWidget(all, 0, Qt::AlignLeft);
  (selected_rows_ == 0 ? all : selected_only_)->setChecked(true);

  // The Replace button does not close the dialog itself; only the decision in Replace() does.
  QHBoxLayout* buttons = ReplaceAndCancelButtons(this, [this] { Replace(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rows);
  layout->addWidget(scope);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // Wide enough for the indented entries of the list to show whole.
  resize(380, sizeHint().height());
}

// from_choice_ and to_choice_ stay empty unless a choice dialog was confirmed.
ReplaceRun TFindDlgF::Run() const {
  return {ChosenField(), RecordText(find_->text()),  RecordText(replace_->text()), from_choice_,
          to_choice_,    selected_only_->isChecked()};
}

// Relies on the combo box having been filled from ReplaceFieldList() in its order. Index -1
// (nothing chosen) gives null. The pointer stays valid because the list is a static array.
const ReplaceField* TFindDlgF::ChosenField() const {
  const int index = fields_->currentIndex();
  const auto entries = ReplaceFieldList();
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
  return &entries[static_cast<size_t>(index)];
}

void TFindDlgF::Replace() {
  const ReplaceRequest request{ChosenField(), RecordText(find_->text()),
                               RecordText(replace_->text()), selected_only_->isChecked(),
                               selected_rows_};
  ReplaceDecision decision;
  // A DataError or SilentAbort raised while checking, for instance by the code check, is shown,
  // and the user goes back to the replace box.
  try {
    decision = CheckReplaceRequest(request, code_is_valid_);
  } catch (const DataError& error) {
    ShowError(error.what());
    return Focus(ReplaceFocus::kReplace);
  } catch (const SilentAbort& failure) {
    ShowError(failure.text());
    return Focus(ReplaceFocus::kReplace);
  }
  // Only a correction the user accepted changes the find text; anything else
  // leaves the box as typed.
  if (decision.find != request.find) find_->setText(ScreenText(decision.find));
  switch (decision.step) {
    case ReplaceStep::kStay:
      return Focus(decision.focus);
    case ReplaceStep::kClose:
      return reject();
    case ReplaceStep::kGo:
      // Set before accept(), so that Go() answers true once exec() returns.
      go_ = true;
      return accept();
    case ReplaceStep::kChooseCodes:
      // The field is never null here: CheckReplaceRequest answers kStay for a missing field before
      // it can reach kChooseCodes.
      return ChooseCodes(*request.field, decision.scope_text);
  }
}

void TFindDlgF::Focus(ReplaceFocus focus) {
  switch (focus) {
    case ReplaceFocus::kNone:
      return;
    case ReplaceFocus::kField:
      return fields_->setFocus();
    case ReplaceFocus::kFind:
      return find_->setFocus();
    // With the text selected, typing replaces the refused value at once.
    case ReplaceFocus::kFindSelected:
      find_->setFocus();
      return find_->selectAll();
    case ReplaceFocus::kReplace:
      return replace_->setFocus();
    case ReplaceFocus::kReplaceSelected:
      replace_->setFocus();
      return replace_->selectAll();
  }
}

void TFindDlgF::ChooseCodes(const ReplaceField& field, const std::string& scope) {
  std::unique_ptr<TCodeChoiceReplaceF> choice;
  // Only sales tax and billing codes lead to kChooseCodes, so every other field reaching here is
  // the billing codes.
  if (field.kind == ReplaceKind::kSalesTax) {
    choice = std::make_unique<TSTaxRepF>(scope, this);
  } else {
    choice = std::make_unique<TEBFModF>(scope, this);
  }
  choice->exec();
  // The choices are copied only on confirmation; a cancelled choice leaves them empty.
  go_ = choice->Confirmed();
  if (go_) {
    from_choice_ = choice->FromChoice();
    to_choice_ = choice->ToChoice();
  }
  // Closes this dialog too, so cancelling the choice dialog ends the whole replace instead of
  // returning to the boxes.
  done(go_ ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace cw
