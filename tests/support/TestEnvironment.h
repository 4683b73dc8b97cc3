#pragma once

#include <memory>
#include <string>

#include "app/SettingsStore.h"
#include "records/LoadedRecordManager.h"
#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/support/TempFolder.h"
#include "tools/setup/SetupEnvironment.h"

namespace cw::testing {

// A complete environment in a temporary folder, as the setup tool makes it for an
// office: every data file, the settings file with its keys and security values,
// Cwnv.ini and the program folder's files. While it lives, the process's
// settings and Windows directory point at it, so the program's own readers find
// it. Files are written through the record manager library under test.
//
// With RecordEngine::kServer the office, once made, is moved as `cwsetup
// move-to-server` moves one (setup::MoveOfficeToServer) onto a fresh database
// of the test program's shared PostgreSQL server: from then on its data folder
// is bound and its record files live on the server; the program folder's files
// stay local. Throws (setup::SetupError, std::runtime_error) saying why when
// the office cannot be made or moved.
//
// Thread safety: one thread, as the tests that use it.
class TestEnvironment {
 public:
  // `adjust` may change the options (demo data, rights, system options) first.
  explicit TestEnvironment(const std::function<void(setup::InitOptions&)>& adjust = nullptr,
                           RecordEngine engine = RecordEngine::kLocal);
  ~TestEnvironment();

  bool on_server() const { return engine_ == RecordEngine::kServer; }
  // Removes the record file `path` of the data folder, wherever its engine
  // keeps it (the program itself never removes one): the local file found
  // without regard to case, or the server's record file. Throws
  // std::runtime_error when there is none or it cannot be removed.
  void RemoveRecordFile(const std::string& path);

  const setup::EnvironmentPaths& paths() const { return result_.paths; }
  const std::string& data_folder() const { return result_.paths.data_folder; }
  const std::string& program_folder() const { return program_folder_; }
  RecordManagerBinding& manager() { return manager_; }
  Registry& registry() { return *registry_; }
  SettingsStore& settings() { return *settings_; }

 private:
  TempFolder folder_;
  RecordEngine engine_;
  std::string program_folder_;
  LoadedRecordManager manager_;
  setup::InitResult result_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<SettingsStore> settings_;
  std::string saved_registry_;
  std::string saved_windir_;
};

}  // namespace cw::testing
