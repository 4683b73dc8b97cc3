#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "app/StartupValues.h"
#include "client/ClientStateTable.h"
#include "data/Table.h"

class QAction;
class QActionGroup;
class QMenu;
class QTimer;
class QToolButton;
class QPushButton;

namespace cw {

class ClientStatusBar;
class Env;
class RecordFileLayer;
class RecordManagerBinding;
class SettingsStore;
class SuiteIntegration;
class TClientLookF;
class TDM;
class TDM2;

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
  // The command line after the program name: working date, client code, client name.
  std::vector<std::string> arguments;
};

// The client screen, the program's only main window: the speed bar, the client
// panel, the edit panels, the button panel and the status bar, with the menus.
// It follows the client table's states in its status bar and buttons, clears,
// walks through clients, takes the client selections other programs send, starts
// the case screen and account status, and closes in order.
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

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void InstallApplicationHandlers();
  void ApplicationStateChanged(Qt::ApplicationState state);
  // Runs IdleTurn once the events waiting now are handled.
  void ScheduleIdleTurn();
  void IdleTurn();
  void BuildMenus();
  void BuildSpeedBar(QWidget* parent);
  void BuildButtons(QWidget* parent);
  QAction* AddAction(QMenu* menu, const char* name, const QString& caption);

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
  void FocusEntryBox();
  bool AskLeaveUnsaved(const char* question);

  void Navigate(int button);
  void ResetNavigatorImages();
  void SelectClientBy(ClientEntryMode mode);
  void ToggleHideInactive();
  void StartCaseScreen();
  void StartAccountStatus();
  // Starts sibling program `name` with the working date and tells it which
  // client is shown; `failure` when it cannot be started.
  void StartSibling(const char* name, const char* failure, bool give_up_quickly);
  void OpenWebSite();
  void OpenHelp();
  void ShowAbout();

  ClientScreenContext context_;
  TClientLookF* client_panel_ = nullptr;
  ClientStatusBar* status_bar_ = nullptr;
  QWidget* edit_panels_ = nullptr;
  QWidget* panel_buttons_ = nullptr;
  QWidget* case_navigator_ = nullptr;
  std::vector<QToolButton*> navigator_buttons_;
  QPushButton* copy_button_ = nullptr;
  QPushButton* paste_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  QTimer* stay_alive_timer_ = nullptr;

  QAction* save_action_ = nullptr;
  QAction* delete_action_ = nullptr;
  QAction* reallocation_action_ = nullptr;
  QAction* code_action_ = nullptr;
  QAction* name_action_ = nullptr;
  QAction* scan_action_ = nullptr;
  QAction* audit_action_ = nullptr;
  QAction* hide_inactive_action_ = nullptr;
  QAction* resize_menu_action_ = nullptr;
  QAction* show_edits_action_ = nullptr;
  QAction* hide_edits_action_ = nullptr;

  QPointer<QWidget> remembered_focus_;
  int code_panel_activations_ = 0;
  bool reactivation_guard_ = false;
  bool idle_turn_pending_ = false;
  QString state_text_;
  bool edit_panels_shown_ = false;
  bool clearing_ = false;
  bool busy_ = false;
  std::string edit_start_attorney_;
  std::string edit_start_last_name_;
};

}  // namespace cw
