/*
 * Builds and tears down the client screen for each test. The constructor creates a runtime folder
 * inside a temporary bus folder, publishes it and the sibling log path through environment
 * variables, and pins today's date and a month-first short date format. Start replaces any earlier
 * run: it makes a TestEnvironment, links the test sibling executable under each sibling program
 * name, and starts listening on the suite bus. MakeScreen then reads the start-up values and
 * builds the data modules, record layers and the screen over them. Teardown runs the other way
 * round, screen first and environment last.
 */
#include "tests/client/ClientScreenFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/qt/Printers.h"
#include "platform/DateText.h"
#include "platform/Termination.h"
#include "platform/WorkstationFormats.h"
#include "records/FileDates.h"

namespace cw::testing {

// runtime_folder_ is built from bus_folder_, which works only because bus_folder_ is declared
// before it.
ClientScreenFixture::ClientScreenFixture() : runtime_folder_(bus_folder_.File("run")) {
  std::filesystem::create_directories(runtime_folder_);
  ::setenv("CASEWRIGHT_RUNTIME_DIR", runtime_folder_.c_str(), 1);
  ::setenv("CASEWRIGHT_SIBLING_LOG", sibling_log().c_str(), 1);
  SetTodaySource([] { return std::chrono::year_month_day(std::chrono::year(2025) / 7 / 5); });
  WorkstationFormats formats;
  formats.short_date_format = "M/d/yyyy";
  formats.date_separator = '/';
  SetWorkstationFormats(formats);
  // Clears any termination request an earlier test left, so it cannot end this screen.
  ClearTerminationRequest();
}

void ClientScreenFixture::Stop() {
  // The screen is given suite_ in its context, so it is destroyed before the bus.
  screen_.reset();
  suite_.reset();
  // Stand-ins still running end with the screen (once this process no longer
  // listens, so nobody waits for it to answer).
  if (std::filesystem::exists(sibling_log())) {
    QProcess::execute(CASEWRIGHT_TEST_SIBLING, {"--quit"});
  }
  EndScreen();
  environment_.reset();
}

void ClientScreenFixture::EndScreen() {
  // screen_ goes before layer_, record_files_ and the data modules it was built on.
  screen_.reset();
  layer_.reset();
  record_files_.reset();
  dm2_.reset();
  dm_.reset();
  // Start-up values are reset so the next MakeScreen reads them afresh.
  values_ = StartupValues();
  ClearTerminationRequest();
}

void ClientScreenFixture::Restart() {
  EndScreen();
  MakeScreen();
}

ClientScreenFixture::~ClientScreenFixture() {
  // Stop runs first, while the date source, the formats and the environment variables the screen
  // may use still hold.
  Stop();
  SetTodaySource(nullptr);
  ResetTwoDigitYearWindow();
  ClearTerminationRequest();
  ::unsetenv("CASEWRIGHT_RUNTIME_DIR");
  ::unsetenv("CASEWRIGHT_SIBLING_LOG");
}

void ClientScreenFixture::Start(const std::function<void(setup::InitOptions&)>& adjust,
                                std::vector<std::string> arguments) {
  // Stopping first lets a test call Start again in a loop; each pass gets a new environment and
  // bus.
  Stop();
  environment_ = std::make_unique<TestEnvironment>(adjust, engine_);
  // Each sibling program name links to the one test executable, which logs to the path in the
  // sibling log variable.
  for (const char* sibling : {"matters", "acctstat", "overdue", "tmplmgr", "CwMain"}) {
    std::filesystem::create_symlink(CASEWRIGHT_TEST_SIBLING,
                                    environment_->program_folder() + "/" + sibling);
  }
  // The bus identity gives the program file, the screen class, its caption and this process id,
  // with a 10-second timeout.
  suite_ = std::make_unique<SuiteIntegration>(
      SuiteIntegration::Options{runtime_folder_,
                                {"zovozuri", "TClientF", TClientF::Caption().toStdString(),
                                 QCoreApplication::applicationPid()},
                                {},
                                std::chrono::milliseconds(10000)});
  ASSERT_TRUE(suite_->Listen().ok());
  arguments_ = std::move(arguments);
  MakeScreen();
}

void ClientScreenFixture::MakeScreen() {
  // A failed read ends MakeScreen before anything is built, so dm_ and screen_ stay empty.
  ASSERT_TRUE(ReadLoadValues(environment_->settings(), *Env::Default(),
                             environment_->program_folder() + "/zovozuri",
                             environment_->paths().config_folder, &values_));
  dm_ = std::make_unique<TDM>(environment_->manager(), values_.data_folder);
  dm2_ = std::make_unique<TDM2>(environment_->manager(), values_.data_folder);
  layer_ = std::make_unique<RecordFileLayer>(environment_->manager());
  record_files_ =
      std::make_unique<OfficeRecordFileService>(*Env::Default(), environment_->manager());
  screen_ = std::make_unique<TClientF>(
      ClientScreenContext{values_, environment_->settings(), *dm_, *dm2_, environment_->manager(),
                          *layer_, *suite_, *Env::Default(), *record_files_, arguments_});
}

namespace {

// Answers every box with OK.
class AnyBox final : public MessageBoxService {
 public:
  // Installs itself as the message box service for its lifetime and puts the previous service back
  // on destruction, so it only works as a scoped object.
  AnyBox() : previous_(SetMessageBoxService(this)) {}
  ~AnyBox() override { SetMessageBoxService(previous_); }
  MessageAnswer Show(MessageKind, const std::string&, MessageButtons,
                     std::optional<MessagePlacement>) override {
    return MessageAnswer::kOk;
  }

 private:
  MessageBoxService* previous_;
};

}  // namespace

void ClientScreenFixture::BuildPrinterListQuietly() {
  // Any box raised while the printer list is built is answered OK and never reaches the scripted
  // boxes.
  AnyBox any;
  PrinterListOfThisRun();
}

void ClientScreenFixture::SetHostValue(const std::string& name, const std::string& value) {
  std::unique_ptr<Registry::Edit> edit;
  ASSERT_TRUE(environment_->registry().BeginEdit(&edit).ok());
  edit->document()
      .FindOrCreateKey(RegistryHive::kLocalMachine, "\\Software\\Norvane\\Casewright\\Host")
      .SetString(name, value);
  ASSERT_TRUE(edit->Commit().ok());
}

// Checks done, then processes events for up to 20 ms and sleeps 5 ms between tries. It returns
// false once more than timeout_ms has passed, and done is always checked at least once.
bool ClientScreenFixture::WaitFor(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// Returns the whole log, or an empty string if no sibling has written it yet.
std::string ClientScreenFixture::SiblingLog() const {
  std::ifstream file(sibling_log());
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace cw::testing
