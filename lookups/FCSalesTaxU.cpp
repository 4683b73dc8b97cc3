#include "lookups/FCSalesTaxU.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "data/CWWDatModU.h"
#include "lookups/ClientStatusCodes.h"

namespace cw {
namespace {

constexpr int kDesignWidth = 389;
// The colour of the box the user is on.
const QColor kEnteredColour(0, 0, 255);

}  // namespace

TFCSalesTaxF::TFCSalesTaxF(PanelContext context, QWidget* parent)
    : EditPanel("TFCSalesTaxF", "PanelTax", parent), context_(std::move(context)) {
  // The four switches carry their captions as separate labels; a click on a
  // label only focuses its box.
  auto labelled = [this](QGroupBox* group, QHBoxLayout* row, const char* name, const char* text) {
    auto* box = new QCheckBox(group);
    box->setObjectName(name);
    box->setBackgroundRole(QPalette::Window);
    box->setAutoFillBackground(true);
    box->installEventFilter(this);
    auto* label = new QLabel(text, group);
    label->setBuddy(box);
    label->installEventFilter(this);
    row->addWidget(box);
    row->addWidget(label);
    connect(box, &QCheckBox::clicked, this, [this, box] { Clicked(box); });
    return box;
  };
  auto* finance_group = new QGroupBox(content());
  auto* finance_row = new QHBoxLayout(finance_group);
  finance_charge_ = labelled(finance_group, finance_row, "CBFinanceCharge", "Finance\nCharge");
  auto* tax_group = new QGroupBox("   Apply Sales Tax to:  ", content());
  auto* tax_row = new QHBoxLayout(tax_group);
  fees_ = labelled(tax_group, tax_row, "CBFees", "Fees");
  tax_row->addSpacing(8);
  direct_costs_ = labelled(tax_group, tax_row, "CBDirectCosts", "Direct Costs");
  tax_row->addSpacing(8);
  indirect_costs_ = labelled(tax_group, tax_row, "CBIndirectCosts", "Indirect Costs");
  inactive_ = new QCheckBox("Make this client inactive", content());
  inactive_->setObjectName("CBInactive");
  inactive_->setEnabled(false);
  inactive_->installEventFilter(this);
  connect(inactive_, &QCheckBox::clicked, this, [this] { Clicked(inactive_); });

  // One row, so that the panel fits the strip above the button panel.
  auto* layout = new QHBoxLayout(content());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(finance_group);
  layout->addWidget(tax_group);
  layout->addSpacing(8);
  layout->addWidget(inactive_);
  layout->addStretch(1);

  setTabOrder(finance_charge_, fees_);
  setTabOrder(fees_, direct_costs_);
  setTabOrder(direct_costs_, indirect_costs_);
  setTabOrder(indirect_costs_, inactive_);
  resize(kDesignWidth, sizeHint().height());

  context_.dm.Client1_.AddObserver(this);
  Refresh();
}

TFCSalesTaxF::~TFCSalesTaxF() {
  context_.dm.Client1_.RemoveObserver(this);
}

void TFCSalesTaxF::Refresh() {
  const Table& clients = context_.dm.Client1_;
  const bool has_record =
      clients.IsOpen() && (!clients.IsEmpty() || clients.state() == TableState::kInsert);
  const std::string finance_charge =
      has_record ? clients.FieldByName("Finance Charge").AsString() : std::string();
  const std::string sales_tax =
      has_record ? clients.FieldByName("Sales Tax").RawText() : std::string();
  const SalesTaxBoxes tax = UnpackSalesTaxDigit(sales_tax.empty() ? ' ' : sales_tax[0]);
  finance_charge_->setChecked(finance_charge == "Y");
  fees_->setChecked(tax.fees);
  direct_costs_->setChecked(tax.direct_costs);
  indirect_costs_->setChecked(tax.indirect_costs);
}

void TFCSalesTaxF::LoadInactive(bool checked) {
  // Only a user's click runs the click rule (it listens to `clicked`), so
  // setting the box from code leaves the record alone.
  inactive_->setChecked(checked);
}

char TFCSalesTaxF::SalesTaxDigit() const {
  return PackSalesTaxDigit(fees_->isChecked(), direct_costs_->isChecked(),
                           indirect_costs_->isChecked());
}

bool TFCSalesTaxF::InactiveChecked() const {
  return inactive_->isEnabled() && inactive_->isChecked();
}

void TFCSalesTaxF::StateChanged(Table& table) {
  // Entering edit state comes from a click or typing on the shown record: what
  // the user clicked must stay. Every other change shows the record as it is.
  if (table.state() != TableState::kEdit) Refresh();
}

void TFCSalesTaxF::RecordChanged(Table&) {
  Refresh();
}

void TFCSalesTaxF::Clicked(QCheckBox* box) {
  Table& clients = context_.dm.Client1_;
  if (!BeginUserChange(clients, context_.values)) return;
  if (box == finance_charge_) {
    clients.FieldByName("Finance Charge").SetAsString(box->isChecked() ? "Y" : "N");
  }
}

void TFCSalesTaxF::Highlight(QCheckBox* entered) {
  for (QCheckBox* box : {finance_charge_, fees_, direct_costs_, indirect_costs_}) {
    QPalette colours;  // empty: the box takes the panel's colours again
    if (box == entered) {
      colours = palette();
      colours.setColor(QPalette::Window, kEnteredColour);
    }
    box->setPalette(colours);
  }
}

bool TFCSalesTaxF::eventFilter(QObject* watched, QEvent* event) {
  if (auto* label = qobject_cast<QLabel*>(watched)) {
    if (event->type() == QEvent::MouseButtonPress) {
      label->buddy()->setFocus(Qt::MouseFocusReason);
      return true;
    }
    return false;
  }
  auto* box = qobject_cast<QCheckBox*>(watched);
  if (box == nullptr) return EditPanel::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn && box != inactive_) Highlight(box);
  // Focus has already moved on when the box hears that it lost it.
  if (event->type() == QEvent::FocusOut && !isAncestorOf(QApplication::focusWidget())) {
    Highlight(nullptr);
  }
  return false;
}

}  // namespace cw
