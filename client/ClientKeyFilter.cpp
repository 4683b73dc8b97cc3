// The client screen's look at every key and click of the program before the
// control gets it: the walk along the panels, a lookup box checked before focus
// leaves it, the Alt commands, and the mouse wheel that moves nothing.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "client/ClientLookU.h"
#include "client/ClientMainU.h"
#include "lookups/AddressU.h"
#include "lookups/BillingBoxU.h"
#include "lookups/CCAU.h"
#include "lookups/ClType1U.h"
#include "lookups/ClType2U.h"
#include "lookups/FCSalesTaxU.h"
#include "lookups/OfficeCodeU.h"
#include "platform/MessageBox.h"

namespace cw {
namespace {

bool IsInside(const QWidget* widget, const QWidget* ancestor) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w == ancestor) return true;
  }
  return false;
}

// The box whose drop-down list `widget` belongs to, when it is one.
QLineEdit* ListOwner(const QWidget* widget) {
  const QWidget* popup = widget->window();
  if (popup == nullptr || popup->windowType() != Qt::ToolTip) return nullptr;
  return qobject_cast<QLineEdit*>(popup->parentWidget());
}

bool ListIsOpen(const QWidget* box) {
  const auto* grid = box->findChild<QTableView*>(box->objectName() + "DropDown");
  return grid != nullptr && grid->isVisible();
}

void PressTab(QWidget* box, bool backward) {
  QCoreApplication::postEvent(
      box, new QKeyEvent(QEvent::KeyPress, backward ? Qt::Key_Backtab : Qt::Key_Tab,
                         backward ? Qt::ShiftModifier : Qt::NoModifier));
}

}  // namespace

bool TClientF::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  try {
    return FilterEvent(widget, event);
  } catch (const std::exception&) {
    ShowMessage(MessageKind::kPlain, "App on message failed");
    return false;
  }
}

bool TClientF::FilterEvent(QWidget* widget, QEvent* event) {
  QLineEdit* list_owner = ListOwner(widget);
  const bool ours = widget->window() == this || (list_owner && list_owner->window() == this);
  if (!ours) return false;
  switch (event->type()) {
    case QEvent::Wheel:
      // Scrolling over a box or a list must never change a client's values.
      return true;
    case QEvent::MouseButtonRelease:
      // A row picked with the mouse moves on, as Enter in the list and Tab would.
      if (list_owner != nullptr && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
          qobject_cast<QTableView*>(widget->parentWidget()) != nullptr) {
        PressTab(list_owner, false);
      }
      return false;
    case QEvent::MouseButtonPress:
      return pending_box_ != nullptr && !ClickMayLeavePendingBox(widget);
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Keys go to the focused control; its parents see them again.
      if (widget != QApplication::focusWidget()) return false;
      if (FilterAltKey(static_cast<QKeyEvent*>(event))) return true;
      return event->type() == QEvent::KeyPress &&
             FilterKeyPress(widget, static_cast<QKeyEvent*>(event));
    default:
      return false;
  }
}

bool TClientF::ClickMayLeavePendingBox(QWidget* widget) {
  if (widget == pending_box_ || widget->objectName().isEmpty()) return true;
  // A click into a panel on another control leaves the box as Tab would;
  // buttons and menus do not (Clear must always work, Save checks by itself).
  bool in_panel = IsInside(widget, client_panel_);
  for (EditPanel* panel : EditPanels())
    in_panel = in_panel || IsInside(widget, panel);
  return !in_panel || ValidatePendingBox();
}

// ---- Alt and a key ----------------------------------------------------------------

bool TClientF::FilterAltKey(QKeyEvent* key) {
  // The key may be let go after Alt: the release of the key whose press was
  // taken runs the command, whatever is still held then.
  if (key->type() == QEvent::KeyRelease && pending_alt_key_ == key->key()) {
    if (key->isAutoRepeat()) return true;
    pending_alt_key_ = 0;
    RunAltCommand(*AltCommandOfKey(key->key()));
    return true;
  }
  if (!(key->modifiers() & Qt::AltModifier)) return false;
  const bool press = key->type() == QEvent::ShortcutOverride || key->type() == QEvent::KeyPress;
  if (!press) return false;
  // The first letter of the Case Manager's caption (a template's name) never
  // opens a menu, except on the click that brings the program back to the front.
  const QString case_manager = case_manager_action_->text().remove('&');
  const bool case_manager_letter = !reactivation_guard_ && !case_manager.isEmpty() &&
                                   key->key() == case_manager.at(0).toUpper().unicode();
  const std::optional<AltCommand> command = AltCommandOfKey(key->key());
  if (!command && !case_manager_letter) return false;
  // The command is this screen's, not a button's or a menu's of the same letter.
  key->accept();
  if (command && key->type() == QEvent::KeyPress) pending_alt_key_ = key->key();
  return true;
}

void TClientF::RunAltCommand(AltCommand command) {
  const auto click = [this](const char* name) {
    if (auto* button = findChild<QPushButton*>(name); button->isEnabled()) button->click();
  };
  switch (command) {
    case AltCommand::kAccountStatus:
      StartAccountStatus();
      break;
    case AltCommand::kSearchReplace:
      click("GridViewBitBtn");
      break;
    case AltCommand::kCaseScreen:
      StartCaseScreen();
      break;
    case AltCommand::kHelp:
      OpenHelp();
      break;
    case AltCommand::kDelete:
      click("DeleteBitBtn");
      break;
    case AltCommand::kClear:
      if (!busy_) click("ClearBitBtn");
      break;
    case AltCommand::kSave:
      click("SaveBitBtn");
      break;
    case AltCommand::kExit:
      close();
      break;
  }
}

// ---- Tab, Enter and Space ------------------------------------------------------------

bool TClientF::FilterKeyPress(QWidget* focus, QKeyEvent* key) {
  const bool in_client_boxes =
      focus == client_panel_->ClientCode() || focus == client_panel_->ClientName();
  if (!in_client_boxes && !edit_panels_shown_) return false;
  auto* box = qobject_cast<QLineEdit*>(focus);
  const int tag = focus->property("tag").toInt();
  const Qt::KeyboardModifiers modifiers = key->modifiers();

  if (key->key() == Qt::Key_Space && !(modifiers & Qt::ShiftModifier) && box != nullptr &&
      box->text().isEmpty()) {
    if (const std::optional<int> partner = PairPartnerTag(tag)) {
      if (QLineEdit* other = BoxWithTag(*partner)) other->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && (modifiers & Qt::AltModifier)) {
    // A box without its list button offers no list.
    if (focus == client_panel_->ClientCode()) return !client_panel_->CodeListOffered();
    if (focus == client_panel_->ClientName()) return !client_panel_->NameListOffered();
  }

  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (!enter && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
  const bool backward = key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
  if (enter && ListIsOpen(focus)) {
    // The list takes the row the user points at; then the walk goes on.
    PressTab(focus, backward);
    return false;
  }
  const WalkStep step = NextPlace(PlaceOf(focus), backward, WalkState());
  switch (step.kind) {
    case WalkStep::Kind::kSwallow:
      return true;
    case WalkStep::Kind::kPassOn:
      // Enter stays with the control; Tab follows the screen's own order, once
      // a lookup box the user changed is accepted.
      return !enter && focus == pending_box_ && !ValidatePendingBox();
    case WalkStep::Kind::kMove:
      break;
  }
  if (step.validate) {
    // A required box left empty is checked as if the user had typed into it.
    const std::optional<ValidationMode> mode = ValidationModeForTag(tag, context_.values.options);
    if (box != nullptr && box->text().trimmed().isEmpty() && mode == ValidationMode::kRequired) {
      pending_box_ = box;
    }
    if (!ValidatePendingBox()) return true;
  }
  // Leaving runs the box's own rules first (a client lookup), which may send
  // focus elsewhere or keep it; only where they leave it free does the walk go on.
  focus->clearFocus();
  QWidget* target = WidgetOf(step.target);
  if (target != nullptr && QApplication::focusWidget() == nullptr) {
    target->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  }
  return true;
}

QLineEdit* TClientF::BoxWithTag(int tag) const {
  for (QLineEdit* box : findChildren<QLineEdit*>()) {
    if (box->property("tag").toInt() == tag) return box;
  }
  return nullptr;
}

ScreenWalkState TClientF::WalkState() const {
  ScreenWalkState state;
  state.edit_panels_shown = edit_panels_shown_;
  state.delete_enabled = delete_button_->isEnabled();
  state.save_enabled = save_button_->isEnabled();
  if (tax_ != nullptr) {
    state.task_enabled = billing_->Task()->isEnabled();
    state.expense_enabled = billing_->Expense()->isEnabled();
    state.inactive_enabled = tax_->Inactive()->isEnabled();
  }
  return state;
}

ScreenPlace TClientF::PlaceOf(const QWidget* widget) const {
  for (int place = 0; place < static_cast<int>(ScreenPlace::kElsewhere); ++place) {
    if (WidgetOf(static_cast<ScreenPlace>(place)) == widget) return static_cast<ScreenPlace>(place);
  }
  return ScreenPlace::kElsewhere;
}

QWidget* TClientF::WidgetOf(ScreenPlace place) const {
  using P = ScreenPlace;
  const auto late = [this](auto get) -> QWidget* { return tax_ != nullptr ? get() : nullptr; };
  switch (place) {
    case P::kClientCode:
      return client_panel_->ClientCode();
    case P::kFirstName:
      return client_panel_->FirstName();
    case P::kClientName:
      return client_panel_->ClientName();
    case P::kAdditionalNameLine:
      return address_->AdditionalNameLine();
    case P::kPhone2:
      return address_->Phone2();
    case P::kAttorneyCode:
      return attorney_->CCACode();
    case P::kAttorneyName:
      return attorney_->CCAName();
    case P::kOfficeCode:
      return office_->TableCode();
    case P::kOfficeDescription:
      return office_->TableDesc();
    case P::kClientType1Code:
      return client_type_1_->TableCode();
    case P::kClientType1Description:
      return client_type_1_->TableDesc();
    case P::kClientType2Code:
      return late([this] { return client_type_2_->TableCode(); });
    case P::kClientType2Description:
      return late([this] { return client_type_2_->TableDesc(); });
    case P::kBillingRate:
      return late([this] { return billing_->BillingRate(); });
    case P::kThreshold:
      return late([this] { return billing_->Threshold(); });
    case P::kTask:
      return late([this] { return billing_->Task(); });
    case P::kExpense:
      return late([this] { return billing_->Expense(); });
    case P::kFinanceCharge:
      return late([this] { return tax_->FinanceCharge(); });
    case P::kFees:
      return late([this] { return tax_->Fees(); });
    case P::kIndirectCosts:
      return late([this] { return tax_->IndirectCosts(); });
    case P::kInactive:
      return late([this] { return tax_->Inactive(); });
    case P::kDelete:
      return delete_button_;
    case P::kSave:
      return save_button_;
    case P::kClear:
      return panel_buttons_->findChild<QPushButton*>("ClearBitBtn");
    case P::kExit:
      return panel_buttons_->findChild<QPushButton*>("ExitBitBtn");
    case P::kElsewhere:
      break;
  }
  return nullptr;
}

}  // namespace cw
