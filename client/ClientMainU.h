#pragma once

#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "app/StartupValues.h"
#include "client/ClientStateTable.h"
#include "client/ClientValues.h"
#include "client/ClipAddress.h"
#include "client/KeyChain.h"
#include "client/ScreenSizes.h"
#include "data/Table.h"
#include "grid/ReplaceLog.h"
#include "lookups/EditPanel.h"
#include "templates/TemplateList.h"

class QAction;
class QActionGroup;
class QMenu;
class QTimer;
class QToolButton;
class QPushButton;
class QKeyEvent;

namespace cw {

class ClientStatusBar;
class EditPanel;
class ResizeMenu;
class TAddressForm;
class TBillingBoxF;
class TClType1F;
class TClType2F;
class TCodeLookF;
class TEmpLookF1;
class TFCSalesTaxF;
class TOfficeCodeF;
class TPasteF;
class Env;
class RecordFileLayer;
class RecordFileService;
class RecordManagerBinding;
class SettingsStore;
class SuiteIntegration;
class TClientLookF;
class TClientGridF;
class TPrntDefF;
class TDM;
class TDM2;
class TemplateLinkFile;

// What the client screen works with; everything outlives the screen.
struct ClientScreenContext {
  StartupValues& values;
  SettingsStore& settings;
  TDM& dm;
  TDM2& dm2;
  RecordManagerBinding& manager;
  RecordFileLayer& layer;
  SuiteIntegration& suite;
  Env& env;
  RecordFileService& record_files;
  // The command line after the program name: working date, client code, client name.
  std::vector<std::string> arguments;
};

// The client screen, the program's only main window: the speed bar, the client
// panel, the edit panels, the button panel and the status bar, with the menus.
// It follows the client table's states in its status bar and buttons, clears,
// deletes and undeletes clients, walks through clients, takes the client selections other programs
// send, starts the case screen and account status, and closes in order.
//
// Thread safety: user-interface thread only.
class TClientF : public QMainWindow, private TableObserver {
  Q_OBJECT

 public:
  // The caption; a second copy finds the running one by it, so it never changes.
  static QString Caption();

  explicit TClientF(ClientScreenContext context, QWidget* parent = nullptr);
  ~TClientF() override;

  // What the screen does when it is first shown: the working date, the system
  // options, the rights, the entry mode, the e-mail folder, the menus, the
  // stay-alive timer, the place on the screen and the first focus. False when a
  // fatal failure asked the program to terminate (its message was shown).
  bool PrepareFirstShow();

  // The edit panels' actions.
  void ShowEdits();
  void HideEdits();
  // Back to waiting for a client, discarding unsaved changes without asking.
  void Clear();
  // A client selection another program sent.
  void SelectFromOtherProgram(const std::string& text);
  // Writes the shown client back to the client file (Save, Save1, Alt+S): checks
  // the entry, copies the panels into the record, posts it with the client's
  // matters when they must follow, appends the audit lines and clears the screen.
  // Does nothing unless Save is enabled.
  void Save();
  // The shown client's name and address onto the workstation's clip file
  // (BitBtnCopy), and the parts the user chooses of the clip into the shown
  // client, which then waits to be saved (BitBtnPaste).
  void CopyAddress();
  void PasteAddress();
  // The "+" button of the coordinating-attorney panel: the shown client's
  // additional coordinating attorneys, edited and stored in their own form.
  void AssignAdditionalAttorneys();

  // The validation request: checks the pending lookup box. True when focus may
  // leave it; otherwise the box keeps (gets back) the focus.
  bool ValidatePendingBox();
  QLineEdit* PendingBox() const { return pending_box_; }

  const QString& StateText() const { return state_text_; }
  bool EditPanelsShown() const { return edit_panels_shown_; }
  TClientLookF* ClientPanel() const { return client_panel_; }
  ClientStatusBar* StatusBar() const { return status_bar_; }
  // Set while a modal window of this screen is open.
  void SetBusy(bool busy) { busy_ = busy; }
  // The stay-alive timer; inactive when the interval is off.
  QTimer* StayAliveTimer() const { return stay_alive_timer_; }
  // Set when the program becomes active again after a code panel was activated;
  // cleared at the next idle turn. Commands that must not run on the click that
  // brought the program back look at it.
  bool ReactivationGuard() const { return reactivation_guard_; }
  // How many code panels have been activated so far.
  int CodePanelActivations() const { return code_panel_activations_; }

  // The edit panels; the client type 2, tax and billing panels are null until
  // the edit panels are first shown.
  TAddressForm* AddressPanel() const { return address_; }
  TEmpLookF1* AttorneyPanel() const { return attorney_; }
  TOfficeCodeF* OfficePanel() const { return office_; }
  TClType1F* ClientType1Panel() const { return client_type_1_; }
  TClType2F* ClientType2Panel() const { return client_type_2_; }
  TFCSalesTaxF* TaxPanel() const { return tax_; }
  TBillingBoxF* BillingPanel() const { return billing_; }
  // The client's values as they were when it was last shown.
  const TClientValues& Snapshot() const { return snapshot_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InstallApplicationHandlers();
  void ApplicationStateChanged(Qt::ApplicationState state);
  // Runs IdleTurn once the events waiting now are handled.
  void ScheduleIdleTurn();
  void IdleTurn();
  void BuildMenus();
  void BuildSpeedBar(QWidget* parent);
  void BuildButtons(QWidget* parent);
  // What the embedded panels work with: the data, the suite bus, whether the
  // edit panels are shown.
  PanelContext MakePanelContext();
  void BuildPanels(QWidget* parent);
  // The client type 2, tax and billing panels, made when the edit panels first show.
  void BuildLatePanels();
  // Places the panels at their fractions of the client height.
  void LayOutPanels();
  void SetTabChain();
  std::vector<EditPanel*> EditPanels() const;
  void WatchPanelBoxes(QWidget* panel);
  // Activates the next lookup panel's tables; false when none is left to do now.
  bool ActivateNextPanel();
  // The billing and inactive check boxes from the status digit, or all off.
  void LoadStatusBoxes(bool all_off);
  void TakeSnapshot();
  // A client was shown: boxes, check marks and snapshot follow it.
  void ClientShown();
  void ReactivateShownClient();
  bool OpenCodeTables();
  std::string AddressClipPath() const;
  // Takes the clip file's address when it holds one; Paste is offered from then on.
  void ReadAddressClip();

  // What the screen does with the program's keys and clicks before the control
  // gets them; true when the event is consumed.
  bool FilterEvent(QWidget* widget, QEvent* event);
  bool FilterKeyPress(QWidget* focus, QKeyEvent* key);
  bool FilterAltKey(QKeyEvent* key);
  void RunAltCommand(AltCommand command);
  // False when a click on `widget` would leave a pending lookup box the user
  // must correct first.
  bool ClickMayLeavePendingBox(QWidget* widget);
  QLineEdit* BoxWithTag(int tag) const;
  ScreenWalkState WalkState() const;
  ScreenPlace PlaceOf(const QWidget* widget) const;
  // Null for a place whose panel does not exist yet.
  QWidget* WidgetOf(ScreenPlace place) const;
  QAction* AddAction(QMenu* menu, const char* name, const QString& caption);

  // Save's steps; false when one refused and save ended.
  bool CheckEntryForSave();
  bool ValidateCodesForSave();
  void CopyPanelsIntoRecord();
  bool PostClient(bool matters_follow);
  void AppendAuditLines(bool created, const TClientValues& before);
  void StoreAuditTrailChoice();

  // Delete, Undelete and Permanently delete (ClientDelete.cpp).
  void DeleteClient();
  // Moves the current client into the deleted-clients file; false after the
  // failure was shown, the client then still in the client file.
  bool MoveToDeletedClients(const std::string& code);
  void UndeleteClients();
  // Moves the clients of the undelete list lines back, one transaction each,
  // stopping at the first failure.
  void UndeleteLines(const std::vector<std::string>& lines);
  void PermanentlyDeleteClient();

  // TableObserver
  void StateChanged(Table& table) override;
  void RecordChanged(Table& table) override;
  void Raise(ClientScreenEvent event);
  void Apply(const ClientScreenEffect& effect);

  bool SetUpWorkingDate();
  void ReadSystemOptions();
  void SetUpEmailFolder();
  void SetUpStayAliveTimer();
  void PlaceWindow();
  // The default screen size: the client height at this resolution, the width in
  // proportion, the menu bar above.
  QSize DefaultSize() const;
  void FocusEntryBox();
  bool AskLeaveUnsaved(const char* question);

  void Navigate(int button);
  void ResetNavigatorImages();
  void GreyNavigatorButton(int tag);

  // Search/Replace (ClientSearchReplace.cpp): the grid view opened over the
  // screen, and what it hands back.
  void OpenGridView();
  void PlaceGrid(TClientGridF& grid);
  // The chosen client, or the scan of the selected ones, into the code box.
  void TakeGridResult(TClientGridF& grid);
  void ShowShownClientAgain();
  void EndScan();

  // The client audit list printed where the printing choices say (ClientAuditPrint.cpp).
  void SetUpPrintingChoices();
  void PrintAuditTrailAtExit();
  // Dummy-receptor reallocation for the client on display (ClientReallocation.cpp).
  void ReallocateDummyReceptors();
  bool ScanMode() const { return scan_action_->isChecked(); }
  void NavigateScan(int button);
  void SelectClientBy(ClientEntryMode mode);
  void ToggleHideInactive();
  void StartCaseScreen();
  void StartAccountStatus();
  // Starts sibling program `name` with the working date and tells it which
  // client is shown; `failure` when it cannot be started.
  void StartSibling(const char* name, const char* failure, bool give_up_quickly);
  void OpenWebSite();
  void OpenHelp();

  // The case manager (ClientCaseManager.cpp). At start-up: the default template
  // from the links file (or the older Host value, taken over), and the menu items.
  void SetUpTemplates();
  void EnableCaseManager();
  // Starts the case manager, or tells a running one about the shown client;
  // `automatic` for the one run at start-up. Links "Client e-mail" instead while
  // this workstation has no link.
  void RunCaseManager(bool automatic);
  void ChooseDefaultTemplate();
  std::string CaseManagerFolder() const;
  std::string TemplateListPath() const;
  TemplateLinkFile TemplateLinks() const;
  // False when the list could not be read (the user was told).
  bool LoadTemplates();
  // The template numbered `number` of the loaded list names the menu item; a
  // number not in the list changes nothing.
  void ApplyTemplate(int number);
  void LinkClientEmail();
  // False when the links file could not be written (the user was told).
  bool StoreTemplateLink(const std::string& number);
  bool CreateTemplateLinks(const std::string& number);
  void ClearLegacyTemplate();
  void ShowAbout();

  ClientScreenContext context_;
  TClientLookF* client_panel_ = nullptr;
  ClientStatusBar* status_bar_ = nullptr;
  QWidget* panel_buttons_ = nullptr;
  QWidget* case_navigator_ = nullptr;
  std::vector<QToolButton*> navigator_buttons_;
  QPushButton* copy_button_ = nullptr;
  QPushButton* paste_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  TPasteF* paste_form_ = nullptr;
  TClipAddress clip_;
  // The clip file failure last shown, so that each is shown once.
  std::string reported_clip_failure_;
  QTimer* stay_alive_timer_ = nullptr;

  QAction* save_action_ = nullptr;
  QAction* delete_action_ = nullptr;
  QAction* reallocation_action_ = nullptr;
  QAction* code_action_ = nullptr;
  QAction* name_action_ = nullptr;
  QAction* scan_action_ = nullptr;
  QAction* audit_action_ = nullptr;
  QAction* hide_inactive_action_ = nullptr;
  ResizeMenu* resize_menu_ = nullptr;
  // What the stored screen size makes of the window, its text and its panels.
  ScreenScaling scaling_;
  QAction* case_manager_action_ = nullptr;
  QAction* default_template_action_ = nullptr;
  TemplateList template_list_;
  int current_template_ = -1;
  // This workstation has no line in the links file.
  bool link_missing_ = false;
  bool template_list_failed_ = false;
  QAction* show_edits_action_ = nullptr;
  QAction* hide_edits_action_ = nullptr;

  TAddressForm* address_ = nullptr;
  TEmpLookF1* attorney_ = nullptr;
  TOfficeCodeF* office_ = nullptr;
  TClType1F* client_type_1_ = nullptr;
  TClType2F* client_type_2_ = nullptr;
  TFCSalesTaxF* tax_ = nullptr;
  TBillingBoxF* billing_ = nullptr;
  QWidget* central_ = nullptr;
  QWidget* speed_bar_ = nullptr;
  QPointer<QLineEdit> pending_box_;
  TClientValues snapshot_;
  TableState last_client_state_ = TableState::kClosed;
  bool saving_ = false;
  // The key of an Alt command whose press was taken; its release runs the command.
  int pending_alt_key_ = 0;

  QPointer<QWidget> remembered_focus_;
  int code_panel_activations_ = 0;
  bool reactivation_guard_ = false;
  bool idle_turn_pending_ = false;
  QString state_text_;
  bool edit_panels_shown_ = false;
  bool clearing_ = false;
  bool busy_ = false;
  // The grid view's replaces of this run, and the client it last chose.
  ReplaceLog replace_log_;
  std::string remembered_grid_code_;
  // The client codes handed over by the grid view for a scan, and the one shown.
  std::vector<std::string> scan_list_;
  int scan_position_ = 0;
  // Made once at start-up and used for every printout.
  TPrntDefF* printing_choices_ = nullptr;
  std::string edit_start_attorney_;
  std::string edit_start_last_name_;
};

}  // namespace cw
