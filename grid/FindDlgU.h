#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "grid/GlobalReplace.h"
#include "grid/ReplaceFields.h"
#include "grid/ReplaceRequest.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace cw {

// The find and replace dialog of the grid view: the value to find `Edit1`, the
// value to put in its place `Edit2`, the field `ComboBox2` (the entries of
// ReplaceFieldList(), none chosen at first) and the scope `RadioGroup2`.
// `BitBtnReplace` checks the values by the field's rules (CheckReplaceRequest)
// and has the user confirm the change, for the sales tax and the billing codes
// in their choice dialog; `BitBtn3` cancels. Made for one use, shown with
// exec(); nothing is written here, the grid view runs what Run() describes when
// Go() is set.
//
// Thread safety: user-interface thread only.
class TFindDlgF final : public QDialog {
  Q_OBJECT

 public:
  // Decides codes of the fields checked against a code list, telling the user
  // why a code is refused.
  using CodeCheck = std::function<bool(const ReplaceField&, const std::string&)>;

  // The scope starts at "Search selected rows only" when `selected_rows` is
  // not 0, else at "Replace all occurrences".
  // REQUIRES: `code_is_valid` callable.
  TFindDlgF(int selected_rows, CodeCheck code_is_valid, QWidget* parent = nullptr);

  // Whether the user confirmed a replace.
  bool Go() const { return go_; }
  // The replace as the dialog stands: the chosen field, the boxes' texts (the
  // find text upper-cased when the user accepted that correction), the choice
  // numbers of the choice dialog, the scope.
  ReplaceRun Run() const;

 private:
  const ReplaceField* ChosenField() const;
  void Replace();
  void Focus(ReplaceFocus focus);
  void ChooseCodes(const ReplaceField& field, const std::string& scope);

  const int selected_rows_;
  const CodeCheck code_is_valid_;
  QLineEdit* find_ = nullptr;
  QLineEdit* replace_ = nullptr;
  QComboBox* fields_ = nullptr;
  QRadioButton* selected_only_ = nullptr;
  bool go_ = false;
  std::string from_choice_;
  std::string to_choice_;
};

}  // namespace cw
