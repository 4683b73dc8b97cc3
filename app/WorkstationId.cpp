#include "app/WorkstationId.h"

#include <algorithm>

#include "platform/ContactTexts.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"

namespace cw {
namespace {

bool Contains(const std::vector<std::string>& names, const char* wanted) {
  return std::find(names.begin(), names.end(), wanted) != names.end();
}

std::nullopt_t Fatal(const std::string& message) {
  ShowError(message + kContactTrailer);
  RequestTermination();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadWorkstationId(Env& env, const std::string& windows_folder) {
  IniFile file;
  // An unreadable file has no sections, which the check below reports.
  IniFile::Load(env, ResolveFileName(env, windows_folder, "Cwnv.ini"), &file);
  if (!Contains(file.Sections(), "Setup")) {
    return Fatal(
        "Initialization file could not be read or is not in the proper format.\r\r"
        "This program will be terminated.");
  }
  if (!Contains(file.Keys("Setup"), "WSID")) {
    return Fatal(
        "WSID variable is missing from the Initialization file.\r\r"
        "This program will be terminated.");
  }
  return file.ReadString("Setup", "WSID", "WError").substr(0, 2);
}

}  // namespace cw
