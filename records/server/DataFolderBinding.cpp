/*
 * Finds and reads the binding file that puts a data folder on a server. FindDataFolderBinding
 * walks up from a record file's path, reads the first binding file it meets and hands the text to
 * ParseBindingFile. ParseBindingFile accepts exactly one connection or service setting, has libpq
 * check the resulting connection string and refuses one that carries a password. ServerFileName
 * turns a path under the bound folder into the lower-case name the server knows the file by.
 */
#include "records/server/DataFolderBinding.h"

#include <libpq-fe.h>
#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include "records/RecordManagerApi.h"

namespace cw::recmgr {
namespace {

// Strips spaces, tabs and carriage returns at both ends; an all-blank line gives an empty string,
// which the parser skips.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether libpq reads `conninfo`, and whether it names a password; *error
// tells why it does not read.
bool ReadsAsConnection(const std::string& conninfo, bool* hasPassword, std::string* error) {
  char* message = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &message);
  if (options == nullptr) {
    *error = message != nullptr ? Trimmed(message) : "out of memory";
    PQfreemem(message);
    return false;
  }
  *hasPassword = false;
  // PQconninfoParse lists every keyword libpq knows, set or not, so only a password entry with a
  // value counts.
  for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (std::string(option->keyword) == "password" && option->val != nullptr) *hasPassword = true;
  }
  PQconninfoFree(options);
  return true;
}

}  // namespace

int ParseBindingFile(const std::string& path, const std::string& text, std::string* conninfo,
                     std::string* error) {
  std::string connection, service;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    // Only the first '=' splits, so "connection = host=db dbname=books" gives name "connection"
    // and value "host=db dbname=books"; a line without '=' gets an empty value and fails below.
    const size_t equals = line.find('=');
    const std::string name = equals == std::string::npos ? line : Trimmed(line.substr(0, equals));
    const std::string value = equals == std::string::npos ? "" : Trimmed(line.substr(equals + 1));
    std::string* setting = name == "connection" ? &connection
                           : name == "service"  ? &service
                                                : nullptr;
    // One check covers an unknown name, an empty value and a setting given a second time.
    if (setting == nullptr || value.empty() || !setting->empty()) {
      *error = path + ", line " + std::to_string(number) +
               ": expected \"connection = ...\" or \"service = ...\" once, found \"" + line + "\".";
      return RM_STATUS_IO_ERROR;
    }
    *setting = value;
  }
  // True when neither setting was given, and also when both were.
  if (connection.empty() == service.empty()) {
    *error = path + " must name the server once: \"connection = ...\" or \"service = ...\".";
    return RM_STATUS_IO_ERROR;
  }
  // A service name is turned into a connection string so that libpq checks it the same way.
  const std::string candidate = connection.empty() ? "service=" + service : connection;
  bool hasPassword = false;
  std::string why;
  if (!ReadsAsConnection(candidate, &hasPassword, &why)) {
    *error = path + ": the connection cannot be read: " + why;
    return RM_STATUS_IO_ERROR;
  }
  if (hasPassword) {
    *error = path +
             " holds a password, which every user of the office could read; keep it in "
             "the password file (~/.pgpass) or let the server authenticate the user.";
    return RM_STATUS_IO_ERROR;
  }
  *conninfo = candidate;
  return RM_STATUS_OK;
}

int FindDataFolderBinding(const std::string& path, std::optional<DataFolderBinding>* binding,
                          std::string* error) {
  binding->reset();
  // Walks up one folder at a time: for "/data/acct/ledger.dat" it tries "/data/acct", then
  // "/data". The loop stops at the slash at index 0, so the root folder itself is never searched.
  for (size_t slash = path.find_last_of('/'); slash != std::string::npos && slash > 0;
       slash = path.find_last_of('/', slash - 1)) {
    const std::string folder = path.substr(0, slash);
    const std::string file = folder + "/" + kBindingFileName;
    if (!IsFile(file)) continue;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      *error = "Cannot read " + file + ".";
      return RM_STATUS_IO_ERROR;
    }
    DataFolderBinding found{folder, "", file};
    // A binding file that fails to parse ends the search with its status instead of going on to a
    // folder further up.
    if (int status = ParseBindingFile(file, text.str(), &found.conninfo, error)) return status;
    *binding = std::move(found);
    return RM_STATUS_OK;
  }
  return RM_STATUS_OK;
}

std::string ServerFileName(const DataFolderBinding& binding, const std::string& path) {
  // Drops the folder and the slash after it: folder "/data" and path "/data/Acct/Ledger.dat" give
  // "acct/ledger.dat".
  std::string name = path.substr(binding.folder.size() + 1);
  for (char& c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace cw::recmgr
