// The client screen's edit panels: where they sit, when they show, the order in
// which their tables are opened, the check boxes and value snapshot that follow
// the shown client, and the check of a pending lookup box before focus leaves it.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <cmath>

#include "app/qt/SuiteIntegration.h"
#include "client/ClientLookU.h"
#include "client/ClientMainU.h"
#include "client/ClientStatusBar.h"
#include "client/ResizeMenu.h"
#include "data/CWWDatModU.h"
#include "lookups/AddressU.h"
#include "lookups/BillingBoxU.h"
#include "lookups/CCAU.h"
#include "lookups/ClType1U.h"
#include "lookups/ClType2U.h"
#include "lookups/ClientStatusCodes.h"
#include "lookups/FCSalesTaxU.h"
#include "lookups/OfficeCodeU.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"
#include "platform/qt/RecordText.h"

namespace cw {
namespace {

// The client height of the default screen size at 96 pixels per inch; the width
// follows from it.
constexpr int kDefaultClientHeight = 600;
constexpr double kWidthPerHeight = 1.4534;
constexpr int kMargin = 8;

// Fractions of the client height at which the panels start.
constexpr double kClientPanelTop = 0.0727;
constexpr double kAddressTop = 0.2017;
constexpr double kAddressHeight = 0.296;
constexpr double kAttorneyTop = 0.5301;
constexpr double kOfficeTop = 0.5946;
constexpr double kClientType1Top = 0.659;
constexpr double kClientType2Top = 0.7235;
constexpr double kTaxTop = 0.8037;
constexpr double kBillingTop = 0.50;
constexpr double kBillingLeft = 0.7381;  // of the client width

// The design sizes, in pixels at 120 pixels per inch.
constexpr int kCodePanelHeight = 30;
constexpr int kClientPanelHeight = 60;
constexpr int kAddressWidth = 748;
constexpr int kAttorneyWidth = 647;

}  // namespace

// ---- Building and placing -----------------------------------------------------

PanelContext TClientF::MakePanelContext() {
  return PanelContext{context_.dm, context_.values, context_.layer,
                      [this](const std::string& name, const std::string& text) {
                        context_.suite.Broadcast(name, text);
                      },
                      [this] { return edit_panels_shown_; }};
}

void TClientF::BuildPanels(QWidget* parent) {
  const PanelContext panels = MakePanelContext();
  // The order of creation is the order of start-up: the attorney panel before the
  // client panel, then the office, client type 1 and address panels.
  attorney_ = new TEmpLookF1(panels, parent);
  connect(attorney_->AddAttorneysButton(), &QPushButton::clicked, this,
          &TClientF::AssignAdditionalAttorneys);
  client_panel_ = new TClientLookF(parent);
  office_ = new TOfficeCodeF(panels, parent);
  client_type_1_ = new TClType1F(panels, parent);
  address_ = new TAddressForm(panels, parent);
  for (QWidget* panel : {static_cast<QWidget*>(attorney_), static_cast<QWidget*>(office_),
                         static_cast<QWidget*>(client_type_1_)}) {
    WatchPanelBoxes(panel);
  }
}

void TClientF::BuildLatePanels() {
  if (client_type_2_ != nullptr) return;
  const PanelContext panels = MakePanelContext();
  client_type_2_ = new TClType2F(panels, central_);
  tax_ = new TFCSalesTaxF(panels, central_);
  billing_ = new TBillingBoxF(panels, central_);
  WatchPanelBoxes(client_type_2_);
  billing_->Activate();
  for (QWidget* panel : {static_cast<QWidget*>(client_type_2_), static_cast<QWidget*>(tax_),
                         static_cast<QWidget*>(billing_)}) {
    panel->show();
  }
  LayOutPanels();
  SetTabChain();
  // Client type 2 takes its turn among the panels whose tables open on idle turns.
  ScheduleIdleTurn();
}

void TClientF::WatchPanelBoxes(QWidget* panel) {
  auto pending = [this](QLineEdit* box) { pending_box_ = box; };
  if (auto* codes = qobject_cast<TCodeLookF*>(panel)) {
    connect(codes, &TCodeLookF::boxEdited, this, pending);
  } else if (auto* employees = qobject_cast<TEmpLookF*>(panel)) {
    connect(employees, &TEmpLookF::boxEdited, this, pending);
  }
}

std::vector<EditPanel*> TClientF::EditPanels() const {
  std::vector<EditPanel*> panels = {address_, attorney_, office_, client_type_1_};
  for (EditPanel* late : std::initializer_list<EditPanel*>{client_type_2_, tax_, billing_}) {
    if (late != nullptr) panels.push_back(late);
  }
  return panels;
}

QSize TClientF::DefaultSize() const {
  const double scale = logicalDpiY() / 96.0;
  const int client_height = static_cast<int>(std::lround(kDefaultClientHeight * scale));
  const int width = static_cast<int>(std::lround(client_height * kWidthPerHeight));
  return {width, client_height + menuBar()->sizeHint().height()};
}

void TClientF::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOutPanels();
}

void TClientF::LayOutPanels() {
  if (central_ == nullptr) return;
  const int width = central_->width();
  const int client_height = central_->height() + statusBar()->height();
  // Design pixels grow with the panels' text, so boxes keep room for it.
  const double design = logicalDpiY() / 120.0 * scaling_.panel_text;
  const auto at = [client_height](double fraction) {
    return static_cast<int>(std::lround(fraction * client_height));
  };
  const auto designed = [design](int pixels) {
    return static_cast<int>(std::lround(pixels * design));
  };
  // A code panel takes the room down to the next one, at least its design height.
  const int code_height =
      std::max(designed(kCodePanelHeight), at(kOfficeTop) - at(kAttorneyTop) - 4);
  const int inner = width - 2 * kMargin;
  const int billing_left = static_cast<int>(std::lround(kBillingLeft * width));

  speed_bar_->setGeometry(kMargin / 2, 2, width - kMargin, at(kClientPanelTop) - 4);
  client_panel_->setGeometry(
      kMargin, at(kClientPanelTop),
      scaling_.client_panel_width_cut ? width - *scaling_.client_panel_width_cut : inner,
      std::max(designed(kClientPanelHeight), 2 * code_height));
  const int address_height = std::min(at(kAddressHeight) + scaling_.address_extra_height,
                                      at(kAttorneyTop) - at(kAddressTop) - 4);
  address_->setGeometry(kMargin, at(kAddressTop),
                        std::min(designed(kAddressWidth), billing_left - 2 * kMargin),
                        address_height);
  const int code_width = std::min(designed(kAttorneyWidth), billing_left - 2 * kMargin);
  attorney_->setGeometry(kMargin, at(kAttorneyTop), code_width, code_height);
  office_->setGeometry(kMargin, at(kOfficeTop), code_width, code_height);
  client_type_1_->setGeometry(kMargin, at(kClientType1Top), code_width, code_height);
  const int buttons_height = panel_buttons_->sizeHint().height();
  const int buttons_top = central_->height() - buttons_height;
  panel_buttons_->setGeometry(0, buttons_top, width, buttons_height);
  if (client_type_2_ != nullptr) {
    client_type_2_->setGeometry(kMargin, at(kClientType2Top), code_width, code_height);
    const int tax_top = at(kTaxTop);
    tax_->setGeometry(kMargin, tax_top, billing_left - 2 * kMargin,
                      std::max(buttons_top - tax_top, code_height));
    billing_->setGeometry(billing_left, at(kBillingTop), width - billing_left - kMargin,
                          buttons_top - at(kBillingTop));
  }
}

void TClientF::SetTabChain() {
  std::vector<QWidget*> chain = {client_panel_->ClientCode(),
                                 client_panel_->FirstName(),
                                 client_panel_->ClientName(),
                                 address_->AdditionalNameLine(),
                                 address_->AddressLine1(),
                                 address_->AddressLine2(),
                                 address_->City(),
                                 address_->StateZipCountry(),
                                 address_->Phone1(),
                                 address_->Phone2(),
                                 attorney_->CCACode(),
                                 attorney_->CCAName(),
                                 office_->TableCode(),
                                 office_->TableDesc(),
                                 client_type_1_->TableCode(),
                                 client_type_1_->TableDesc()};
  if (client_type_2_ != nullptr) {
    chain.insert(chain.end(),
                 {client_type_2_->TableCode(), client_type_2_->TableDesc(), billing_->BillingRate(),
                  billing_->ABFCode(), billing_->Threshold(), billing_->Task(),
                  billing_->Activity(), billing_->Expense(), tax_->FinanceCharge(), tax_->Fees(),
                  tax_->DirectCosts(), tax_->IndirectCosts(), tax_->Inactive()});
  }
  chain.insert(chain.end(), {delete_button_, save_button_,
                             panel_buttons_->findChild<QPushButton*>("ClearBitBtn"),
                             panel_buttons_->findChild<QPushButton*>("HelpBitBtn"),
                             panel_buttons_->findChild<QPushButton*>("ExitBitBtn")});
  for (size_t i = 1; i < chain.size(); ++i)
    QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---- Showing and hiding ----------------------------------------------------------

void TClientF::ShowEdits() {
  panel_buttons_->show();
  resize_menu_->MenuAction()->setEnabled(true);
  BuildLatePanels();
  client_panel_->setFocus();
  for (EditPanel* panel : EditPanels())
    panel->SetCovered(false);
  case_navigator_->show();
  copy_button_->show();
  paste_button_->show();
  tax_->Inactive()->setEnabled(true);
  Raise(ClientScreenEvent::kShowEdits);
  ClientShown();
  client_panel_->FirstName()->setFocus();
  // Keep the whole window on the screen.
  if (QScreen* screen = this->screen()) {
    if (y() + height() > screen->geometry().height() - 25) move(x(), 2);
  }
}

void TClientF::HideEdits() {
  for (EditPanel* panel : EditPanels())
    panel->SetCovered(true);
  case_navigator_->hide();
  copy_button_->hide();
  paste_button_->hide();
  pending_box_ = nullptr;
  Raise(ClientScreenEvent::kHideEdits);
}

void TClientF::ClientShown() {
  address_->Refresh();
  attorney_->Refresh();
  office_->Refresh();
  client_type_1_->Refresh();
  if (client_type_2_ != nullptr) {
    client_type_2_->Refresh();
    tax_->Refresh();
    billing_->Refresh();
  }
  LoadStatusBoxes(false);
  TakeSnapshot();
}

void TClientF::TakeSnapshot() {
  Table& clients = context_.dm.Client1_;
  if (!clients.IsOpen() || (clients.IsEmpty() && clients.state() != TableState::kInsert)) {
    snapshot_ = TClientValues();
    return;
  }
  std::optional<std::string> threshold;
  if (billing_ != nullptr) threshold = RecordText(billing_->Threshold()->text().trimmed());
  snapshot_ = TakeClientValues(clients, threshold);
}

void TClientF::LoadStatusBoxes(bool all_off) {
  if (tax_ == nullptr) return;
  StatusBoxes boxes;
  const Table& clients = context_.dm.Client1_;
  if (!all_off && clients.IsOpen() && !clients.IsEmpty()) {
    const std::string unassigned = clients.FieldByName("Unassigned").RawText();
    boxes = UnpackStatusDigit(unassigned.empty() ? '0' : unassigned[0]);
  }
  // Clearing leaves disabled boxes alone; loading sets every box.
  if (!all_off || tax_->Inactive()->isEnabled()) tax_->LoadInactive(boxes.inactive);
  billing_->LoadStatusBoxes(boxes.task && (!all_off || billing_->Task()->isEnabled()),
                            boxes.activity && (!all_off || billing_->Activity()->isEnabled()),
                            boxes.expense && (!all_off || billing_->Expense()->isEnabled()));
}

void TClientF::ReactivateShownClient() {
  // Unchecking the box as the user would clears the inactive bit and starts the edit.
  if (tax_ != nullptr && tax_->Inactive()->isChecked()) tax_->Inactive()->click();
  ShowInformation(
      "This client has been inactivated. Please click the Save button to complete this "
      "operation.\r\rIf you wish to make other changes to this client's information before "
      "saving, you may do so.");
}

// ---- Lookup panel activation ---------------------------------------------------

bool TClientF::ActivateNextPanel() {
  if (code_panel_activations_ >= static_cast<int>(kPanelActivationOrder.size())) return false;
  const LookupPanel next = kPanelActivationOrder[code_panel_activations_];
  EditPanel* panel = nullptr;
  bool activated = true;
  switch (next) {
    case LookupPanel::kCoordinatingAttorney:
      panel = attorney_;
      activated = attorney_->Activate();
      break;
    case LookupPanel::kClientType1:
      panel = client_type_1_;
      activated = client_type_1_->Activate();
      break;
    case LookupPanel::kOfficeCode:
      panel = office_;
      activated = office_->Activate();
      break;
    case LookupPanel::kClientType2:
      // Made when the edit panels first show; its turn waits until then.
      if (client_type_2_ == nullptr) return false;
      panel = client_type_2_;
      activated = client_type_2_->Activate();
      break;
  }
  if (!activated) {
    // The panel has said why; the program cannot work without its list.
    QCoreApplication::exit(EXIT_FAILURE);
    return false;
  }
  ++code_panel_activations_;
  // A client already shown gets its description now that the list can give it.
  if (edit_panels_shown_) {
    if (auto* codes = qobject_cast<TCodeLookF*>(panel)) codes->Refresh();
    if (auto* employees = qobject_cast<TEmpLookF*>(panel)) employees->Refresh();
  }
  if (code_panel_activations_ == 1) status_bar_->update();
  return true;
}

bool TClientF::OpenCodeTables() {
  if (!context_.dm.OffCodes1_.IsOpen()) {
    context_.dm.ActivateCodeTables(JoinPath(context_.values.program_folder, "zovozuri"));
  }
  return context_.dm.OffCodes1_.IsOpen() && context_.dm.ClTypeOne1_.IsOpen() &&
         context_.dm.ClTypeTwo1_.IsOpen();
}

// ---- The pending lookup box --------------------------------------------------------

bool TClientF::ValidatePendingBox() {
  QLineEdit* box = pending_box_;
  if (box == nullptr || saving_ || save_button_->hasFocus()) return true;
  const std::optional<LookupBox> lookup = LookupBoxForTag(box->property("tag").toInt());
  if (!lookup) return true;
  // Every panel's tables must be open to check against them, whatever the idle
  // turns have managed so far.
  while (ActivateNextPanel()) {
  }
  if (TerminationRequested()) return true;
  bool accepted = false;
  if (lookup->panel == LookupPanel::kCoordinatingAttorney) {
    accepted = attorney_->ValidateBox(box);
  } else if (!OpenCodeTables()) {
    // The code lists cannot vouch for anything; the user was told, and Clear
    // remains the way out.
    accepted = false;
  } else {
    TCodeLookF* panel = client_type_2_;
    if (lookup->panel == LookupPanel::kOfficeCode) panel = office_;
    if (lookup->panel == LookupPanel::kClientType1) panel = client_type_1_;
    accepted = panel->ValidateBox(box, false);
  }
  if (accepted) {
    pending_box_ = nullptr;
    return true;
  }
  box->setFocus();
  return false;
}

}  // namespace cw
