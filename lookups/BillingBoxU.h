#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lookups/BoundLineEdit.h"
#include "lookups/EditPanel.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace cw {

class LookupDropDown;

// The billing box "BILLING": `BillingRate` (rate code), `ABFCode` (alternate
// billing format, with a drop-down of the billing format tables and the pop-up
// item "View/edit this format table"), `Threshhold`, and the electronic billing
// transaction codes `CheckBoxTask`, `CheckBoxActivity`, `CheckBoxExpense` (bits of
// the status digit, loaded by the screen). The "Rate Code" label opens the rates
// viewer. Cover `PanelBilling`.
//
// A box the user fills up hands focus on by itself (a Tab key press is posted to
// it): the rate code and format code when the caret stands at the end, the
// threshold at once. The three check boxes run their click rule (a browsing
// client table enters edit state) only when the user clicks them.
//
// Owns: the billing format table list `TSC_` and, when Activate opened it, file 92
// of the record-file layer (the code file the long names come from); both are
// closed when the box goes.
// Requires: the data module and the layer outlive the box.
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

  // The format code box's drop-down list of the billing formats; null until
  // Activate opened the formats.
  LookupDropDown* FormatList() const { return format_list_.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The description of billing format `table_name` in the code file, first 30
  // characters; empty when the code file has none or cannot be read.
  std::string FormatDescription(std::string_view table_name) const;
  // Posts a Tab to `box` when the user filled it up.
  void MoveOnWhenFull(QLineEdit* box, bool caret_at_end);
  // The "Rate Code" label was clicked.
  void ShowRates();
  // Asks the suite to show the format table of the format code box.
  void RequestFormatTable();

  PanelContext context_;
  std::unique_ptr<Table> TSC_;
  std::unique_ptr<LookupDropDown> format_list_;
  bool activated_ = false;
  bool opened_code_file_ = false;
  BoundLineEdit* billing_rate_;
  BoundLineEdit* abf_code_;
  BoundLineEdit* threshold_;
  QCheckBox* task_;
  QCheckBox* activity_;
  QCheckBox* expense_;
  QLabel* rate_label_;
};

}  // namespace cw
