/*
 * Builds a throwaway office for one test. The constructor runs the setup tool's initialisation
 * into a temporary folder, writing through the record manager library under test. For the server
 * engine it then moves the office onto a new database of the shared test server. It opens the
 * registry and settings and points CASEWRIGHT_REGISTRY and CASEWRIGHT_WINDIR at the office until
 * the destructor restores them. RemoveRecordFile deletes one record file, either through the local
 * record file service or by dropping it on the bound server.
 */
#include "tests/support/TestEnvironment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "records/RecordFileService.h"
#include "records/RecordManagerApi.h"
#include "records/server/DataFolderBinding.h"
#include "records/server/PgConnection.h"
#include "records/server/ServerSchema.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/PostgresServer.h"
#include "tools/setup/OfficeServerMove.h"

namespace cw::testing {
namespace {

// An unset variable and an empty one both give "", so Restore later unsets either.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void Restore(const char* name, const std::string& value) {
  if (value.empty()) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value.c_str(), 1);
  }
}

// Throws rather than returning null, so callers always get a connection.
std::unique_ptr<recmgr::PgConnection> Connect(const std::string& conninfo) {
  std::unique_ptr<recmgr::PgConnection> connection;
  std::string error;
  if (recmgr::PgConnection::Connect(conninfo, &connection, &error) != RM_STATUS_OK)
    throw std::runtime_error("cannot connect to the test server: " + error);
  return connection;
}

// A new, empty database of the shared test server: answers its connection
// string. The move makes the record file catalogue in it.
std::string FreshOfficeDatabase() {
  std::string error;
  std::string conninfo = SharedPostgresServer().CreateDatabase("office", &error);
  if (conninfo.empty()) throw std::runtime_error("no test database: " + error);
  return conninfo;
}

}  // namespace

TestEnvironment::TestEnvironment(const std::function<void(setup::InitOptions&)>& adjust,
                                 RecordEngine engine)
    : engine_(engine), program_folder_(folder_.File("bin")), manager_(TestLibrary()) {
  // The program folder is created before setup runs, since setup is given it as
  // options.program_folder.
  std::filesystem::create_directories(program_folder_);
  setup::InitOptions options;
  options.root = folder_.File("office");
  options.program_folder = program_folder_;
  options.binding = &manager_;
  // Runs after the defaults are filled in, so it can also override root, program_folder or
  // binding.
  if (adjust) adjust(options);
  result_ = setup::InitEnvironment(options);
  // The move starts only after setup has made the whole office locally. Each server environment
  // gets its own new database.
  if (on_server())
    setup::MoveOfficeToServer(result_.paths.data_folder, FreshOfficeDatabase(), false);
  registry_ = std::make_unique<Registry>(Env::Default(), result_.paths.registry_file);
  settings_ = std::make_unique<SettingsStore>(*registry_);
  // The variables are saved and set only after every step that can throw. A throwing constructor
  // skips the destructor, so a failed environment leaves both variables untouched.
  saved_registry_ = Variable("CASEWRIGHT_REGISTRY");
  saved_windir_ = Variable("CASEWRIGHT_WINDIR");
  ::setenv("CASEWRIGHT_REGISTRY", result_.paths.registry_file.c_str(), 1);
  ::setenv("CASEWRIGHT_WINDIR", result_.paths.config_folder.c_str(), 1);
}

TestEnvironment::~TestEnvironment() {
  Restore("CASEWRIGHT_REGISTRY", saved_registry_);
  Restore("CASEWRIGHT_WINDIR", saved_windir_);
}

void TestEnvironment::RemoveRecordFile(const std::string& path) {
  if (!on_server()) {
    LocalRecordFileService files(*Env::Default());
    // Any failure status from the local service becomes a std::runtime_error carrying the status
    // text.
    const Status removed = files.Remove(files.StoredPath(path));
    if (!removed.ok()) throw std::runtime_error(removed.ToString());
    return;
  }
  std::optional<recmgr::DataFolderBinding> binding;
  std::string error;
  // A failed lookup and a path outside every bound folder both throw, because only a binding gives
  // the server's connection string and the file's name there.
  if (recmgr::FindDataFolderBinding(path, &binding, &error) != RM_STATUS_OK || !binding)
    throw std::runtime_error(path + " is in no bound folder: " + error);
  std::unique_ptr<recmgr::PgConnection> connection = Connect(binding->conninfo);
  // The record file's name on the server comes from the binding together with the local path.
  const std::string name = recmgr::ServerFileName(*binding, path);
  if (const int status = recmgr::DropRecordFile(connection.get(), name); status != RM_STATUS_OK)
    throw std::runtime_error("cannot drop " + name + " (status " + std::to_string(status) +
                             "): " + connection->LastError());
}

}  // namespace cw::testing
