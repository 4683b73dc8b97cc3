#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>

#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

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

}  // namespace

TestEnvironment::TestEnvironment(const std::function<void(setup::InitOptions&)>& adjust)
    : program_folder_(folder_.File("bin")), manager_(TestLibrary()) {
  std::filesystem::create_directories(program_folder_);
  setup::InitOptions options;
  options.root = folder_.File("office");
  options.program_folder = program_folder_;
  options.binding = &manager_;
  if (adjust) adjust(options);
  result_ = setup::InitEnvironment(options);
  registry_ = std::make_unique<Registry>(Env::Default(), result_.paths.registry_file);
  settings_ = std::make_unique<SettingsStore>(*registry_);
  saved_registry_ = Variable("CASEWRIGHT_REGISTRY");
  saved_windir_ = Variable("CASEWRIGHT_WINDIR");
  ::setenv("CASEWRIGHT_REGISTRY", result_.paths.registry_file.c_str(), 1);
  ::setenv("CASEWRIGHT_WINDIR", result_.paths.config_folder.c_str(), 1);
}

TestEnvironment::~TestEnvironment() {
  Restore("CASEWRIGHT_REGISTRY", saved_registry_);
  Restore("CASEWRIGHT_WINDIR", saved_windir_);
}

}  // namespace cw::testing
