#pragma once

#include <QDialog>

#include "grid/ClientCriteria.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace cw {

// The client grid's search criteria dialog `wwFilterDialog1`: the searchable
// fields in the list `FieldList` with the value each has, a blank entry at the
// end, the value box `SearchValueEdit` for the chosen field, the choice of how
// the fields combine (`MatchAllRadio` "and", `MatchAnyRadio` "or") and the buttons
// `OKBtn`, `CancelBtn` and `ClearBtn`.
//
// The blank entry is chosen when the dialog opens, so no field is: a key typed
// into the value box then only says so and is dropped, while keys that move
// around the dialog still work.
//
// Owns: its widgets and the criteria being edited, which reach the caller only
// through Execute. Thread safety: user-interface thread only.
class TClientFilterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TClientFilterDlg(QWidget* parent = nullptr);

  // Clears `*criteria` and shows the dialog modally, starting from no values.
  // True when the user pressed OK with at least one field value, which are then
  // in `*criteria`; otherwise `*criteria` stays empty.
  bool Execute(ClientCriteria* criteria);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The field of the chosen entry; empty for the blank entry or none.
  QString ChosenField() const;
  // Shows `criteria` as the values being edited.
  void Show(const ClientCriteria& criteria);
  // Puts the chosen field's value into the value box.
  void ShowChosenValue();
  void ValueTyped(const QString& text);

  ClientCriteria criteria_;
  QTreeWidget* fields_;
  QTreeWidgetItem* blank_;
  QLineEdit* value_;
  QRadioButton* match_all_;
  QRadioButton* match_any_;
};

}  // namespace cw
