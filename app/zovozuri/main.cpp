// The client entry and maintenance program: reads its settings, makes sure it
// runs once per workstation, creates its screen and data modules, and runs until
// the client screen closes.

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "app/SettingsStore.h"
#include "app/StartupValues.h"
#include "app/qt/SuiteIntegration.h"
#include "client/ClientMainU.h"
#include "data/CWWDatModU.h"
#include "data/DM2U.h"
#include "platform/Environment.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"
#include "platform/WorkstationFormats.h"
#include "platform/bus/RuntimeFolder.h"
#include "platform/bus/SingleInstance.h"
#include "platform/qt/QtMessageBoxService.h"
#include "platform/qt/TerminationSignalWatch.h"
#include "records/LoadedRecordManager.h"
#include "records/OfficeRecordFileService.h"
#include "records/RecordFileLayer.h"

namespace {

constexpr int kStartupFailed = 1;

void UseWorkstationFormats() {
  cw::RegistryDocument settings;
  if (cw::Registry::Machine().Load(&settings).ok()) {
    cw::SetWorkstationFormats(cw::ReadWorkstationFormats(settings));
  } else {
    cw::SetWorkstationFormats(cw::SystemLocaleFormats());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Clients");
  QApplication::setApplicationDisplayName("Clients");
  cw::QtMessageBoxService message_boxes;
  cw::SetMessageBoxService(&message_boxes);
  cw::Env& env = *cw::Env::Default();
  UseWorkstationFormats();

  // Settings of load time.
  cw::StartupValues values;
  const std::string program_path = QApplication::applicationFilePath().toStdString();
  if (!cw::ReadLoadValues(cw::SettingsStore::Machine(), env, program_path, cw::WindowsDirectory(),
                          &values)) {
    return kStartupFailed;
  }

  // One copy per workstation: a second one shows the first and ends.
  const std::string runtime_folder = cw::BusRuntimeFolder();
  if (!cw::EnsurePrivateFolder(runtime_folder).ok()) return kStartupFailed;
  cw::SingleInstanceGuard guard(env, {runtime_folder, std::chrono::milliseconds(10000), {}});
  switch (guard.Acquire("TClientF", cw::TClientF::Caption().toStdString())) {
    case cw::SingleInstanceGuard::Outcome::kOtherCopyActivated:
    case cw::SingleInstanceGuard::Outcome::kLockTimedOut:
      return EXIT_SUCCESS;
    case cw::SingleInstanceGuard::Outcome::kStartUp:
    case cw::SingleInstanceGuard::Outcome::kLockFailed:
      break;
  }

  cw::LoadedRecordManager record_manager;
  cw::RecordFileLayer layer(record_manager);
  // Record files of a data folder bound to a record server are asked of the
  // record manager; all others are files.
  cw::OfficeRecordFileService record_files(env, record_manager);
  cw::SuiteIntegration suite({runtime_folder,
                              {"zovozuri", "TClientF", cw::TClientF::Caption().toStdString(),
                               static_cast<std::int64_t>(QApplication::applicationPid())},
                              {}});
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && i <= 3; ++i)
    arguments.emplace_back(argv[i]);

  cw::TDM dm(record_manager, values.data_folder);
  std::unique_ptr<cw::TDM2> dm2;
  try {
    dm2 = std::make_unique<cw::TDM2>(record_manager, values.data_folder);
  } catch (const cw::DataError& error) {
    cw::ShowError(error.what());
    return kStartupFailed;
  }
  cw::TClientF client_screen({values, cw::SettingsStore::Machine(), dm, *dm2, record_manager, layer,
                              suite, env, record_files, arguments});
  // A session ending or a service stopping the program closes the screen as a
  // user would: the screen's own closing rules run and the files close in order.
  // Watched from before the program can be found on the bus, so that whoever
  // finds it there can also stop it.
  bool stop_requested = false;
  std::unique_ptr<cw::TerminationSignalWatch> termination;
  try {
    termination = std::make_unique<cw::TerminationSignalWatch>();
    QObject::connect(termination.get(), &cw::TerminationSignalWatch::requested, &application,
                     [&stop_requested] {
                       stop_requested = true;
                       QApplication::closeAllWindows();
                     });
  } catch (const std::system_error& error) {
    cw::ShowWarning(std::string("The program cannot watch for the end of the session (") +
                    error.what() + "); when the session ends, it ends without closing its files.");
  }
  // The window exists and can be found before the next copy may look for it.
  suite.Listen();
  guard.Release();

  if (!client_screen.PrepareFirstShow() || cw::TerminationRequested()) return kStartupFailed;
  if (stop_requested) return EXIT_SUCCESS;
  client_screen.show();
  return QApplication::exec();
}
