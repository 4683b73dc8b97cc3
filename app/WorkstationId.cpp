/*
 * Reads the workstation ID from the initialisation file and rejects any ID that cannot sit inside
 * a file name. Every failure goes through Fatal, which shows the error with the contact trailer,
 * requests termination and yields an empty optional for the caller to return.
 */
#include "app/WorkstationId.h"

#include <algorithm>
#include <string_view>

#include "platform/ContactTexts.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"

namespace cw {
namespace {

// The comparison is exact, case included, so "setup" does not count as "Setup".
bool Contains(const std::vector<std::string>& names, const char* wanted) {
  return std::find(names.begin(), names.end(), wanted) != names.end();
}

std::nullopt_t Fatal(const std::string& message) {
  ShowError(message + kContactTrailer);
  RequestTermination();
  return std::nullopt;
}

}  // namespace

// These characters cannot be part of a file name on some workstation.
bool FitsAFileName(const std::string& id) {
  return std::none_of(id.begin(), id.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    // Rejects control codes below 0x20, DEL and the nine listed characters; any other byte passes,
    // including bytes above 0x7F, and an empty ID passes too.
    return code < 0x20 || code == 0x7F ||
           std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
  });
}

std::optional<std::string> ReadWorkstationId(Env& env, const std::string& windows_folder) {
  IniFile file;
  // An unreadable file has no sections, which the check below reports.
  const std::string path = ResolveFileName(env, windows_folder, "Cwnv.ini");
  IniFile::Load(env, path, &file);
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
  // The value is cut to its first two characters, so "ABC" gives "AB" and a one-character value
  // stays one character.
  std::string id = file.ReadString("Setup", "WSID", "WError").substr(0, 2);
  if (!FitsAFileName(id)) {
    return Fatal("The workstation ID \"" + id + "\" in " + path +
                 " cannot be part of a file name: use letters and digits.\r\r"
                 "This program will be terminated.");
  }
  return id;
}

}  // namespace cw
