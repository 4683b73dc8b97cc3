// Deleting the shown client, undeleting deleted clients and permanently
// deleting them: the rights and checks, the questions, the moves between the
// client file and the deleted-clients file, the audit lines and the cleared
// screen.

#include <QApplication>
#include <QPushButton>

#include "client/ClientFileMoves.h"
#include "client/ClientMainU.h"
#include "client/DeletedClientTexts.h"
#include "client/PermDelU.h"
#include "client/UndeleteU.h"
#include "data/CWWDatModU.h"
#include "data/DM2U.h"
#include "platform/ContactTexts.h"
#include "platform/MessageBox.h"
#include "records/FileDates.h"
#include "shares/ShareListFile.h"

namespace cw {
namespace {

// The hourglass while the screen works on the files.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Opens the deleted-clients table in client code order unless it is open.
// Throws DataError.
void OpenDeletedClients(Table& deleted) {
  if (deleted.IsOpen()) return;
  deleted.SetKeyNumber(1);
  deleted.Open();
}

// One line per deleted client, from the first record to the last.
std::vector<std::string> UndeleteListLines(Table& deleted) {
  std::vector<std::string> lines;
  for (deleted.First(); !deleted.IsEmpty() && !deleted.Eof(); deleted.Next()) {
    lines.push_back(UndeleteListLine(deleted.FieldByName("Client Code").AsString(),
                                     deleted.FieldByName("Client Last Name").AsString(),
                                     deleted.FieldByName("Client First Name").AsString(),
                                     deleted.FieldByName("City").AsString()));
  }
  return lines;
}

void ShowUndeleteFailure(const std::string& code, const std::string& error) {
  ShowError("Casewright was unable to undelete one or more of\rthe clients you selected: " + code +
            "\r\r" + " Error - " + error + "\r" + kContactTrailer);
}

void CloseQuietly(Table& table) {
  try {
    table.Close();
  } catch (const DataError&) {
    // Nothing was written through it; the next use opens it again.
  }
}

}  // namespace

void TClientF::DeleteClient() {
  Table& clients = context_.dm.Client1_;
  if (!delete_button_->isEnabled() || !clients.IsOpen() || clients.IsEmpty() ||
      clients.state() == TableState::kInsert) {
    return;
  }
  if (!context_.values.rights.FileAllows(9)) {
    ShowInformation(kNoAccessMessage);
    return;
  }
  try {
    const std::string code = clients.FieldByName("Client Code").AsString();
    if (ClientHasMatters(context_.dm.Case1_, code)) {
      ShowInformation(
          "There are one or more matters assigned to this client.\rAs a result, you may not "
          "delete it.");
      return;
    }
    if (!AskYesNo("Are you sure you want to delete this record?")) return;
    // The deleted client is kept as stored: deleting saves nothing typed since.
    if (clients.IsEditing()) clients.Cancel();
    const std::string first_name = clients.FieldByName("Client First Name").AsString();
    const std::string last_name = clients.FieldByName("Client Last Name").AsString();
    if (!MoveToDeletedClients(code)) return;
    RemoveShareList(context_.layer, context_.values.data_folder, code, context_.record_files);
    if (audit_action_->isChecked()) {
      AppendClientMoveAudit(ClientMove::kDeleted, code, first_name, last_name,
                            context_.values.client_audit_list);
    }
  } catch (const DataError& error) {
    ShowError(error.what());
    return;
  }
  Clear();
}

bool TClientF::MoveToDeletedClients(const std::string& code) {
  Table& deleted = context_.dm.ClientSave_;
  std::optional<ClientMoveFailure> failure;
  try {
    OpenDeletedClients(deleted);
  } catch (const DataError& error) {
    failure = ClientMoveFailure{ClientMoveStep::kCopy, error.what()};
  }
  if (!failure)
    failure = MoveClientToDeleted(context_.dm.Client1_, deleted, context_.dm2.CWDatabase);
  if (!failure) return true;
  // Either way the client stays where it was: a client whose copy could not be
  // kept is not deleted.
  if (failure->step == ClientMoveStep::kCopy) {
    ShowInformation("Unable to update CLNTSAVE.LF file with " + code + "\r\r" +
                    "Please call Norvane, Inc. for assistance.");
  } else {
    ShowError("Unable to delete client " + code + ".\r\r" + failure->text + AssistanceTrailer);
  }
  return false;
}

void TClientF::UndeleteClients() {
  const UserRights& rights = context_.values.rights;
  if (!rights.FileAllows(6) || !rights.FileAllows(8)) {
    ShowInformation(kNoAccessMessage);
    return;
  }
  Table& clients = context_.dm.Client1_;
  if (clients.IsOpen() && clients.state() != TableState::kBrowse) {
    ShowInformation(
        "You must save changes or clear the current\rrecord before undeleting a client.");
    return;
  }
  Clear();
  Table& deleted = context_.dm.ClientSave_;
  std::vector<std::string> lines;
  try {
    BusyCursor busy;
    OpenDeletedClients(deleted);
    lines = UndeleteListLines(deleted);
  } catch (const DataError&) {
    ShowError(std::string("Casewright was unable to access CLNTSAVE.LF\r") + kContactTrailer);
    return;
  }
  std::vector<std::string> chosen;
  {
    TUndeleteF form(this);
    form.SetLines(lines);
    SetBusy(true);
    const bool accepted = form.exec() == QDialog::Accepted;
    SetBusy(false);
    if (accepted) chosen = form.SelectedLines();
  }
  if (!chosen.empty() &&
      ShowMessage(MessageKind::kConfirmation, UndeleteQuestion(static_cast<int>(chosen.size())),
                  MessageButtons::kYesCancel) == MessageAnswer::kYes) {
    BusyCursor busy;
    UndeleteLines(chosen);
  }
  CloseQuietly(deleted);
  Clear();
}

void TClientF::UndeleteLines(const std::vector<std::string>& lines) {
  Table& deleted = context_.dm.ClientSave_;
  // The client table may never have been opened on this screen; the copies go
  // through a cursor of their own, so the screen shows nothing of them.
  std::unique_ptr<Table> clients = context_.dm.Client1_.Clone();
  try {
    deleted.SetKeyNumber(1);
    clients->Open();
  } catch (const DataError& error) {
    ShowUndeleteFailure(CodeOfListLine(lines.front()), error.what());
    return;
  }
  for (const std::string& line : lines) {
    const std::string code = CodeOfListLine(line);
    if (std::optional<ClientMoveFailure> failure =
            MoveClientBack(deleted, *clients, context_.dm2.CWDatabase, code)) {
      ShowUndeleteFailure(code, failure->text);
      break;
    }
    if (audit_action_->isChecked()) {
      AppendClientMoveAudit(
          ClientMove::kUndeleted, code, clients->FieldByName("Client First Name").AsString(),
          clients->FieldByName("Client Last Name").AsString(), context_.values.client_audit_list);
    }
  }
  CloseQuietly(*clients);
}

void TClientF::PermanentlyDeleteClient() {
  TPermDelF::Run(context_.layer, context_.values.data_folder, this);
}

}  // namespace cw
