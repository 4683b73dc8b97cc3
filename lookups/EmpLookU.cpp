/*
 * Builds the coordinating attorney panel: a code box of four characters bound to the client's CCA
 * field, and a name box, each with a drop-down over its own view of the employee file. Activate
 * opens Emp1_ in code order and Emp2_ in name order. Before a filter hides the employees marked
 * exactly "N", it records every employee whose mark begins with N. Typing a code shows the name
 * live and moves Emp2_ to the same employee. ValidateBox checks either box against these two
 * tables, and EmployeeRules refuses inactive employees through the validation hooks.
 */
#include "lookups/EmpLookU.h"

#include <QEvent>
#include <QHBoxLayout>
#include <algorithm>

#include "app/StartupValues.h"
#include "data/CWWDatModU.h"
#include "data/ClientTexts.h"
#include "lookups/CodeValidation.h"
#include "lookups/FitToFont.h"
#include "lookups/LiveDisplay.h"
#include "lookups/LookupBoxBehaviour.h"
#include "lookups/LookupDropDown.h"
#include "lookups/UpperCaseTyping.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"
#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"

namespace cw {
namespace {

// Hides exactly the employees marked "N"; one whose mark merely begins with "N"
// stays listed but counts as inactive.
constexpr char kActiveEmployees[] = "[Unassigned] <> 'N'";
// Key numbers handed to SetKeyNumber for the code-order and name-order views.
constexpr int kCodeOrder = 1;
constexpr int kNameOrder = 3;
constexpr char kInactiveMessage[] = "The employee you have entered is currently inactive.";

// The employee file as the lookups read it: the name shown first and the code
// second, as the code validation expects of a code list.
std::unique_ptr<Table> EmployeeTable(TDM& dm) {
  auto table = std::make_unique<Table>(dm.manager());
  table->SetTableName(dm.TableName("YEMPL.LF", "EMP"));
  table->AddCalculatedField("LastCommaFirst", 37, [](const Table& t) {
    return LastCommaFirst(t.FieldByName("Employee First Name").AsString(),
                          t.FieldByName("Employee Last Name").AsString());
  });
  table->SetNameParts("LastCommaFirst", "Employee Last Name", "Employee First Name");
  // LastCommaFirst sits at position 0 and Employee Code at position 1, where ValidateCode and
  // ValidateDescription read them.
  table->SetFieldNames({"LastCommaFirst", "Employee Code", "Employee First Name",
                        "Employee Last Name", "Unassigned"});
  return table;
}

// Example: a stored mark of " No" trims to "No" and counts as inactive. A blank mark counts as
// active.
bool MarkedInactive(const Table& employees) {
  const std::string stored = employees.FieldByName("Unassigned").AsString();
  const std::string_view mark = TrimAscii(stored);
  return !mark.empty() && mark.front() == 'N';
}

}  // namespace

TEmpLookF::TEmpLookF(PanelContext context, QWidget* parent)
    : TEmpLookF(std::move(context), "TEmpLookF", parent) {}

// Emp1_ and Emp2_ are separate tables over one file, so each keeps its own position and filter.
TEmpLookF::TEmpLookF(PanelContext context, const QString& class_name, QWidget* parent)
    : EditPanel(class_name, "CCAPanel", parent),
      context_(std::move(context)),
      emp1_(EmployeeTable(context_.dm)),
      emp2_(EmployeeTable(context_.dm)) {
  setProperty("tag", 200);
  resize(647, height());

  cca_code_ = new BoundLineEdit(content());
  cca_code_->setObjectName("CCACode");
  cca_code_->setProperty("tag", kAttorneyCodeBoxTag);
  cca_code_->setMaxLength(4);
  new UpperCaseTyping(cca_code_);
  // At an average character width of 7 pixels the box is 7 × 7 + 12 = 61 pixels wide.
  FitToFont(cca_code_, [box = cca_code_] {
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * 7 + 12);
  });
  cca_code_->Bind(&context_.dm.Client1_, "CCA",
                  [values = &context_.values] { return MayChangeClients(*values); });

  cca_name_ = new QLineEdit(content());
  cca_name_->setObjectName("CCAName");
  cca_name_->setProperty("tag", kAttorneyNameBoxTag);

  auto* layout = new QHBoxLayout(content());
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(cca_code_);
  layout->addWidget(cca_name_, 1);

  installEventFilter(this);
  for (QLineEdit* box : {static_cast<QLineEdit*>(cca_code_), cca_name_}) {
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this, box] { emit boxEdited(box); });
  }
  // textChanged also fires when a record is shown, so the name follows the code either way.
  connect(cca_code_, &QLineEdit::textChanged, this, &TEmpLookF::ShowLiveName);
}

// Close failures are swallowed; nothing is left to report them to.
TEmpLookF::~TEmpLookF() {
  for (Table* table : {emp1_.get(), emp2_.get()}) {
    try {
      table->Close();
    } catch (const DataError&) {
      // The panel is going away with the program.
    }
  }
}

bool TEmpLookF::activated() const {
  return activated_;
}

// The order matters. The inactive list is read from Emp1_ before its filter hides the "N" records,
// and First then returns Emp1_ to its first visible record. Emp2_ gets its filter before it opens.
// A failure warns, requests the program's end and leaves the panel unactivated, so a later call
// tries again.
bool TEmpLookF::Activate() {
  if (activated_) return true;
  try {
    emp1_->Open();
    emp1_->SetKeyNumber(kCodeOrder);
    if (inactive_codes_.empty()) ReadInactiveEmployees();
    emp1_->SetFilterText(kActiveEmployees);
    emp1_->First();
    emp2_->SetFilterText(kActiveEmployees);
    emp2_->Open();
    emp2_->SetKeyNumber(kNameOrder);
  } catch (const DataError&) {
    ShowWarning("Unable to open the employee file.\rPlease Call Norvane, Inc. for assistance.");
    RequestTermination();
    return false;
  }
  activated_ = true;
  // The drop-downs are created only once both tables are open.
  MakeLists();
  return true;
}

// Walks Emp1_ from its first record; the IsEmpty test stops at once on an empty file. Codes and
// names share an index in the two vectors. They replace the old lists only after the walk, so an
// exception during the walk leaves the old lists.
void TEmpLookF::ReadInactiveEmployees() {
  std::vector<std::string> codes;
  std::vector<std::string> names;
  for (emp1_->First(); !emp1_->IsEmpty() && !emp1_->Eof(); emp1_->Next()) {
    if (!MarkedInactive(*emp1_)) continue;
    codes.push_back(emp1_->FieldByName("Employee Code").AsString());
    names.push_back(emp1_->FieldByName("LastCommaFirst").AsString());
  }
  inactive_codes_ = std::move(codes);
  inactive_names_ = std::move(names);
}

void TEmpLookF::MakeLists() {
  code_list_ = new LookupDropDown(
      cca_code_, *emp1_, {{"Employee Code", 6, "Employee Code"}, {"LastCommaFirst", 30, ""}},
      "Employee Code", this);
  name_list_ =
      new LookupDropDown(cca_name_, *emp2_, {{"LastCommaFirst", 37, ""}}, "LastCommaFirst", this);
  for (QLineEdit* box : {static_cast<QLineEdit*>(cca_code_), cca_name_}) {
    PaintLookupList(box);
    // Again, so that the panel sees the box's keys before its new list does.
    box->installEventFilter(this);
  }
  connect(code_list_, &LookupDropDown::chosen, this, [this] {
    cca_code_->TypeText(cca_code_->text());
    emit boxEdited(cca_code_);
  });
  connect(name_list_, &LookupDropDown::chosen, this, &TEmpLookF::TakeChosenName);
}

// The chosen employee's code goes into the code box first. Emp1_ is then found by that code and
// Emp2_ is moved onto it, so a check of the name box compares against that employee. The name box
// is marked pending even when the lookup fails.
void TEmpLookF::TakeChosenName(int row) {
  const QString code = name_list_->Text(row, "Employee Code");
  cca_code_->TypeText(code);
  // The name box is checked against the employee chosen in Emp2_.
  try {
    if (emp1_->FindKey({RecordText(code)})) MoveToRecordOf(*emp2_, *emp1_);
  } catch (const DataError&) {
    // Emp2_ stays where it was; checking the box will say the name names no one.
  }
  emit boxEdited(cca_name_);
}

// Linear search by trimmed code, in exact case. Example: with codes {"A1","B2"}, "B2  " trims to
// "B2", found at index 1, and the second name is returned.
std::optional<std::string> TEmpLookF::InactiveName(std::string_view code) const {
  const auto found = std::find(inactive_codes_.begin(), inactive_codes_.end(), TrimAscii(code));
  if (found == inactive_codes_.end()) return std::nullopt;
  return inactive_names_[static_cast<std::size_t>(found - inactive_codes_.begin())];
}

bool TEmpLookF::CodeIsInactive() const {
  return InactiveName(RecordText(cca_code_->text())).has_value();
}

void TEmpLookF::Refresh() {
  cca_code_->Refresh();
  ShowLiveName();
}

// Does nothing while live display is not due or Emp1_ is closed. If the key search lands on a
// record whose trimmed code differs from the typed code, the box shows the inactive employee's
// name for that code, or NOT FOUND. It does so only when inactive employees exist; otherwise the
// box keeps its text. In both found cases Emp2_ follows Emp1_.
void TEmpLookF::ShowLiveName() {
  if (!LiveDisplayDue(context_, *cca_code_, code_list_) || !emp1_->IsOpen()) return;
  const std::string typed = RecordText(cca_code_->text());
  const std::string_view code = TrimAscii(typed);
  if (code.empty()) {
    cca_name_->clear();
    return;
  }
  try {
    if (!emp1_->FindKey({typed})) {
      cca_name_->setText(kNotFoundText);
      return;
    }
    if (TrimAscii(emp1_->FieldByName("Employee Code").AsString()) == code) {
      cca_name_->setText(ScreenText(emp1_->FieldByName("LastCommaFirst").AsString()));
    } else if (!inactive_codes_.empty()) {
      cca_name_->setText(ScreenText(InactiveName(code).value_or(kNotFoundText)));
    }
    MoveToRecordOf(*emp2_, *emp1_);
  } catch (const DataError&) {
    cca_name_->setText(kNotFoundText);
  }
}

// The hooks capture this, so they hold only while the panel lives. ValidateBox builds them afresh
// for each check.
CodeListRules TEmpLookF::EmployeeRules() {
  // Refuses an inactive employee, showing whom the code names.
  auto refuse_inactive = [this](LookupPairTexts& boxes) -> std::optional<bool> {
    // The name is shown only when the exact trimmed code is in the inactive list. A refusal
    // through on_case_only can therefore leave the description empty. Either way the answer is
    // false, with an error box.
    if (const std::optional<std::string> name = InactiveName(boxes.code)) {
      boxes.description = *name;
    }
    ShowError(kInactiveMessage);
    return false;
  };
  CodeListRules rules;
  rules.before_lookup = [this, refuse_inactive](LookupPairTexts& boxes) -> std::optional<bool> {
    // An empty code, or one not in the inactive list, goes on to the normal lookup.
    if (TrimAscii(boxes.code).empty() || !InactiveName(boxes.code)) return std::nullopt;
    return refuse_inactive(boxes);
  };
  // Found only in another case: with inactive employees about, the code is
  // taken for one of them.
  rules.on_case_only = [this, refuse_inactive](LookupPairTexts& boxes) -> std::optional<bool> {
    if (inactive_codes_.empty()) return std::nullopt;
    return refuse_inactive(boxes);
  };
  return rules;
}

// save_button_focused is always false here, and the attorney tag is not one the validation offers
// adding for, so no add offer is made.
bool TEmpLookF::ValidateBox(QLineEdit* box) {
  if (box != cca_code_ && box != cca_name_) return true;
  const ValidationMode mode =
      *ValidationModeForTag(box->property("tag").toInt(), context_.values.options);
  LookupPairTexts boxes{kAttorneyCodeBoxTag, RecordText(cca_code_->text()),
                        RecordText(cca_name_->text())};
  if (box == cca_code_) {
    const bool accepted =
        ValidateCode(boxes, mode, *emp1_, *emp2_,
                     CodeValidationContext{false, context_.broadcast, EmployeeRules()});
    cca_name_->setText(ScreenText(boxes.description));
    return accepted;
  }
  // ValidateDescription compares the name with Emp1_'s current record. So Emp1_ is first moved to
  // Emp2_'s employee, whether chosen from the list or followed while typing.
  MoveToRecordOf(*emp1_, *emp2_);
  if (!ValidateDescription(boxes, mode, *emp1_, true, "Description")) return false;
  const QString code = ScreenText(boxes.code);
  // The code is retyped only when it differs from what the box already shows.
  if (cca_code_->text() != code) cca_code_->TypeText(code);
  return true;
}

bool TEmpLookF::eventFilter(QObject* watched, QEvent* event) {
  LookupDropDown* list = nullptr;
  QLineEdit* box = nullptr;
  if (watched == cca_code_) {
    box = cca_code_;
    list = code_list_;
  } else if (watched == cca_name_) {
    box = cca_name_;
    list = name_list_;
  }
  if (HandleLookupBoxEvent(watched, box, list, event)) return true;
  return EditPanel::eventFilter(watched, event);
}

}  // namespace cw
