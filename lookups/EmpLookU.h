#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Table.h"
#include "lookups/BoundLineEdit.h"
#include "lookups/EditPanel.h"

class QLabel;
class QPushButton;

namespace cw {

class LookupDropDown;

// The employee lookup panel: the code box `CCACode` (tag 210, bound to the
// client's `CCA`) and the name box `CCAName` (tag 220), with drop-down lists of
// the active employees (`Emp1_` in code order, `Emp2_` in name order), the live
// name display and the employee rules of the code validation: an inactive
// employee is refused on leaving the box. The list of inactive employees is read
// once, at activation, and kept for the run. Cover `CCAPanel`.
//
// Owns: `Emp1_` and `Emp2_` (opened by Activate on an idle turn).
// Thread safety: user-interface thread only.
class TEmpLookF : public EditPanel {
  Q_OBJECT

 public:
  TEmpLookF(PanelContext context, QWidget* parent = nullptr);
  ~TEmpLookF() override;

  // Opens the employee tables and reads the inactive employees, once. False
  // after the fatal "Unable to open the employee file..." message, with the
  // program's end requested.
  bool Activate();
  bool activated() const;

  BoundLineEdit* CCACode() const { return cca_code_; }
  QLineEdit* CCAName() const { return cca_name_; }

  // Shows the current record's code again, and the employee's name.
  void Refresh();

  // Checks `box` (the code box or the name box) as the validation request and
  // save do; true when the entry is acceptable. The name box naming an employee
  // puts the employee's code into the code box.
  bool ValidateBox(QLineEdit* box);
  // Whether the code box holds the code of an inactive employee.
  bool CodeIsInactive() const;

  Table& Emp1_() { return *emp1_; }
  Table& Emp2_() { return *emp2_; }

 signals:
  // The user changed the text of one of the panel's boxes: it becomes the
  // screen's pending box.
  void boxEdited(QLineEdit* box);

 protected:
  // For a descendant that names the panel after itself.
  TEmpLookF(PanelContext context, const QString& class_name, QWidget* parent);
  bool eventFilter(QObject* watched, QEvent* event) override;
  PanelContext& context() { return context_; }

 private:
  // Walks Emp1_ (not yet filtered) for the employees marked inactive.
  void ReadInactiveEmployees();
  void MakeLists();
  void ShowLiveName();
  // Fills the code box with the employee chosen in the name box's list.
  void TakeChosenName(int row);
  // The name of the inactive employee with the (trimmed) code, if there is one.
  std::optional<std::string> InactiveName(std::string_view code) const;
  // The inactive employees' rules inside the code validation.
  CodeListRules EmployeeRules();

  PanelContext context_;
  std::unique_ptr<Table> emp1_;
  std::unique_ptr<Table> emp2_;
  std::vector<std::string> inactive_codes_;
  std::vector<std::string> inactive_names_;
  bool activated_ = false;
  BoundLineEdit* cca_code_;
  QLineEdit* cca_name_;
  LookupDropDown* code_list_ = nullptr;
  LookupDropDown* name_list_ = nullptr;
};

}  // namespace cw
