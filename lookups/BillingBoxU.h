#pragma once

#include <memory>

#include "lookups/BoundLineEdit.h"
#include "lookups/EditPanel.h"

class QCheckBox;
class QLabel;

namespace cw {

class LookupDropDown;

// The billing box "BILLING": `BillingRate` (rate code), `ABFCode` (alternate
// billing format, with a drop-down of the billing format tables and the pop-up
// item "View/edit this format table"), `Threshhold`, and the electronic billing
// transaction codes `CheckBoxTask`, `CheckBoxActivity`, `CheckBoxExpense` (bits of
// the status digit, loaded by the screen). The "Rate Code" label opens the rates
// viewer. Cover `PanelBilling`.
//
// Owns: the billing format table list `TSC_` and file 92 of the record-file layer
// while it lives (opened by Activate).
// Thread safety: user-interface thread only.
class TBillingBoxF : public EditPanel {
  Q_OBJECT

 public:
  TBillingBoxF(PanelContext context, QWidget* parent = nullptr);
  ~TBillingBoxF() override;

  // Opens the billing format tables and the code file for their long names, once.
  // A failure leaves the format list empty; it is not fatal.
  void Activate();

  BoundLineEdit* BillingRate() const { return billing_rate_; }
  BoundLineEdit* ABFCode() const { return abf_code_; }
  BoundLineEdit* Threshold() const { return threshold_; }
  QCheckBox* Task() const { return task_; }
  QCheckBox* Activity() const { return activity_; }
  QCheckBox* Expense() const { return expense_; }

  // Shows the current record's values again.
  void Refresh();
  // Sets the three check boxes without their click rule (the record is not touched).
  void LoadStatusBoxes(bool task, bool activity, bool expense);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PanelContext context_;
  BoundLineEdit* billing_rate_;
  BoundLineEdit* abf_code_;
  BoundLineEdit* threshold_;
  QCheckBox* task_;
  QCheckBox* activity_;
  QCheckBox* expense_;
  QLabel* rate_label_;
};

}  // namespace cw
