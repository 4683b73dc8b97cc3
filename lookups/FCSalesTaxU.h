#pragma once

#include "lookups/EditPanel.h"

class QCheckBox;

namespace cw {

// The finance charge and sales tax panel: `CBFinanceCharge` (the client's
// `Finance Charge`, "Y" or "N"), the three sales tax boxes `CBFees`,
// `CBDirectCosts`, `CBIndirectCosts` (the `Sales Tax` digit) and `CBInactive`
// "Make this client inactive" (the inactive bit of the status digit, loaded by
// the screen). Cover `PanelTax`.
//
// The finance charge and sales tax boxes follow the client table's current
// record. A click on any box by the user puts a browsing client table into edit
// state (when the user may change clients); the finance charge box writes "Y" or
// "N" into the record at once, the rest are read by save. Boxes set from code
// never touch the record. The inactive box starts disabled: the screen enables it
// once the edit panels are shown.
//
// The box of the four that has focus is painted blue until focus leaves the
// panel; a click on a box's label focuses the box.
//
// Requires: the data module outlives the panel.
// Thread safety: user-interface thread only.
class TFCSalesTaxF : public EditPanel, private TableObserver {
  Q_OBJECT

 public:
  TFCSalesTaxF(PanelContext context, QWidget* parent = nullptr);
  ~TFCSalesTaxF() override;

  QCheckBox* FinanceCharge() const { return finance_charge_; }
  QCheckBox* Fees() const { return fees_; }
  QCheckBox* DirectCosts() const { return direct_costs_; }
  QCheckBox* IndirectCosts() const { return indirect_costs_; }
  QCheckBox* Inactive() const { return inactive_; }

  // Shows the finance charge and sales tax of the current record again.
  void Refresh();
  // Sets the inactive box without its click rule (the record is not touched).
  void LoadInactive(bool checked);
  // The sales tax digit the three boxes stand for.
  char SalesTaxDigit() const;
  // The inactive box counts only when it is enabled and checked.
  bool InactiveChecked() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StateChanged(Table& table) override;
  void RecordChanged(Table& table) override;
  // The click rule of `box`, after the user changed it.
  void Clicked(QCheckBox* box);
  // Paints `entered` (one of the four, or none) blue and the others plain.
  void Highlight(QCheckBox* entered);

  PanelContext context_;
  QCheckBox* finance_charge_;
  QCheckBox* fees_;
  QCheckBox* direct_costs_;
  QCheckBox* indirect_costs_;
  QCheckBox* inactive_;
};

}  // namespace cw
