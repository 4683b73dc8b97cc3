/*
 * Runs the client panel's lookups. The constructor builds the code, first-name and name boxes and
 * filters their focus and key events; those events call CodeBoxEntered, CodeBoxLeft and
 * NameBoxLeft. Leaving the code box searches Client1_ in code order through ChooseClient, which
 * either puts an existing client into edit mode or hands off to StartNewClient to insert one.
 * Leaving the name box searches Client2_ in name order through FindByName. A lookup lifts the
 * hide-inactive filter, and RestoreFilter puts it back unless a re-activation keeps it lifted
 * until RestoreLiftedFilter. Attach must run before the focus handlers do any work, since they
 * read dm_ and values_.
 */
#include "client/ClientLookU.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "app/StartupValues.h"
#include "data/CWWDatModU.h"
#include "lookups/CodeValidation.h"
#include "lookups/LookupBoxBehaviour.h"
#include "lookups/LookupDropDown.h"
#include "lookups/UpperCaseTyping.h"
#include "platform/ContactTexts.h"
#include "platform/FileNames.h"
#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"
#include "records/FieldCodecs.h"
#include "records/RecordFileLayer.h"
#include "records/RecordFileService.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

// Filter text set on both client tables when hide_inactive is on. ChooseClient tests the same
// Unassigned field to spot an inactive client that the lifted filter let through.
constexpr char kHideInactiveFilter[] = "[Unassigned] < '8'";
constexpr char kAsteriskMessage[] = "The Client Code may not contain an asterisk.";
// Record-file slot the notes file is opened in. CheckDelinquentNotes leaves an already-open slot
// alone and closes the slot again after its own search.
constexpr int kNotesFileNumber = 192;

}  // namespace

TClientLookF::TClientLookF(QWidget* parent) : QFrame(parent) {
  setObjectName("TClientLookF1");
  client_code_ = new QLineEdit(this);
  client_code_->setObjectName("ClientCode");
  // Seven characters. CurrentClientCode pads to the same width, and the textEdited handler treats
  // a full box as a finished code.
  client_code_->setMaxLength(7);
  new UpperCaseTyping(client_code_);
  first_name_ = new QLineEdit(this);
  first_name_->setObjectName("FirstName");
  client_name_ = new QLineEdit(this);
  client_name_->setObjectName("ClientName");
  client_code_->setProperty("tag", kClientCodeBoxTag);
  client_name_->setProperty("tag", kClientNameBoxTag);
  code_label_ = new QLabel("Client\nCode", this);
  name_label_ = new QLabel("Client\nName", this);
  first_name_label_ = new QLabel("First Name", this);
  delinquent_ = new QToolButton(this);
  delinquent_->setObjectName("SBDelinquent");
  delinquent_->setText("D");
  delinquent_->setToolTip("Go to Delinquent Accounts");
  // Stays hidden until CheckDelinquentNotes finds a note for the typed code.
  delinquent_->hide();

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(code_label_);
  layout->addWidget(client_code_, 1);
  layout->addWidget(first_name_label_);
  layout->addWidget(first_name_, 3);
  layout->addWidget(name_label_);
  layout->addWidget(client_name_, 4);
  layout->addWidget(delinquent_);

  reactivation_timer_ = new QTimer(this);
  reactivation_timer_->setObjectName("Timer1");
  reactivation_timer_->setInterval(1000);
  // Runs Reactivate once, one second after ChooseClient starts it. RestoreLiftedFilter stops it if
  // the screen is cleared first.
  reactivation_timer_->setSingleShot(true);
  connect(reactivation_timer_, &QTimer::timeout, this, &TClientLookF::Reactivate);

  // Only these two boxes are watched for key release and focus changes; the first-name box has no
  // lookup.
  for (QLineEdit* box : {client_code_, client_name_})
    box->installEventFilter(this);
  connect(client_code_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Trimmed and padded to seven characters, so a three-character code is stored seven characters
    // long, like the stored codes.
    current_client_code_ = PadText(RecordText(text.trimmed()), 7);
    // Every change re-checks the delinquent marker, whether the user typed it or the program set
    // it.
    CheckDelinquentNotes();
  });
  connect(client_code_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // A whole code moves on by itself, as Tab would.
    if (text.size() == client_code_->maxLength() &&
        client_code_->cursorPosition() == client_code_->maxLength()) {
      // Posting a Tab key press, rather than setting focus, lets the box's normal focus chain run,
      // so its focus-out triggers CodeBoxLeft. Only a cursor at the end counts, so typing into the
      // middle of a full box does not jump.
      QCoreApplication::postEvent(client_code_,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    }
  });
  connect(client_name_, &QLineEdit::textChanged, this, [this] { CheckDelinquentNotes(); });
  connect(client_name_, &QLineEdit::textEdited, this, &TClientLookF::NameEdited);
  connect(first_name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Mirrors NameEdited for the first name. In edit mode each keystroke is written to the client
    // record, and a browsing record is put into edit only when right 7 allows it.
    if (!edit_mode_ || dm_ == nullptr) return;
    Table& clients = dm_->Client1_;
    if (clients.state() == TableState::kBrowse && values_->rights.FileAllows(7)) clients.Edit();
    if (clients.IsEditing()) clients.FieldByName("Client First Name").SetAsString(RecordText(text));
  });
  edit_mode_ = true;  // so that the first LeaveEditMode lays the boxes out
  LeaveEditMode();
}

TClientLookF::~TClientLookF() = default;

void TClientLookF::Attach(TDM* dm, StartupValues* values, RecordFileLayer* layer,
                          RecordFileService* record_files) {
  // None of these pointers is owned. Until this call dm_ is null, which the focus and text
  // handlers test for.
  dm_ = dm;
  values_ = values;
  layer_ = layer;
  record_files_ = record_files;
}

bool TClientLookF::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    // Keys that edit the text in place close the list and keep it closed, so
    // the code or name can be corrected freely.
    LookupDropDown* list = watched == client_code_ ? code_list_ : name_list_;
    if (list != nullptr && EditsInPlace(static_cast<QKeyEvent*>(event)->key())) {
      // Turning automatic off keeps the next keystroke from reopening the list. CodeBoxEntered,
      // LeaveEditMode and OpenTables turn it back on.
      list->SetAutomatic(false);
      list->Close();
    }
    // Key events always pass on to the box unchanged.
    return QFrame::eventFilter(watched, event);
  }
  const bool focus_in = event->type() == QEvent::FocusIn;
  // Before Attach, and for events other than focus changes, the filter only passes the event on.
  if (dm_ == nullptr || (!focus_in && event->type() != QEvent::FocusOut)) {
    return QFrame::eventFilter(watched, event);
  }
  // Focus that goes to a menu, a message box or another window, and comes back
  // from there, is not the user entering or leaving the box.
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  const bool by_user = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                       reason != Qt::MenuBarFocusReason;
  try {
    // If the last open failed and focus came back without the user, as after the error box, the
    // open is not retried, so the error does not repeat.
    if (focus_in && watched == client_code_ && (by_user || !open_failed_)) {
      // This by_user is narrower than the local one: only tab, back-tab, mouse and shortcut focus
      // count. Focus the program sets therefore gets no message.
      CodeBoxEntered(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason);
    }
    // Leaving a box for a menu, popup or another window looks nothing up.
    if (!focus_in && by_user && watched == client_code_) CodeBoxLeft();
    if (!focus_in && by_user && watched == client_name_) NameBoxLeft();
  } catch (const DataError& error) {
    // A record another workstation holds, or a file that went away: the user
    // is told and the screen goes on.
    ShowError(error.what());
  }
  // The event is never consumed; the box still sees its focus change.
  return QFrame::eventFilter(watched, event);
}

MessagePlacement TClientLookF::BesideCode() const {
  const QPoint corner = client_code_->mapToGlobal(QPoint(0, 0));
  // Screen position 20 right and 30 down from the code box's top-left corner. BesideName uses 20
  // to the left of its own box.
  return {corner.x() + 20, corner.y() + 30};
}

MessagePlacement TClientLookF::BesideName() const {
  const QPoint corner = client_name_->mapToGlobal(QPoint(0, 0));
  return {corner.x() - 20, corner.y() + 30};
}

// ---- Modes ------------------------------------------------------------------------

void TClientLookF::EnterEditMode() {
  edit_mode_ = true;
  // The name list is shut and kept shut, because in edit mode the name box holds a last name being
  // typed, not a search.
  if (name_list_ != nullptr) {
    name_list_->Close();
    name_list_->SetAutomatic(false);
  }
  name_label_->setText("Last Name");
  first_name_label_->show();
  first_name_->setMaximumWidth(QWIDGETSIZE_MAX);
  // 40 characters in edit mode. LeaveEditMode sets 32767, QLineEdit's default, which in effect
  // means unlimited for lookups.
  client_name_->setMaxLength(40);
}

void TClientLookF::LeaveEditMode() {
  // Any pending change to the client record is dropped before the boxes are cleared.
  if (dm_ != nullptr && dm_->Client1_.IsEditing()) dm_->Client1_.Cancel();
  edit_mode_ = false;
  chosen_by_code_ = true;
  // The list may still be null here, as in the constructor's call. The name list follows right 6,
  // as in OpenTables.
  if (name_list_ != nullptr) name_list_->SetAutomatic(values_->rights.FileAllows(6));
  if (code_list_ != nullptr) code_list_->SetAutomatic(true);
  client_name_->clear();
  first_name_->clear();
  client_name_->setMaxLength(32767);
  // Without width rather than hidden: Tab from the code box still goes to it,
  // and leaving the code box so looks the client up.
  first_name_->setMaximumWidth(0);
  first_name_label_->hide();
  name_label_->setText("Client\nName");
}

// ---- Tables and the hide-inactive filter ------------------------------------------

bool TClientLookF::OpenTables() {
  try {
    // Client1_ opens on key 1 and Client2_ on key 3. CodeBoxLeft briefly switches Client2_ to key
    // 1 for the duplicate check and then back to 3.
    for (auto [table, key] : {std::pair{&dm_->Client1_, 1}, std::pair{&dm_->Client2_, 3}}) {
      // A table that is already open keeps its key and filter. A change to hide_inactive therefore
      // only reaches a table when it is opened again.
      if (table->IsOpen()) continue;
      table->SetKeyNumber(key);
      if (values_->hide_inactive) table->SetFilterText(kHideInactiveFilter);
      table->Open();
    }
  } catch (const DataError& error) {
    // eventFilter reads this flag to avoid retrying when focus returns from the error message.
    open_failed_ = true;
    ShowError(error.what());
    return false;
  }
  open_failed_ = false;
  // The lists are built only once; later calls only make sure the tables are open.
  if (code_list_ != nullptr) return true;
  code_list_ = new LookupDropDown(
      client_code_, dm_->Client1_,
      {{"Client Code", 10, ""}, {"LastCommaFirst", 45, ""}, {"City", 28, ""}}, "Client Code", this);
  name_list_ =
      new LookupDropDown(client_name_, dm_->Client2_,
                         {{"LastCommaFirst", 55, ""}, {"Client Code", 11, ""}, {"City", 28, ""}},
                         "LastCommaFirst", this);
  // Without the right to choose existing clients the name box offers no list.
  name_list_->SetAutomatic(values_->rights.FileAllows(6) && !edit_mode_);
  PaintLookupList(client_code_);
  PaintLookupList(client_name_);
  // In edit mode, opening the code list refills the name box with the current record's last name,
  // so the two boxes agree.
  connect(code_list_, &LookupDropDown::opened, this, [this] {
    if (edit_mode_ && !dm_->Client1_.IsEmpty()) {
      client_name_->setText(ScreenText(dm_->Client1_.FieldByName("Client Last Name").AsString()));
    }
  });
  return true;
}

void TClientLookF::LiftFilter() {
  Table& clients = dm_->Client1_;
  // Does nothing when hide-inactive is off, the table has no filter, or the filter is already
  // lifted. Repeated lookups therefore save the original text only once.
  if (!values_->hide_inactive || clients.filter_text().empty() || filter_lifted_) return;
  saved_filter_text_ = clients.filter_text();
  clients.SetFilterText("");
  filter_lifted_ = true;
}

void TClientLookF::RestoreFilter() {
  if (!filter_lifted_) return;
  dm_->Client1_.SetFilterText(saved_filter_text_);
  filter_lifted_ = false;
}

void TClientLookF::RestoreLiftedFilter() {
  keep_filter_lifted_ = false;
  // Stopping the timer keeps a pending Reactivate from firing after the screen was cleared.
  reactivation_timer_->stop();
  // RestoreFilter uses dm_, so it is skipped before Attach.
  if (dm_ != nullptr) RestoreFilter();
}

// ---- Entering and leaving the boxes ---------------------------------------------------

void TClientLookF::CodeBoxEntered(bool by_user) {
  if (dm_ == nullptr || !OpenTables()) return;
  // While the client record is being edited, the code is locked: entering the box only hands focus
  // to the first-name box.
  if (dm_->Client1_.state() == TableState::kEdit &&
      !QString(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())
           .contains("BitBtn")) {
    // Focus the program puts back into the box needs no lesson; it only moves on.
    if (by_user) {
      ShowMessage(MessageKind::kInformation,
                  "The client code may not be edited.\r\nUse Code Change instead. Select Clear to "
                  "cancel.\r\n\r\nPlease contact Norvane, Inc. for assistance.",
                  MessageButtons::kOk, BesideCode());
    }
    // Focus moves on whether or not the message was shown.
    first_name_->setFocus();
    return;
  }
  // The selection lets typing replace the previous code.
  client_code_->selectAll();
  // Only while browsing does entering the box switch back to code order and reopen the code list.
  // During an insert both stay as StartNewClient left them.
  if (dm_->Client1_.state() == TableState::kBrowse) {
    chosen_by_code_ = true;
    code_list_->SetAutomatic(true);
  }
}

void TClientLookF::CodeBoxLeft() {
  Table& clients = dm_->Client1_;
  // The code is locked in edit state, so leaving the box looks nothing up. A failed open also
  // stops here, after its message.
  if (clients.state() == TableState::kEdit || !OpenTables()) return;
  const QString code = client_code_->text().trimmed();
  // With an empty code, an insert demands a code and keeps focus in the box. Otherwise the panel
  // returns to lookup and focus goes to the name box.
  if (code.isEmpty()) {
    if (clients.state() == TableState::kInsert) {
      ShowMessage(MessageKind::kWarning, "A Client Code is required.", MessageButtons::kOk,
                  BesideCode());
      client_code_->setFocus();
    } else {
      if (edit_mode_) {
        LeaveEditMode();
      } else {
        client_name_->clear();
      }
      client_name_->setFocus();
    }
    return;
  }
  // During an insert, leaving the box only checks the new code: no asterisk, and not already used
  // by another client.
  if (clients.state() == TableState::kInsert) {
    if (code.contains('*')) {
      ShowError(kAsteriskMessage);
      return;
    }
    Table& by_name = dm_->Client2_;
    // Key 1 is the key Client1_ uses to search by code. It is used for an exact code search and
    // then set back to 3 at once, so the name order the name list relies on is kept.
    by_name.SetKeyNumber(1);
    const bool taken = by_name.FindKey({RecordText(code)});
    by_name.SetKeyNumber(3);
    // A duplicate code only produces the message and keeps focus in the box; the insert itself
    // stays pending.
    if (taken) {
      ShowMessage(MessageKind::kWarning, "Client code " + RecordText(code) + " already exists!",
                  MessageButtons::kOk, BesideCode());
      client_code_->setFocus();
    }
    return;
  }
  // An asterisk is refused for lookups too, and focus returns so the code can be corrected.
  if (code.contains('*')) {
    ShowError(kAsteriskMessage);
    client_code_->setFocus();
    return;
  }
  // ChooseClient returns false when the user declines, lacks the right, or a new client cannot be
  // started; clientChosen is then not emitted.
  if (!ChooseClient(code)) return;
  // Both paths that return true call EnterEditMode, so an existing client and a new one both raise
  // clientChosen.
  if (edit_mode_) emit clientChosen();
}

bool TClientLookF::ChooseClient(const QString& code) {
  Table& clients = dm_->Client1_;
  const std::string typed = RecordText(code);
  // The filter is lifted before the search, so an inactive client with the typed code is found
  // instead of a neighbouring code.
  LiftFilter();
  // FindNearest lands on the following record when the code is absent. That record's code differs,
  // so same_code is false and a new client is started.
  clients.FindNearest({typed});
  const bool same_code =
      !clients.IsEmpty() && clients.FieldByName("Client Code").AsString() == typed;
  // A client found only because the filter was lifted is offered re-activation. Yes keeps the
  // filter lifted and starts the one-second timer, whose Reactivate signals the screen.
  if (values_->hide_inactive && same_code &&
      clients.FieldByName("Unassigned").RawText() > std::string("777777")) {
    const MessageAnswer answer =
        ShowMessage(MessageKind::kInformation,
                    "This client is inactive. Do you wish to activate this client now?",
                    MessageButtons::kYesNo, BesideCode());
    // Declining clears the code, restores the filter and leaves the panel in lookup mode.
    if (answer != MessageAnswer::kYes) {
      client_code_->clear();
      client_code_->setFocus();
      RestoreFilter();
      return false;
    }
    keep_filter_lifted_ = true;
    reactivation_timer_->start();
  } else if (!keep_filter_lifted_) {
    RestoreFilter();
  }
  if (!same_code) return StartNewClient(code);
  if (!values_->rights.FileAllows(6)) {
    ShowInformation(kNoAccessMessage);
    client_code_->setFocus();
    return false;
  }
  EnterEditMode();
  chosen_by_code_ = true;
  client_name_->setText(ScreenText(clients.FieldByName("Client Last Name").AsString()));
  first_name_->setText(ScreenText(clients.FieldByName("Client First Name").AsString()));
  // Client2_ is moved to the same record, so name-order navigation starts from this client.
  MoveToRecordOf(dm_->Client2_, clients);
  return true;
}

bool TClientLookF::StartNewClient(const QString& code) {
  const std::string typed = RecordText(code);
  // Right 8 governs creating clients; without it an unknown code is only reported.
  if (!values_->rights.FileAllows(8)) {
    ShowMessage(MessageKind::kInformation,
                "Code does not exist.\r\rYour security rights do not permit you to create a new "
                "client.",
                MessageButtons::kOk, BesideCode());
    client_code_->setFocus();
    return false;
  }
  // Codes of deleted clients are kept in ClientSave_. A code found there is not reused, and the
  // user is pointed to Undelete.
  if (!OpenDeletedClients()) {
    client_code_->setFocus();
    return false;
  }
  Table& deleted = dm_->ClientSave_;
  deleted.FindNearest({typed});
  if (!deleted.IsEmpty() && deleted.FieldByName("Client Code").AsString() == typed) {
    ShowMessage(MessageKind::kWarning,
                "Client code " + typed +
                    " has previously been used.\r\rIf you wish to UNDELETE "
                    "this client, select Undelete from the Edit\rmenu or click on the Undelete "
                    "button.",
                MessageButtons::kOk, BesideCode());
    client_code_->setFocus();
    return false;
  }
  Table& clients = dm_->Client1_;
  // Insert puts Client1_ into insert state before any field is set. chosen_by_code_ false makes
  // navigation walk in name order.
  clients.Insert();
  chosen_by_code_ = false;
  // The code list is shut and kept shut, so the new code does not search existing ones.
  code_list_->Close();
  code_list_->SetAutomatic(false);
  // Setting the text fires textChanged, which updates current_client_code_ and the delinquent
  // marker.
  client_code_->setText(code);
  clients.FieldByName("Finance Charge").SetAsString(values_->options.ClFinChg);
  clients.FieldByName("Sales Tax").SetAsString(values_->options.ClSalesTax);
  // Defaults come from the system options read at startup; Threshhold starts at zero.
  clients.FieldByName("Threshhold").SetAsFloat(0);
  client_name_->clear();
  clients.FieldByName("Client Code").SetAsString(PadText(typed, 7));
  EnterEditMode();
  return true;
}

void TClientLookF::NameBoxLeft() {
  // While a save runs, focus leaving the name box must neither look up nor edit anything.
  if (saving_) return;
  if (edit_mode_) {
    // In edit mode, leaving the box only writes a user-modified last name back once more; there is
    // no lookup.
    if (client_name_->isModified()) NameEdited(client_name_->text());
    return;
  }
  if (!OpenTables()) return;
  const QString name = client_name_->text().trimmed();
  if (name.isEmpty()) {
    // An empty name sends focus back to the code box.
    client_code_->setFocus();
    return;
  }
  // The row the list points at names the very client when two share a name.
  std::string listed_code;
  // A negative row means the list has no current row; the name alone then decides.
  if (const int row = name_list_->CurrentRow();
      row >= 0 && name_list_->Text(row, "LastCommaFirst") == name) {
    listed_code = RecordText(name_list_->Text(row, "Client Code").trimmed());
  }
  Table& by_name = dm_->Client2_;
  if (!FindByName(RecordText(name), listed_code)) {
    ShowMessage(MessageKind::kInformation, "No such Client.  Please select from the list.",
                MessageButtons::kOk, BesideName());
    client_name_->setFocus();
    return;
  }
  // The right is checked only after the name was found, and focus stays where it is.
  if (!values_->rights.FileAllows(6)) {
    ShowInformation("Sorry.  You do not have access to this function.");
    return;
  }
  const std::string code = by_name.FieldByName("Client Code").AsString();
  EnterEditMode();
  chosen_by_code_ = false;
  code_list_->SetAutomatic(false);
  client_code_->setText(ScreenText(code));
  // Client1_ is placed on the found code, so both tables show the same client.
  dm_->Client1_.FindKey({code});
  client_name_->setText(ScreenText(dm_->Client1_.FieldByName("Client Last Name").AsString()));
  first_name_->setText(ScreenText(dm_->Client1_.FieldByName("Client First Name").AsString()));
  first_name_->setFocus();
  emit clientChosen();
}

void TClientLookF::NameEdited(const QString& text) {
  // In lookup mode the name box holds a search, not a last name, so nothing is written.
  if (!edit_mode_ || dm_ == nullptr) return;
  Table& clients = dm_->Client1_;
  // Without right 7, a browsing record is not put into edit, so the keystroke changes the box but
  // not the record.
  if (clients.state() == TableState::kBrowse && values_->rights.FileAllows(7)) clients.Edit();
  if (clients.IsEditing()) clients.FieldByName("Client Last Name").SetAsString(RecordText(text));
}

void TClientLookF::Reactivate() {
  // Resets the saved text to the hide-inactive filter, so a later RestoreFilter puts the standard
  // filter back.
  saved_filter_text_ = kHideInactiveFilter;
  emit reactivationDue();
}

void TClientLookF::ShowCurrentClient() {
  const Table& clients = dm_->Client1_;
  // For a closed or empty table the boxes keep what they had.
  if (!clients.IsOpen() || clients.IsEmpty()) return;
  client_code_->setText(ScreenText(clients.FieldByName("Client Code").AsString()));
  first_name_->setText(ScreenText(clients.FieldByName("Client First Name").AsString()));
  client_name_->setText(ScreenText(clients.FieldByName("Client Last Name").AsString()));
}

bool TClientLookF::FindByName(const std::string& name, const std::string& preferred_code) {
  Table& by_name = dm_->Client2_;
  // The name order is last name, then first name; the list shows them joined by
  // a comma, and a last name may hold commas of its own. Every client whose last
  // name begins with the text before the first comma is a candidate.
  const size_t comma = name.find(',');
  // "Smith, John" gives the prefix "Smith". "Madonna" has no comma, so both "Madonna" and the
  // blank prefix are tried, the blank one covering a client listed by first name only.
  const std::string last_part(TrimAscii(name.substr(0, comma)));
  std::vector<std::string> prefixes = {last_part};
  // A client with a first name only is listed by it; its last name is blank.
  if (comma == std::string::npos) prefixes.push_back("");
  for (const std::string& prefix : prefixes) {
    const std::string wanted = ToUpperAscii(prefix);
    std::optional<Table::Bookmark> first_match;
    // Lands on the first record at or after the prefix in name order; the loop walks forward from
    // there.
    by_name.FindNearestText(prefix);
    for (bool more = !by_name.IsEmpty(); more; by_name.Next(), more = !by_name.Eof()) {
      const std::string last = ToUpperAscii(by_name.FieldByName("Client Last Name").AsString());
      // Stops at the first last name that no longer begins with the prefix, compared in upper
      // case, or for the blank prefix at the first non-blank last name.
      if (prefix.empty() ? !last.empty() : last.rfind(wanted, 0) != 0) break;
      // Only an exact match of the full listed text counts.
      if (by_name.FieldByName("LastCommaFirst").AsString() != name) continue;
      if (preferred_code.empty() ||
          by_name.FieldByName("Client Code").AsString() == preferred_code) {
        return true;
      }
      // When the preferred code is not among clients of that name, the first of them is
      // remembered, and GotoBookmark returns the table to it after the walk.
      if (!first_match) first_match = by_name.GetBookmark();
    }
    if (first_match) {
      by_name.GotoBookmark(*first_match);
      return true;
    }
  }
  // On false, Client2_ is left wherever the walk ended.
  return false;
}

bool TClientLookF::OpenDeletedClients() {
  Table& deleted = dm_->ClientSave_;
  if (deleted.IsOpen()) return true;
  const std::string path = JoinPath(values_->data_folder, "ClntSave.lf");
  // A missing file is made with CopyEmptyClone from Yclient.clo in the program folder. The user is
  // warned only if that also fails.
  if (!record_files_->Exists(path).ok() &&
      !CloneInPlace(
          record_files_->CopyEmptyClone(JoinPath(values_->program_folder, "Yclient.clo"), path))) {
    ShowWarning(
        "Your ClntSave.Lf file is missing and Casewright was unable\rto create a new "
        "one.\rPlease contact Norvane, Inc. for assistance.");
    return false;
  }
  try {
    deleted.SetKeyNumber(1);
    deleted.Open();
  } catch (const DataError& error) {
    ShowWarning("Your ClntSave.Lf file could not be opened; it may be damaged.\r\r" +
                std::string(error.what()) + "\r\rPlease contact Norvane, Inc. for assistance.");
    return false;
  }
  return true;
}

// ---- Delinquent notes ----------------------------------------------------------------

void TClientLookF::CheckDelinquentNotes() {
  delinquent_->hide();
  // Needs report right 10. The check is skipped when the notes slot is already open, since this
  // method opens and closes that slot itself.
  if (dm_ == nullptr || !values_->rights.ReportAllows(10) || layer_->IsFileOpen(kNotesFileNumber)) {
    return;
  }
  const std::string code(TrimAscii(RecordText(client_code_->text())));
  // A blank code has no notes; the marker stays hidden.
  if (code.empty()) return;
  bool found = false;
  try {
    layer_->OpenRecordFile(kNotesFileNumber, values_->data_folder + "/note.lf");
    // A failed open returns with the marker still hidden.
    if (!layer_->IsFileOpen(kNotesFileNumber)) return;
    // Key 1 orders the notes by client code (characters 5-11), then matter. A
    // note counts when its code, trimmed, is the code: the code and blanks,
    // found by key, or, in a note written by other means, blanks and the code,
    // which sort ahead of every code. Either search steps only over notes that
    // could still count.
    layer_->SetIndex(kNotesFileNumber, 1);
    // Buffer one record long. note_code views the seven characters from offset 4.
    std::string record(layer_->RecordLength(kNotesFileNumber), ' ');
    const auto note_code = [&] { return std::string_view(record).substr(4, 7); };
    const auto search = [&](const std::string& key, const auto& may_count) {
      bool end = false;
      // Places the file on the first note whose key is at or after `key`; `end` reports running
      // off the file.
      bool more = layer_->LocateRecord(kNotesFileNumber, key, record, &end,
                                       RecordFileLayer::kSearchGreaterOrEqual);
      // may_count bounds the walk: once a note's code can no longer match, the search stops
      // instead of reading the rest of the file.
      for (; more && !end && may_count(note_code());
           layer_->ReadNext(kNotesFileNumber, record, &end)) {
        if (TrimAscii(note_code()) == code) return true;
      }
      return false;
    };
    const auto blank_or_control = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    // First search: a code that begins with the typed code followed by a blank, a control
    // character or the field's end. Code "AB1" accepts "AB1    " and stops at "AB12   ", which
    // sorts after it.
    found = search(code,
                   [&](std::string_view stored) {
                     return stored.substr(0, code.size()) == code &&
                            (stored.size() == code.size() || blank_or_control(stored[code.size()]));
                   }) ||
            search("", [&](std::string_view stored) { return blank_or_control(stored.front()); });
  } catch (const SilentAbort&) {
    // Notes that cannot be read show no marker; the client screen goes on.
  }
  try {
    // The slot is closed whether a note was found, none was, or reading failed, so the next check
    // can open it again.
    layer_->CloseRecordFile(kNotesFileNumber);
  } catch (const SilentAbort&) {
    // as above
  }
  delinquent_->setVisible(found);
}

}  // namespace cw
