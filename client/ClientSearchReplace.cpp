// The client screen's way into the grid view and back: the grid opened over the
// screen, the client it chose or the clients it hands over for a scan, the scan
// walked with the navigator, and the replaces of the grid in the audit trail.

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

#include "client/ClientLookU.h"
#include "client/ClientMainU.h"
#include "data/CWWDatModU.h"
#include "grid/ClientGridU.h"
#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"

namespace cw {

void TClientF::OpenGridView() {
  if (!context_.values.rights.FileAllows(6)) {
    ShowInformation("Sorry, you don't have access to this function.");
    return;
  }
  Table& clients = context_.dm.Client1_;
  if (clients.IsEditing()) {
    ShowInformation(
        "You must save changes or clear the current\rrecord before Client Grid View may be "
        "accessed.");
    return;
  }
  // A replace copies names to the matters through the screen's client table.
  if (!client_panel_->OpenTables()) return;
  QLineEdit* code_box = client_panel_->ClientCode();
  const QString code_before = code_box->text();
  try {
    if (code_before.isEmpty() && clients.IsOpen()) clients.First();
  } catch (const DataError& error) {
    ShowError(error.what());
    return;
  }
  remembered_grid_code_ = RecordText(code_before.trimmed());
  SetBusy(true);
  {
    TClientGridF grid(ClientGridContext{context_.dm, context_.dm2, context_.values, replace_log_,
                                        remembered_grid_code_},
                      this);
    PlaceGrid(grid);
    grid.exec();
    activateWindow();
    TakeGridResult(grid);
    grid.Client1_.Close();
  }
  ShowShownClientAgain();
  code_box->setFocus();
  if (code_box->text() != code_before) {
    // Leaving the code box shows the client it holds now. Until the screen is
    // the active window again, focus moves without telling the box.
    if (QApplication::focusWidget() != code_box) client_panel_->CodeBoxLeft();
    client_panel_->FirstName()->setFocus(Qt::TabFocusReason);
  }
  if (audit_action_->isChecked()) {
    const std::vector<std::string>& lines = replace_log_.lines();
    for (size_t line = 0; line + 1 < lines.size(); line += 2) {
      context_.values.client_audit_list.push_back("");
      context_.values.client_audit_list.push_back(lines[line]);
      context_.values.client_audit_list.push_back(lines[line + 1]);
    }
  }
  SetBusy(false);
}

void TClientF::PlaceGrid(TClientGridF& grid) {
  GridViewBasis basis;
  basis.step = static_cast<ScreenSizeStep>(context_.values.screen_size_step);
  basis.dpi = logicalDpiX();
  basis.design_width = central_->width() - 12;
  const QRect frame = frameGeometry();
  basis.client_screen_left = frame.left();
  basis.client_screen_top = frame.top();
  basis.client_screen_client_width = central_->width();
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  basis.screen_width = screen->availableGeometry().width();
  const GridViewPlacement placement = PlaceGridView(basis);
  grid.Place(placement.font_points, placement.width, placement.left, placement.top);
}

void TClientF::TakeGridResult(TClientGridF& grid) {
  QLineEdit* code_box = client_panel_->ClientCode();
  std::vector<std::string> codes;
  if (grid.ScanRequested()) {
    try {
      codes = grid.SelectedClientCodes();
    } catch (const DataError& error) {
      ShowError(error.what());
    }
  }
  if (codes.empty()) {
    EndScan();
    code_box->setText(ScreenText(remembered_grid_code_));
    return;
  }
  scan_action_->setEnabled(true);
  scan_action_->setChecked(true);
  ResetNavigatorImages();
  scan_list_ = std::move(codes);
  scan_position_ = 0;
  code_box->setText(ScreenText(scan_list_.front()));
}

void TClientF::ShowShownClientAgain() {
  // The grid's replaces moved the screen's client table and may have changed
  // the shown client: show it as it is stored now.
  Table& clients = context_.dm.Client1_;
  const std::string code = client_panel_->CurrentClientCode();
  if (!edit_panels_shown_ || code.empty() || !clients.IsOpen() || clients.IsEditing()) return;
  try {
    if (clients.FindKey({code})) client_panel_->ShowCurrentClient();
  } catch (const DataError& error) {
    ShowError(error.what());
  }
}

void TClientF::EndScan() {
  scan_action_->setChecked(false);
  scan_action_->setEnabled(false);
  scan_list_.clear();
  ResetNavigatorImages();
}

void TClientF::NavigateScan(int button) {
  const int last = static_cast<int>(scan_list_.size()) - 1;
  switch (button) {
    case 0:
      scan_position_ = 0;
      break;
    case 1:
      if (scan_position_ > 0) --scan_position_;
      break;
    case 2:
      if (scan_position_ < last) ++scan_position_;
      break;
    default:
      scan_position_ = last;
      break;
  }
  ResetNavigatorImages();
  if (scan_position_ == 0) {
    GreyNavigatorButton(0);
    GreyNavigatorButton(1);
  } else if (scan_position_ == last) {
    GreyNavigatorButton(2);
    GreyNavigatorButton(3);
  }
  const std::string& code = scan_list_[scan_position_];
  try {
    if (!context_.dm.Client1_.FindKey({code})) {
      ShowError("Unable to find client " + code);
      return;
    }
  } catch (const DataError& error) {
    ShowError(error.what());
    return;
  }
  if (edit_panels_shown_) {
    client_panel_->ShowCurrentClient();
  } else {
    // After a save the panels are hidden: the code box chooses the client anew.
    client_panel_->ClientCode()->setText(ScreenText(code));
    client_panel_->CodeBoxLeft();
  }
}

}  // namespace cw
