// Saving the shown client: the entry checks, the panels copied into the record,
// the post (with the client's matters in one transaction when they follow the
// client), the audit lines and the cleared screen.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/SettingsStore.h"
#include "client/ClientAudit.h"
#include "client/ClientLookU.h"
#include "client/ClientMainU.h"
#include "client/ClientSaveRules.h"
#include "data/CWWDatModU.h"
#include "data/ClientTexts.h"
#include "data/DM2U.h"
#include "grid/OpenMatters.h"
#include "lookups/AddressU.h"
#include "lookups/BillingBoxU.h"
#include "lookups/CCAU.h"
#include "lookups/ClType1U.h"
#include "lookups/ClType2U.h"
#include "lookups/ClientStatusCodes.h"
#include "lookups/FCSalesTaxU.h"
#include "lookups/OfficeCodeU.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"
#include "records/FileDates.h"
#include "records/WorkstationNames.h"
#include "shares/ShareListFile.h"

namespace cw {
namespace {

std::string Trimmed(const QLineEdit* box) {
  return std::string(TrimAscii(RecordText(box->text())));
}

}  // namespace

void TClientF::Save() {
  Table& clients = context_.dm.Client1_;
  if (!save_button_->isEnabled() || !clients.IsEditing()) return;
  try {
    const TClientValues before = snapshot_;
    if (!CheckEntryForSave() || !ValidateCodesForSave()) return;
    const bool created = clients.state() == TableState::kInsert;
    saving_ = true;
    client_panel_->SetSaving(true);
    CopyPanelsIntoRecord();
    const bool matters_follow = MattersMustFollow(
        !created, edit_start_attorney_, edit_start_last_name_,
        clients.FieldByName("CCA").AsString(), clients.FieldByName("Client Last Name").AsString());
    const QString kept_code = client_panel_->ClientCode()->text();
    const QString kept_name =
        ScreenText(LastCommaFirst(clients.FieldByName("Client First Name").AsString(),
                                  clients.FieldByName("Client Last Name").AsString()));
    if (PostClient(matters_follow)) {
      if (audit_action_->isChecked()) AppendAuditLines(created, before);
      Clear();
      client_panel_->ClientCode()->setText(kept_code);
      client_panel_->ClientName()->setText(kept_name);
      // A scan goes on from the saved client to the next one.
      if (ScanMode()) case_navigator_->show();
      FocusEntryBox();
    }
  } catch (const DataError& error) {
    ShowError(error.what());
  }
  saving_ = false;
  client_panel_->SetSaving(false);
}

bool TClientF::CheckEntryForSave() {
  Table& clients = context_.dm.Client1_;
  QLineEdit* code_box = client_panel_->ClientCode();
  QLineEdit* first_name_box = client_panel_->FirstName();
  QLineEdit* name_box = client_panel_->ClientName();
  if (TrimAscii(snapshot_.cca) != Trimmed(attorney_->CCACode())) {
    // Told, never refused: the shares are reviewed on their own screen.
    WarnIfPrimaryChanged(context_.layer, context_.values.data_folder,
                         client_panel_->CurrentClientCode(), Trimmed(attorney_->CCACode()),
                         context_.record_files);
  }
  if (!CheckClientLastName(RecordText(name_box->text()))) {
    name_box->setFocus();
    return false;
  }
  first_name_box->setText(first_name_box->text().trimmed());
  name_box->setText(name_box->text().trimmed());
  if (!CheckClientCode(RecordText(code_box->text()))) {
    code_box->setFocus();
    return false;
  }
  if (tax_->InactiveChecked() && !NoOpenMatters(context_.dm, Trimmed(code_box))) {
    // The open-matters check reads through a cursor of its own, so the client
    // stays in the edit or insert state it had.
    tax_->LoadInactive(false);
    tax_->Inactive()->setFocus();
    return false;
  }
  const std::string last_name = Trimmed(name_box);
  clients.FieldByName("Client First Name").SetAsString(Trimmed(first_name_box));
  clients.FieldByName("Client Last Name").SetAsString(last_name);
  clients.FieldByName("First 6 Last Name").SetAsString(First6LastName(last_name));
  return true;
}

bool TClientF::ValidateCodesForSave() {
  // Every panel's tables must be open to check against them, whatever the idle
  // turns have managed so far.
  while (ActivateNextPanel()) {
  }
  if (!OpenCodeTables()) return false;
  const bool save_focused = save_button_->hasFocus();
  for (TCodeLookF* panel :
       {static_cast<TCodeLookF*>(office_), static_cast<TCodeLookF*>(client_type_1_),
        static_cast<TCodeLookF*>(client_type_2_)}) {
    if (!panel->ValidateBox(panel->TableCode(), save_focused)) {
      panel->TableCode()->setFocus();
      return false;
    }
  }
  if (attorney_->ValidateBox(attorney_->CCACode())) return true;
  if (attorney_->CodeIsInactive() && ConfirmInactiveAttorney()) return true;
  attorney_->CCACode()->setFocus();
  return false;
}

void TClientF::CopyPanelsIntoRecord() {
  Table& clients = context_.dm.Client1_;
  const auto store = [&clients](const char* field, const QLineEdit* box) {
    clients.FieldByName(field).SetAsString(RecordText(box->text()));
  };
  store("Second Name Line", address_->AdditionalNameLine());
  store("Address Line 1", address_->AddressLine1());
  store("Address Line 2", address_->AddressLine2());
  store("City", address_->City());
  store("State Zip Country", address_->StateZipCountry());
  store("Phone 1", address_->Phone1());
  store("Phone 2", address_->Phone2());
  store("Office Code", office_->TableCode());
  store("CCA", attorney_->CCACode());
  store("Billing Rate Code", billing_->BillingRate());
  store("Alt Billing Format", billing_->ABFCode());
  // The box takes digits only, so its text is a number whenever it holds one.
  bool is_number = false;
  const double threshold = billing_->Threshold()->text().trimmed().toDouble(&is_number);
  clients.FieldByName("Threshhold")
      .SetAsFloat(ThresholdBoxIsEmpty(Trimmed(billing_->Threshold())) || !is_number ? kNoThreshold
                                                                                    : threshold);
  store("Client Type 1", client_type_1_->TableCode());
  store("Client Type 2", client_type_2_->TableCode());
  clients.FieldByName("Unassigned")
      .SetAsString(PackUnassigned(tax_->InactiveChecked(), billing_->Task()->isChecked(),
                                  billing_->Activity()->isChecked(),
                                  billing_->Expense()->isChecked()));
  clients.FieldByName("Sales Tax").SetAsString(std::string(1, tax_->SalesTaxDigit()));
}

bool TClientF::PostClient(bool matters_follow) {
  Table& clients = context_.dm.Client1_;
  Database& database = context_.dm2.CWDatabase;
  const bool editing = clients.state() == TableState::kEdit;
  const std::string typed = clients.record();
  // Only an edited client has matters that follow it, so only its post can be
  // taken back after it reached the file.
  const Table::Bookmark place = editing ? clients.GetBookmark() : 0;
  bool posted = false;
  try {
    // The client and its matters change together or not at all: a matter file
    // that cannot be written takes the client's change back with it.
    if (matters_follow) database.StartTransaction();
    clients.Post();
    posted = true;
    if (matters_follow) {
      context_.dm.CopyClientToMatters();
      database.Commit();
    }
    return true;
  } catch (const DataError& error) {
    if (database.InTransaction()) {
      try {
        database.Rollback();
      } catch (const DataError& rollback) {
        ShowError(rollback.what());
      }
    }
    if (posted) {
      ShowError(std::string(kMattersNotUpdatedText) + AssistanceTrailer);
      // The file holds the client as it was; show it as typed, still being edited.
      clients.GotoBookmark(place);
      clients.Edit();
      clients.RestoreEditedRecord(typed);
    }
    ShowError(std::string(kUnableToSaveText) + "\r\r" + error.what());
    return false;
  }
}

void TClientF::AppendAuditLines(bool created, const TClientValues& before) {
  const Table& clients = context_.dm.Client1_;
  const StartupValues& values = context_.values;
  const ClientAuditHeader header{
      clients.FieldByName("Client Code").AsString(), values.workstation_id,
      WorkstationNameForAudit(
          LookUpWorkstationName(context_.layer, values.program_folder, values.workstation_id))};
  const ClientPanelTexts panels{
      RecordText(attorney_->CCAName()->text()), RecordText(client_type_1_->TableDesc()->text()),
      RecordText(client_type_2_->TableDesc()->text()), RecordText(office_->TableDesc()->text())};
  const TClientValues saved =
      TakeClientValues(clients, RecordText(billing_->Threshold()->text().trimmed()));
  std::vector<std::string>& list = context_.values.client_audit_list;
  if (created) {
    AppendCreatedClientLines(header, saved, panels, list);
  } else {
    AppendModifiedClientLines(header, before, saved, panels, list);
  }
}

void TClientF::StoreAuditTrailChoice() {
  // The check mark has moved already; it stays only when the choice is stored.
  const bool checked = audit_action_->isChecked();
  if (!context_.settings.StoreHostValue("ClientAuditTrail", checked ? "Y" : "N")) {
    audit_action_->setChecked(!checked);
  }
}

}  // namespace cw
