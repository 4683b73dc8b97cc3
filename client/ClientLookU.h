#pragma once

#include <QFrame>
#include <QString>
#include <string>

#include "platform/MessageBox.h"

class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace cw {

class LookupDropDown;
class RecordFileService;
class RecordFileLayer;
class TDM;
struct StartupValues;

// The client panel at the top of the client screen: the client code box, the
// first-name box and the client name box. In lookup mode the code and name boxes
// choose a client (typing a code that does not exist starts a new one); in edit
// mode the name box holds the client's last name and the first-name box is
// visible. Leaving a box looks the client up; the panel tells the screen when a
// client was chosen, so that it shows the edit panels.
//
// Requires: Attach before the boxes are used; what it attaches outlives the panel.
// Thread safety: user-interface thread only.
class TClientLookF : public QFrame {
  Q_OBJECT

 public:
  explicit TClientLookF(QWidget* parent = nullptr);
  ~TClientLookF() override;

  // The data and values the lookups work on.
  void Attach(TDM* dm, StartupValues* values, RecordFileLayer* layer,
              RecordFileService* record_files);

  QLineEdit* ClientCode() const { return client_code_; }
  QLineEdit* FirstName() const { return first_name_; }
  QLineEdit* ClientName() const { return client_name_; }
  // The delinquent-accounts marker beside the name box.
  QToolButton* Delinquent() const { return delinquent_; }
  // The drop-down lists of the code and name boxes; null until the client
  // tables are first opened.
  LookupDropDown* CodeList() const { return code_list_; }
  LookupDropDown* NameList() const { return name_list_; }

  bool InEditMode() const { return edit_mode_; }
  // Whether the shown client was chosen through the code box (the navigator then
  // walks in code order) rather than by name or as a new client (name order).
  bool ChosenByCode() const { return chosen_by_code_; }
  // Whether the code box offers its list: in lookup mode, and for a client chosen
  // by its code; not for a new client or one chosen by name. The name box offers
  // its list in lookup mode only.
  bool CodeListOffered() const { return !edit_mode_ || chosen_by_code_; }
  bool NameListOffered() const { return !edit_mode_; }
  // The code of the shown client, padded to 7, for the attorney shares.
  const std::string& CurrentClientCode() const { return current_client_code_; }
  // Shows the code, first name and last name of the client table's current record.
  void ShowCurrentClient();
  // While a save runs, leaving the name box looks nothing up.
  void SetSaving(bool saving) { saving_ = saving; }
  // Shows "First Name" and "Last Name", limits the name box to 40 characters and
  // gives the first-name box its width.
  void EnterEditMode();
  // Back to choosing a client: pending changes cancelled, the name box emptied
  // and unlimited, the first-name box without width, the lookup labels shown.
  void LeaveEditMode();
  // Puts back the hide-inactive filter lifted to re-activate a client (Clear).
  void RestoreLiftedFilter();

  // What entering and leaving the boxes do; the boxes call them on focus
  // changes, tests call them directly.
  // `by_user`: the user tabbed or clicked into the box, rather than the program
  // putting focus back there.
  void CodeBoxEntered(bool by_user = true);
  void CodeBoxLeft();
  void NameBoxLeft();
  // Opens the client tables and the drop-down lists unless they are open;
  // false, after saying why, when the client file cannot be opened.
  bool OpenTables();
  // Shows the delinquent marker when the notes file has a note for the code.
  void CheckDelinquentNotes();

 signals:
  // A box was left with the panel in edit mode: a client was chosen or a new
  // one started.
  void clientChosen();
  // The user chose to activate an inactive client: the screen clears its
  // inactive mark and tells the user to save.
  void reactivationDue();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Finds the client whose LastCommaFirst is `name` in the name-ordered table;
  // `preferred_code`, when given, picks among clients of the same name.
  bool FindByName(const std::string& name, const std::string& preferred_code);
  bool OpenDeletedClients();
  void LiftFilter();
  void RestoreFilter();
  bool ChooseClient(const QString& code);
  bool StartNewClient(const QString& code);
  void NameEdited(const QString& text);
  void Reactivate();
  // Where the boxes about the code box and the name box appear.
  MessagePlacement BesideCode() const;
  MessagePlacement BesideName() const;

  QLineEdit* client_code_;
  QLineEdit* first_name_;
  QLineEdit* client_name_;
  QLabel* code_label_;
  QLabel* name_label_;
  QLabel* first_name_label_;
  QToolButton* delinquent_;
  QTimer* reactivation_timer_;
  LookupDropDown* code_list_ = nullptr;
  LookupDropDown* name_list_ = nullptr;
  bool edit_mode_ = false;
  bool chosen_by_code_ = true;
  // The client file could not be opened: coming back from the message about it
  // is no reason to try again.
  bool open_failed_ = false;
  bool saving_ = false;
  std::string current_client_code_;
  bool filter_lifted_ = false;
  bool keep_filter_lifted_ = false;
  std::string saved_filter_text_;

  TDM* dm_ = nullptr;
  StartupValues* values_ = nullptr;
  RecordFileLayer* layer_ = nullptr;
  RecordFileService* record_files_ = nullptr;
};

}  // namespace cw
