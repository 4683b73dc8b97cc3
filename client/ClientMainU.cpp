/*
 * Runs the client screen's main window. The constructor builds the speed bar, panels, button row,
 * menus and status bar, and wires the client panel's signals and the suite integration. It also
 * observes Client1_, so each state change passes through StateChanged, Raise and Apply into
 * button, menu and status updates. PrepareFirstShow must run before use: it reads the working
 * date, system options, rights and stored settings, sizes the window and schedules idle turns. The
 * menus and buttons lead to saving, clearing, moving through clients in code or name order, and
 * starting sibling programs. Closing asks before unsaved changes are lost.
 */
#include "client/ClientMainU.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <ctime>

#include "app/SettingsStore.h"
#include "app/StartupRules.h"
#include "app/SuiteRules.h"
#include "app/qt/SuiteIntegration.h"
#include "client/ClientLookU.h"
#include "client/ClientStatusBar.h"
#include "client/DelinquentTracking.h"
#include "client/PasteU.h"
#include "client/ResizeMenu.h"
#include "data/CWWDatModU.h"
#include "lookups/CCAU.h"
#include "lookups/CodeValidation.h"
#include "platform/ContactTexts.h"
#include "platform/DateText.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"
#include "platform/TextUtil.h"
#include "platform/WorkstationFormats.h"
#include "platform/bus/ProgramLauncher.h"
#include "platform/bus/SiblingLookup.h"
#include "platform/qt/RecordText.h"
#include "records/FileDates.h"
#include "records/StayAliveFile.h"
#include "records/WorkstationNames.h"

namespace cw {
namespace {

// Opening line of each unsaved-changes warning; AskLeaveUnsaved appends the question.
constexpr char kUnsavedHead[] = "Changes to the current record have NOT been saved!\r\r";
// Left and right margin of the button row.
constexpr int kButtonMargin = 8;
// Address OpenWebSite opens, through the registered browser or the desktop default.
constexpr char kWebSite[] = "https://www.norvane.example/casewright";

// The program's ordinary font grown by `factor`.
QFont ScaledFont(double factor) {
  QFont font = QApplication::font();
  // Fonts sized in points scale their point size. Pixel-sized fonts report no point size and scale
  // their pixel size, rounded, so 12 px at 1.25 becomes 15 px.
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * factor);
  } else {
    font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * factor)));
  }
  return font;
}

}  // namespace

QString TClientF::Caption() {
  // The caption begins with 40 blanks; PrepareFirstShow sets it again.
  return QString(40, ' ') + "Casewright Client Entry and Maintenance";
}

TClientF::TClientF(ClientScreenContext context, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)) {
  setObjectName("ClientF");
  setWindowTitle(Caption());

  // The panels sit at fixed fractions of the client height, as the screen sizes
  // scale them; LayOutPanels places them.
  central_ = new QWidget(this);
  central_->setObjectName("ClientArea");
  BuildSpeedBar(central_);
  BuildPanels(central_);
  BuildButtons(central_);
  setCentralWidget(central_);

  status_bar_ = new ClientStatusBar(this);
  statusBar()->addWidget(status_bar_, 1);
  statusBar()->setSizeGripEnabled(false);
  // The callback looks the workstation name up each time the status bar asks for it.
  status_bar_->SetWorkstationHint([this] {
    return ScreenText(WorkstationNameHint(LookUpWorkstationName(
        context_.layer, context_.values.program_folder, context_.values.workstation_id)));
  });
  BuildMenus();
  SetTabChain();

  stay_alive_timer_ = new QTimer(this);
  stay_alive_timer_->setObjectName("TimerStayAlive");
  // Each tick re-creates the stay-alive file. SetUpStayAliveTimer sets the interval, or leaves the
  // timer stopped.
  connect(stay_alive_timer_, &QTimer::timeout, this, [this] {
    RecreateStayAliveFile(context_.layer, context_.record_files, context_.values.data_folder,
                          context_.values.workstation_id);
  });

  // A client selected in another program is brought up here through SelectFromOtherProgram.
  connect(&context_.suite, &SuiteIntegration::clientSelected, this,
          &TClientF::SelectFromOtherProgram);
  connect(&context_.suite, &SuiteIntegration::activationRequested, this, [this] {
    // A minimised window is restored; otherwise it is raised and activated.
    if (isMinimized()) {
      showNormal();
    } else {
      raise();
      activateWindow();
    }
  });
  // StateChanged and RecordChanged run on Client1_'s changes. The destructor removes the observer
  // again.
  context_.dm.Client1_.AddObserver(this);
  client_panel_->Attach(&context_.dm, &context_.values, &context_.layer, &context_.record_files);
  // A chosen client refreshes panels that are already shown, or shows them through
  // show_edits_action_ the first time.
  connect(client_panel_, &TClientLookF::clientChosen, this, [this] {
    if (edit_panels_shown_) {
      ClientShown();
    } else {
      show_edits_action_->trigger();
    }
  });
  connect(client_panel_, &TClientLookF::reactivationDue, this, &TClientF::ReactivateShownClient);
  // Opens delinquent tracking for the code and name currently in the boxes. Programs it starts go
  // through the suite launcher with no start position.
  connect(client_panel_->Delinquent(), &QToolButton::clicked, this, [this] {
    OpenDelinquentTracking(
        context_.layer, context_.env, context_.record_files, context_.values,
        RecordText(client_panel_->ClientCode()->text()),
        RecordText(client_panel_->ClientName()->text()),
        [this](const std::string& program, const std::vector<std::string>& arguments) {
          return context_.suite.Launch(program, arguments, std::nullopt);
        });
  });
  InstallApplicationHandlers();
}

TClientF::~TClientF() {
  // Both are removed in the destructor, so neither the application filter nor the table calls into
  // a window being destroyed.
  qApp->removeEventFilter(this);
  context_.dm.Client1_.RemoveObserver(this);
}

// ---- Application-wide handlers ---------------------------------------------------

void TClientF::InstallApplicationHandlers() {
  // Entering an edit box selects its text, so typing replaces it.
  connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
    if (auto* edit = qobject_cast<QLineEdit*>(now)) {
      // Deferred with a zero timer, so it runs after the focus change has been handled. The edit
      // as context object drops the call if the box is destroyed first.
      QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          &TClientF::ApplicationStateChanged);
  // Keys and clicks are looked at before they reach a box: a pending lookup box
  // is checked before focus may leave it.
  qApp->installEventFilter(this);
}

void TClientF::ApplicationStateChanged(Qt::ApplicationState state) {
  // Leaving the active state remembers the focused widget, so it can be given focus again.
  if (state != Qt::ApplicationActive) {
    remembered_focus_ = QApplication::focusWidget();
    return;
  }
  // Coming back while lookup panels remain to be activated raises reactivation_guard_, which lasts
  // until the next idle turn.
  if (code_panel_activations_ > 0) reactivation_guard_ = true;
  // If no usable widget was remembered, the code box gets focus.
  if (remembered_focus_ && remembered_focus_->isVisible() && remembered_focus_->isEnabled()) {
    remembered_focus_->setFocus();
  } else {
    client_panel_->ClientCode()->setFocus();
  }
  // An idle turn is scheduled either way, to carry on activating panels.
  ScheduleIdleTurn();
}

void TClientF::ScheduleIdleTurn() {
  // At most one idle turn is queued, however often this is called.
  if (idle_turn_pending_) return;
  idle_turn_pending_ = true;
  QTimer::singleShot(0, this, &TClientF::IdleTurn);
}

void TClientF::IdleTurn() {
  idle_turn_pending_ = false;
  // The guard raised on reactivation lasts only until this turn.
  reactivation_guard_ = false;
  // One lookup panel's tables per idle turn, so the screen answers from the start.
  if (ActivateNextPanel()) ScheduleIdleTurn();
}

// ---- Building -----------------------------------------------------------------

QAction* TClientF::AddAction(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

void TClientF::BuildSpeedBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName("PanelSpeedBar");
  speed_bar_ = bar;
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  copy_button_ = new QPushButton("&Copy", bar);
  // Each of the screen's buttons has "BitBtn" in its object name; CodeBoxEntered tests the focus
  // widget's name for that text.
  copy_button_->setObjectName("BitBtnCopy");
  paste_button_ = new QPushButton("&Paste", bar);
  paste_button_->setObjectName("BitBtnPaste");
  layout->addWidget(copy_button_);
  layout->addWidget(paste_button_);

  case_navigator_ = new QWidget(bar);
  case_navigator_->setObjectName("CaseNavigator");
  auto* navigator_layout = new QHBoxLayout(case_navigator_);
  navigator_layout->setContentsMargins(0, 0, 0, 0);
  const char* names[] = {"First", "Prior", "Next", "Last"};
  // Tags 0 to 3 are First, Prior, Next and Last; Navigate and GreyNavigatorButton use the same
  // numbering.
  for (int tag = 0; tag < 4; ++tag) {
    auto* button = new QToolButton(case_navigator_);
    button->setObjectName(names[tag]);
    button->setToolTip(names[tag]);
    navigator_layout->addWidget(button);
    navigator_buttons_.push_back(button);
    connect(button, &QToolButton::clicked, this, [this, tag] { Navigate(tag); });
  }
  ResetNavigatorImages();
  layout->addWidget(case_navigator_);
  layout->addStretch(1);

  struct Button {
    const char* name;
    const char* caption;
    void (TClientF::*slot)();
  } buttons[] = {
      {"UndeleteBitBtn", "&Undelete", &TClientF::UndeleteClients},
      {"GridViewBitBtn", "Se&arch/Replace", &TClientF::OpenGridView},
      {"CaseScreenBitBtn", "&Case Screen", &TClientF::StartCaseScreen},
      {"AccountStatusBitBtn", "Account Status", &TClientF::StartAccountStatus},
  };
  // Each entry's member-function pointer is connected directly to its button's click.
  for (const Button& b : buttons) {
    auto* button = new QPushButton(b.caption, bar);
    button->setObjectName(b.name);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, b.slot);
  }
  connect(copy_button_, &QPushButton::clicked, this, &TClientF::CopyAddress);
  connect(paste_button_, &QPushButton::clicked, this, &TClientF::PasteAddress);
  // Paste waits for an address on the clip.
  paste_button_->setEnabled(false);
  paste_form_ = new TPasteF(this);
  copy_button_->hide();
  paste_button_->hide();
  // The navigator starts hidden; Apply sets its visibility from each screen effect.
  case_navigator_->hide();
}

void TClientF::BuildButtons(QWidget* parent) {
  panel_buttons_ = new QWidget(parent);
  panel_buttons_->setObjectName("PanelButtons");
  auto* layout = new QHBoxLayout(panel_buttons_);
  layout->setContentsMargins(kButtonMargin, 2, kButtonMargin, 2);
  delete_button_ = new QPushButton("De&lete", panel_buttons_);
  delete_button_->setObjectName("DeleteBitBtn");
  save_button_ = new QPushButton("&Save", panel_buttons_);
  save_button_->setObjectName("SaveBitBtn");
  auto* clear = new QPushButton("Clea&r", panel_buttons_);
  clear->setObjectName("ClearBitBtn");
  auto* help = new QPushButton("&Help", panel_buttons_);
  help->setObjectName("HelpBitBtn");
  auto* exit = new QPushButton("E&xit", panel_buttons_);
  exit->setObjectName("ExitBitBtn");
  for (QPushButton* button : {delete_button_, save_button_, clear, help, exit}) {
    layout->addWidget(button);
  }
  connect(save_button_, &QPushButton::clicked, this, &TClientF::Save);
  connect(delete_button_, &QPushButton::clicked, this, &TClientF::DeleteClient);
  connect(clear, &QPushButton::clicked, this, &TClientF::Clear);
  connect(help, &QPushButton::clicked, this, &TClientF::OpenHelp);
  // Exit closes the window, so closeEvent asks about unsaved changes first.
  connect(exit, &QPushButton::clicked, this, &TClientF::close);
  // Save and Delete start disabled; Apply enables them from the screen effects.
  save_button_->setEnabled(false);
  delete_button_->setEnabled(false);
  panel_buttons_->hide();
}

void TClientF::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("File1");
  save_action_ = AddAction(file, "Save1", "&Save changes to this client record");
  // Enabled together with the Save button by Apply.
  save_action_->setEnabled(false);
  connect(save_action_, &QAction::triggered, this, &TClientF::Save);
  connect(AddAction(file, "GridView1", "&Grid View (Search/Replace)"), &QAction::triggered, this,
          &TClientF::OpenGridView);
  connect(AddAction(file, "GotoAccountStatus1", "Go to &Account Status"), &QAction::triggered, this,
          &TClientF::StartAccountStatus);
  connect(AddAction(file, "GototheCasescreen1", "Go to the &Case screen"), &QAction::triggered,
          this, &TClientF::StartCaseScreen);
  file->addSeparator();
  connect(AddAction(file, "Exit1", "E&xit"), &QAction::triggered, this, &TClientF::close);

  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->setObjectName("Edit1");
  connect(AddAction(edit, "Clearthescreen1", "&Clear the screen"), &QAction::triggered, this,
          &TClientF::Clear);
  delete_action_ = AddAction(edit, "Deletethisclient1", "&Delete this client");
  delete_action_->setEnabled(false);
  connect(delete_action_, &QAction::triggered, this, &TClientF::DeleteClient);
  connect(AddAction(edit, "Undeleteaclient1", "&Undelete a client"), &QAction::triggered, this,
          &TClientF::UndeleteClients);
  connect(AddAction(edit, "PermDelete1", "&Permanently delete a previously deleted client"),
          &QAction::triggered, this, &TClientF::PermanentlyDeleteClient);
  reallocation_action_ =
      AddAction(edit, "DummyReceptorReallocation1", "Du&mmy-receptor Reallocation");
  // Enabled only by Apply, from the screen effect.
  reallocation_action_->setEnabled(false);
  connect(reallocation_action_, &QAction::triggered, this, &TClientF::ReallocateDummyReceptors);

  QMenu* options = menuBar()->addMenu("&Options");
  options->setObjectName("Options1");
  QMenu* select_by = options->addMenu("Select &Client By...");
  select_by->menuAction()->setObjectName("SelectClientBy1");
  code_action_ = AddAction(select_by, "Code1", "Code");
  name_action_ = AddAction(select_by, "Name1", "Name");
  // SelectClientBy keeps exactly one of the two checked.
  for (QAction* action : {code_action_, name_action_})
    action->setCheckable(true);
  connect(code_action_, &QAction::triggered, this,
          [this] { SelectClientBy(ClientEntryMode::kCode); });
  connect(name_action_, &QAction::triggered, this,
          [this] { SelectClientBy(ClientEntryMode::kName); });
  scan_action_ = AddAction(options, "Scan1", "&Scan Grid Results");
  scan_action_->setCheckable(true);
  scan_action_->setEnabled(false);
  // Starts disabled; triggering it ends the scan.
  connect(scan_action_, &QAction::triggered, this, &TClientF::EndScan);
  default_template_action_ =
      AddAction(options, "DefaultCaseManagerTemplate1", "Default Case &Manager Template");
  default_template_action_->setEnabled(false);
  connect(default_template_action_, &QAction::triggered, this, &TClientF::ChooseDefaultTemplate);
  resize_menu_ = new ResizeMenu(options, context_.settings);
  audit_action_ = AddAction(options, "Printaudittrail1", "&Print audit trail");
  audit_action_->setCheckable(true);
  // The audit and hide-inactive actions stay disabled until PrepareFirstShow has read their stored
  // settings.
  audit_action_->setEnabled(false);
  connect(audit_action_, &QAction::triggered, this, &TClientF::StoreAuditTrailChoice);
  hide_inactive_action_ = AddAction(options, "Hideinactiveclients1", "&Hide inactive clients");
  hide_inactive_action_->setCheckable(true);
  hide_inactive_action_->setEnabled(false);
  connect(hide_inactive_action_, &QAction::triggered, this, &TClientF::ToggleHideInactive);
  options->addSeparator();
  connect(AddAction(options, "Website1", "Casewright on the &Web"), &QAction::triggered, this,
          &TClientF::OpenWebSite);

  case_manager_action_ = menuBar()->addAction("Case &Manager");
  case_manager_action_->setObjectName("CaseManager1");
  case_manager_action_->setEnabled(false);
  connect(case_manager_action_, &QAction::triggered, this, [this] { RunCaseManager(false); });

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("Help1");
  connect(AddAction(help, "CasewrightHelp1", "Casewright Help"), &QAction::triggered, this,
          &TClientF::OpenHelp);
  connect(AddAction(help, "About1", "About"), &QAction::triggered, this, &TClientF::ShowAbout);

  // The edit panels are shown and hidden through these two actions, so that the
  // application's action handling sees them as the rest of the program's.
  show_edits_action_ = new QAction("ShowEdits", this);
  show_edits_action_->setObjectName("ShowEdits");
  connect(show_edits_action_, &QAction::triggered, this, &TClientF::ShowEdits);
  hide_edits_action_ = new QAction("HideEdits", this);
  hide_edits_action_->setObjectName("HideEdits");
  connect(hide_edits_action_, &QAction::triggered, this, &TClientF::HideEdits);
}

// ---- State ----------------------------------------------------------------------

void TClientF::StateChanged(Table& table) {
  // The previous state is kept, so the event EventOfState names depends on the transition, not
  // only on the new state.
  const TableState previous = last_client_state_;
  last_client_state_ = table.state();
  Raise(EventOfState(previous, table.state()));
}

void TClientF::Raise(ClientScreenEvent event) {
  // The effect depends on the event, the current state, whether the edit panels are shown, and
  // right 7.
  Apply(ClientScreenEffectOf(event, context_.dm.Client1_.state(), edit_panels_shown_,
                             context_.values.rights.FileAllows(7)));
}

void TClientF::RecordChanged(Table& table) {
  // Another client became current while the panels show one: everything follows it.
  if (edit_panels_shown_ && table.state() == TableState::kBrowse && !saving_) ClientShown();
}

void TClientF::Apply(const ClientScreenEffect& effect) {
  // Every part of the effect is optional; an empty part leaves its control as it is.
  if (effect.state_text) {
    state_text_ = QString::fromStdString(*effect.state_text);
    status_bar_->SetPanelText(0, state_text_);
  }
  if (effect.save_enabled) {
    save_button_->setEnabled(*effect.save_enabled);
    save_action_->setEnabled(*effect.save_enabled);
  }
  if (effect.delete_enabled) {
    delete_button_->setEnabled(*effect.delete_enabled);
    delete_action_->setEnabled(*effect.delete_enabled);
  }
  if (effect.reallocation_enabled) reallocation_action_->setEnabled(*effect.reallocation_enabled);
  if (effect.navigator_visible) case_navigator_->setVisible(*effect.navigator_visible);
  if (effect.edit_panels_shown) edit_panels_shown_ = *effect.edit_panels_shown;
  // clearing_ tells LoadStatusBoxes whether a Clear is under way.
  if (effect.reload_check_boxes) LoadStatusBoxes(clearing_);
  if (effect.keep_edit_values) {
    // The attorney and last name are kept as the values the edit started from.
    edit_start_attorney_ = context_.dm.Client1_.FieldByName("CCA").AsString();
    edit_start_last_name_ = context_.dm.Client1_.FieldByName("Client Last Name").AsString();
  }
  status_bar_->update();
}

void TClientF::Clear() {
  // clearing_ is true only while this method runs.
  clearing_ = true;
  pending_box_ = nullptr;
  Table& clients = context_.dm.Client1_;
  // The edit is cancelled first, so leaving edit mode and hiding the panels find no pending
  // change.
  if (clients.IsEditing()) clients.Cancel();
  LoadStatusBoxes(true);
  client_panel_->LeaveEditMode();
  client_panel_->ClientCode()->clear();
  hide_edits_action_->trigger();
  // Puts back the hide-inactive filter and stops any pending re-activation.
  client_panel_->RestoreLiftedFilter();
  clearing_ = false;
  // Focus goes to the code or name box according to the stored entry mode.
  FocusEntryBox();
}

void TClientF::FocusEntryBox() {
  if (context_.values.entry_mode == ClientEntryMode::kCode) {
    client_panel_->ClientCode()->setFocus();
  } else {
    client_panel_->ClientName()->setFocus();
  }
}

// ---- First show -------------------------------------------------------------------

bool TClientF::PrepareFirstShow() {
  setWindowTitle(Caption());
  // Each step that fails returns false from here.
  if (!SetUpWorkingDate()) return false;
  ReadSystemOptions();
  StartupValues& values = context_.values;
  // Rights come from host values read through the settings; failure ends preparation.
  if (!LoadUserRights(
          [this](const std::string& name) { return context_.settings.ReadHostValue(name); },
          &values.rights)) {
    return false;
  }
  // ResolveClientEntryMode decides from the stored choice together with the CaseID option.
  values.entry_mode = ResolveClientEntryMode(context_.settings.ReadValue("ClientEntryMode", false),
                                             values.options.CaseID);
  code_action_->setChecked(values.entry_mode == ClientEntryMode::kCode);
  name_action_->setChecked(values.entry_mode == ClientEntryMode::kName);
  // The edit panels start hidden.
  hide_edits_action_->trigger();
  SetUpEmailFolder();
  SetUpTemplates();

  audit_action_->setEnabled(true);
  audit_action_->setChecked(context_.settings.ReadValue("ClientAuditTrail", false) == "Y");
  hide_inactive_action_->setEnabled(true);
  values.hide_inactive =
      context_.settings.ReadValue("HideInactiveClientsOnClientScreen", false) == "Y";
  hide_inactive_action_->setChecked(values.hide_inactive);
  attorney_->AddAttorneysButton()->setEnabled(true);

  SetUpStayAliveTimer();
  std::string size_step = context_.settings.ReadValue("ClFormSize", false);
  // A missing size step is stored as "0", so later reads find a value.
  if (size_step.empty()) {
    context_.settings.StoreHostValue("ClFormSize", "0");
    size_step = "0";
  }
  // Set before PlaceWindow, which reads it.
  values.screen_size_step = static_cast<int>(ScreenSizeStepOf(size_step));
  PlaceWindow();
  EnableCaseManager();
  values.client_audit_list.clear();
  SetUpPrintingChoices();

  const std::vector<std::string>& arguments = context_.arguments;
  // Argument 0 is the working date, used by SetUpWorkingDate; argument 1 is a client code and
  // argument 2 a client name to start on. Focus goes to the code box, so leaving it looks the
  // client up.
  if (arguments.size() >= 2 && !arguments[1].empty()) {
    client_panel_->ClientCode()->setText(ScreenText(arguments[1]));
    client_panel_->ClientName()->setText(arguments.size() >= 3 ? ScreenText(arguments[2])
                                                               : QString());
    client_panel_->ClientCode()->setFocus();
  } else {
    FocusEntryBox();
  }
  status_bar_->SetPanelText(1, ScreenText(values.workstation_id));
  status_bar_->SetPanelText(2, ScreenText(values.data_set_description));
  status_bar_->SetPanelText(3, ScreenText(values.working_display_date));
  ScheduleIdleTurn();
  // A termination requested during any step makes preparation fail.
  return !TerminationRequested();
}

bool TClientF::SetUpWorkingDate() {
  StartupValues& values = context_.values;
  const WorkstationFormats& formats = CurrentWorkstationFormats();
  // A working date given as the first argument wins. Otherwise today's date is formatted the way
  // this workstation shows dates and converted to file form.
  if (!context_.arguments.empty() && !context_.arguments[0].empty()) {
    values.working_date = context_.arguments[0];
  } else {
    values.working_date = FileDateFromDisplayDate(
        FormatDate(Today(), formats.short_date_format, formats.date_separator), false);
  }
  values.working_display_date = DisplayDateFromFileDate(values.working_date, false);
  // FileDateError reports whether the preceding conversion failed; an invalid date ends the
  // program.
  if (FileDateError) {
    ShowMessage(MessageKind::kPlain, "Invalid date: " + values.working_date);
    RequestTermination();
    return false;
  }
  values.working_date_value = DateFromFileDate(values.working_date, false);
  if (FileDateError) {
    RequestTermination();
    return false;
  }
  return true;
}

void TClientF::ReadSystemOptions() {
  SystemOptions& options = context_.values.options;
  // The options are reset first, so a failed read leaves defaults rather than stale values.
  options = SystemOptions();
  Table system_options(context_.manager, context_.env);
  system_options.SetTableName(context_.values.data_folder + "/Sysop.lc;RES:SYSOP1");
  try {
    system_options.Open();
  } catch (const DataError&) {
    ShowError("Unable to open Sysop.lc.\rData Directory is " + context_.values.data_folder);
    return;
  }
  try {
    system_options.First();
    // An empty file is treated as a read error.
    if (system_options.IsEmpty()) throw DataError(9, "no record");
    options.ValCl1 = system_options.FieldByName("ValCl1").AsString();
    options.ValCl2 = system_options.FieldByName("ValCl2").AsString();
    options.ValOff = system_options.FieldByName("ValOff").AsString();
    options.ClSalesTax = system_options.FieldByName("ClSalesTax").AsString();
    options.ClFinChg = system_options.FieldByName("ClFinChg").AsString();
    options.CaseID = system_options.FieldByName("CaseID").AsString();
  } catch (const DataError&) {
    // A partial read is thrown away, and all options go back to defaults.
    options = SystemOptions();
    ShowError("Unable to read Sysop.lc");
  }
  try {
    system_options.Close();
  } catch (const DataError&) {
    // The options are read; a failed close changes nothing for the user.
  }
}

void TClientF::SetUpEmailFolder() {
  const std::string folder = context_.values.data_folder + "/cmdata";
  // An existing folder needs nothing. Otherwise it is created, and a failure only disables the
  // email feature.
  if (context_.env.DirectoryExists(folder)) return;
  if (!context_.env.CreateDirectories(folder).ok()) {
    ShowError(
        "Unable to locate or create a data folder needed for the email feature.  This feature "
        "will not be available until this problem is addressed.  Otherwise, this client input "
        "and maintenance will function normally.\r\rPlease contact Norvane, Inc. for "
        "assistance.");
  }
}

void TClientF::SetUpStayAliveTimer() {
  context_.values.stay_alive_interval =
      StayAliveInterval(context_.settings.ReadHostValue("StayAliveInterval"));
  const auto interval = context_.values.stay_alive_interval;
  // An interval below 1 turns the stay-alive file off: the timer is stopped with interval 0.
  if (interval.count() < 1) {
    stay_alive_timer_->stop();
    stay_alive_timer_->setInterval(0);
    return;
  }
  stay_alive_timer_->setInterval(static_cast<int>(interval.count()));
  stay_alive_timer_->start();
}

void TClientF::PlaceWindow() {
  QScreen* screen = QApplication::primaryScreen();
  // Without a primary screen the area is empty and the window is never moved.
  const QRect area = screen != nullptr ? screen->geometry() : QRect();
  const auto step = static_cast<ScreenSizeStep>(context_.values.screen_size_step);
  const QSize default_size = DefaultSize();
  // Window size and text factors come from the size step, the default size, the screen size and
  // the vertical DPI.
  scaling_ = ScalingFor(step, {default_size.width(), default_size.height()},
                        {area.width(), area.height()}, logicalDpiY());
  resize_menu_->ShowStored(step, OfferedSizesOf(step, default_size.width(), area.width()));
  // The panels inherit the client area's text; the bars keep their own.
  central_->setFont(ScaledFont(scaling_.panel_text));
  speed_bar_->setFont(ScaledFont(scaling_.speed_bar_text));
  panel_buttons_->setFont(ScaledFont(scaling_.button_text));
  status_bar_->SetTextSize(scaling_.status_font_points, scaling_.window.height);
  // The screen keeps the size its panels were placed for.
  setFixedSize(scaling_.window.width, scaling_.window.height);
  // A start position from the environment is used unless its x is 0 or the scaling asks for
  // centring.
  if (std::optional<StartPosition> start = StartPositionFromEnvironment();
      start && start->x != 0 && !scaling_.centred) {
    move(start->x, start->y);
    return;
  }
  if (screen == nullptr) return;
  // Otherwise the window is centred on the primary screen.
  const ScreenPoint point =
      CentredWindowPosition(area.left(), area.width(), area.height(), width(), height());
  move(point.x, point.y);
}

// ---- Moving through clients -----------------------------------------------------

void TClientF::ResetNavigatorImages() {
  const QStyle::StandardPixmap images[] = {
      QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward,
      QStyle::SP_MediaSkipForward};
  for (int tag = 0; tag < 4; ++tag) {
    navigator_buttons_[tag]->setIcon(style()->standardIcon(images[tag]));
    // The greyed mark is cleared together with the icons.
    navigator_buttons_[tag]->setProperty("greyed", false);
  }
}

void TClientF::GreyNavigatorButton(int tag) {
  QIcon icon = navigator_buttons_[tag]->icon();
  // The greyed look is only a 16 by 16 disabled-mode pixmap; the button stays enabled.
  // ResetNavigatorImages restores the standard icons.
  navigator_buttons_[tag]->setIcon(QIcon(icon.pixmap(16, 16, QIcon::Disabled)));
  navigator_buttons_[tag]->setProperty("greyed", true);
}

void TClientF::Navigate(int button) {
  Table& clients = context_.dm.Client1_;
  // No moving while the table is closed or a record is being edited.
  if (!clients.IsOpen() || clients.IsEditing()) return;
  if (ScanMode()) {
    NavigateScan(button);
    return;
  }
  // A client chosen by name (or a new one) walks in name order.
  Table& walked = client_panel_->ChosenByCode() ? clients : context_.dm.Client2_;
  try {
    switch (button) {
      case 0:
        walked.First();
        break;
      case 1:
        walked.Prior();
        break;
      case 2:
        walked.Next();
        break;
      default:
        walked.Last();
        break;
    }
    // When walking Client2_, Client1_ follows it, so Client1_ and its observers see the same
    // client.
    if (&walked != &clients && !walked.IsEmpty()) MoveToRecordOf(clients, walked);
  } catch (const DataError& error) {
    ShowError(error.what());
    return;
  }
  ResetNavigatorImages();
  // At the start First and Prior grey out; at the end Next and Last do.
  if (walked.Bof()) {
    GreyNavigatorButton(0);
    GreyNavigatorButton(1);
  } else if (walked.Eof()) {
    GreyNavigatorButton(2);
    GreyNavigatorButton(3);
  }
  // The panel boxes are refilled from Client1_.
  client_panel_->ShowCurrentClient();
}

// ---- Menus ------------------------------------------------------------------------

void TClientF::SelectClientBy(ClientEntryMode mode) {
  code_action_->setChecked(mode == ClientEntryMode::kCode);
  name_action_->setChecked(mode == ClientEntryMode::kName);
  context_.values.entry_mode = mode;
  context_.settings.StoreHostValue("ClientEntryMode", mode == ClientEntryMode::kCode ? "C" : "N");
}

void TClientF::ToggleHideInactive() {
  // The action has already toggled its check mark; the stored value decides.
  const bool was_checked = !hide_inactive_action_->isChecked();
  hide_inactive_action_->setChecked(was_checked);
  // If writing the setting fails, the mark stays as it was before the click.
  if (!context_.settings.WriteValue("HideInactiveClientsOnClientScreen", was_checked ? "N" : "Y")) {
    return;
  }
  hide_inactive_action_->setChecked(!was_checked);
  context_.values.hide_inactive = !was_checked;
  ShowInformation(
      "You may have to exit and re-enter this screen for this modification to take effect.");
  // Turning the option off drops the filters at once. Turning it on only reaches the tables when
  // OpenTables opens them again.
  if (was_checked) {
    context_.dm.Client1_.SetFilter(nullptr);
    context_.dm.Client2_.SetFilter(nullptr);
  }
}

void TClientF::SelectFromOtherProgram(const std::string& text) {
  // Ignored while busy_ is set.
  if (busy_) return;
  // Only the first seven characters, trimmed, form the code.
  const std::string code(TrimAscii(std::string_view(text).substr(0, 7)));
  if (code.empty()) return;
  // An edit in progress is given up only if the user agrees.
  if (context_.dm.Client1_.IsEditing() &&
      ShowMessage(MessageKind::kConfirmation, "Cancel changes to the current record?",
                  MessageButtons::kYesNo) != MessageAnswer::kYes) {
    return;
  }
  Clear();
  client_panel_->ClientCode()->setText(ScreenText(code));
  client_panel_->ClientCode()->setFocus();
  show_edits_action_->trigger();
  // setFocus uses Qt::OtherFocusReason, which the panel counts as the user's. Moving focus from
  // the code box to the name box therefore runs CodeBoxLeft and looks the code up.
  client_panel_->ClientName()->setFocus();
}

bool TClientF::AskLeaveUnsaved(const char* question) {
  // With no edit in progress there is nothing to ask. Yes cancels the edit; No keeps it and
  // returns false.
  if (!context_.dm.Client1_.IsEditing()) return true;
  if (ShowMessage(MessageKind::kWarning, std::string(kUnsavedHead) + question,
                  MessageButtons::kYesNo) != MessageAnswer::kYes) {
    return false;
  }
  context_.dm.Client1_.Cancel();
  return true;
}

void TClientF::StartCaseScreen() {
  const UserRights& rights = context_.values.rights;
  // Either right 1 or right 3 is enough for the case screen.
  if (!rights.FileAllows(1) && !rights.FileAllows(3)) {
    ShowInformation(kNoAccessMessage);
    return;
  }
  if (!AskLeaveUnsaved("Go to the Case Screen anyway?")) return;
  StartSibling("matters", "You may not access the case screen at this time.\r", true);
}

void TClientF::StartAccountStatus() {
  if (!context_.values.rights.FunctionAllows(5)) {
    ShowInformation(kNoAccessMessage);
    return;
  }
  StartSibling("acctstat",
               "You may not access account status information at this time.\rPlease contact "
               "Norvane, Inc. for assistance.",
               false);
}

void TClientF::StartSibling(const char* name, const char* failure, bool give_up_quickly) {
  // The program FindSiblingProgram finds is used; otherwise the name plus ".exe" in the program
  // folder.
  const std::string program =
      FindSiblingProgram(context_.env, context_.values.program_folder, name)
          .value_or(JoinPath(context_.values.program_folder, std::string(name) + ".exe"));
  // The sibling gets the working date and this window's position.
  if (!context_.suite.Launch(program, {context_.values.working_date}, StartPosition{x(), y()})) {
    ShowInformation(failure);
    return;
  }
  // The started program opens on the client shown here, or on none.
  const bool shown = edit_panels_shown_ && !context_.dm.Client1_.IsEmpty();
  // Broadcast even when no client is shown, with an empty code and name.
  context_.suite.BroadcastClientShown(
      shown ? RecordText(client_panel_->ClientCode()->text()) : "",
      shown ? context_.dm.Client1_.FieldByName("LastCommaFirst").AsString() : "", give_up_quickly);
}

void TClientF::OpenWebSite() {
  std::string command;
  RegistryDocument document;
  // The browser command comes from the registry's http open command. On any failure the command
  // stays empty and the desktop default opens the address.
  if (!Registry::Machine().Load(&document).ok()) {
    ShowInformation("Unable to open the registry at this time.");
  } else {
    const RegistryKey* key =
        document.FindKey(RegistryHive::kClassesRoot, "\\http\\shell\\open\\command");
    const RegistryValue* value = key != nullptr ? key->Find("") : nullptr;
    // A missing key, or a value that is not text, is reported; a missing value is not.
    if (key == nullptr || (value != nullptr && !value->is_string)) {
      ShowInformation("Not able to read the '' value from the registry at this time.");
    } else if (value != nullptr) {
      command = value->text;
    }
  }
  const std::string program = BrowserProgram(command);
  // An empty program from BrowserProgram falls back to QDesktopServices.
  const bool started = program.empty()
                           ? QDesktopServices::openUrl(QUrl(kWebSite))
                           : QProcess::startDetached(ScreenText(program), {QString(kWebSite)});
  if (!started) {
    ShowInformation(
        "You may not access the requested website at this time.  Unable to launch browser.");
  }
}

void TClientF::OpenHelp() {
  // A help viewer that cannot be started is not reported.
  QDesktopServices::openUrl(
      QUrl::fromLocalFile(ScreenText(JoinPath(context_.values.program_folder, "cwwhelp.chm"))));
}

void TClientF::ShowAbout() {
  std::chrono::system_clock::time_point modified;
  // The date shown is the modification time of the program file resolved in the program folder.
  const std::string program =
      ResolveFileName(context_.env, context_.values.program_folder, "zovozuri");
  std::string date;
  if (context_.env.ModificationTime(program, &modified).ok()) {
    // The file's date as this workstation's calendar shows it.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(modified);
    std::tm local{};
    // localtime_r converts to local time before the fields are read; tm_year counts from 1900 and
    // tm_mon from 0.
    localtime_r(&seconds, &local);
    const std::chrono::year_month_day day{std::chrono::year(local.tm_year + 1900),
                                          std::chrono::month(local.tm_mon + 1),
                                          std::chrono::day(local.tm_mday)};
    const WorkstationFormats& formats = CurrentWorkstationFormats();
    date = FormatDate(day, formats.short_date_format, formats.date_separator);
  }
  // Without a readable time the date is left blank.
  ShowInformation("ZOVOZURI.EXE   compiled " + date);
}

// ---- Closing ------------------------------------------------------------------------

void TClientF::closeEvent(QCloseEvent* event) {
  // Declining keeps the window open and puts focus back in the entry box.
  if (!AskLeaveUnsaved("Exit the client screen anyway?")) {
    event->ignore();
    FocusEntryBox();
    return;
  }
  // The audit trail is printed only once the user has agreed to leave.
  PrintAuditTrailAtExit();
  event->accept();
}

void TClientF::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    // Minimising is broadcast to the other programs through the suite.
    context_.suite.BroadcastMinimize();
  }
  // An address copied elsewhere on this workstation is offered as soon as the
  // screen is back in front.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ReadAddressClip();
  // The base class still handles every change event.
  QMainWindow::changeEvent(event);
}

}  // namespace cw
