#pragma once

#include <optional>
#include <string>

#include "records/RecordManagerApi.h"

namespace cw::recmgr {

// The file that binds a data folder to a PostgreSQL server: every record file
// in that folder or below it lives on the server, named by its path relative
// to the folder, so the same folder and file names serve every workstation.
// It holds one setting, "connection = <libpq connection string>" or
// "service = <service name>"; "#" starts a comment line. Passwords come from
// the user's password file or the server's own authentication, never from
// this file, which every user of the office can read.
inline constexpr char kBindingFileName[] = RM_SERVER_BINDING_FILE;

struct DataFolderBinding {
  std::string folder;       // the folder holding the binding file, absolute
  std::string conninfo;     // what libpq connects with
  std::string bindingFile;  // folder + "/" + kBindingFileName
};

// What a binding file says. Answers 0, or 2 with *error saying what is wrong
// (naming `path`): no setting, both or an unknown one, a connection string
// libpq cannot read, or one that carries a password.
int ParseBindingFile(const std::string& path, const std::string& text, std::string* conninfo,
                     std::string* error);

// The binding that covers the record file `path` (absolute): the nearest
// folder above it that holds a binding file, or nullopt when none does (the
// file is a local one). Answers 0, or 2 with *error when the binding file
// found cannot be read or parsed: a folder that says it is bound must never
// quietly fall back to local files.
int FindDataFolderBinding(const std::string& path, std::optional<DataFolderBinding>* binding,
                          std::string* error);

// The name a record file has on the server: its path relative to the bound
// folder, "/"-separated, letters folded to lower case, so that names the
// program finds without regard to case name one record file everywhere.
// REQUIRES: `path` lies below binding.folder.
std::string ServerFileName(const DataFolderBinding& binding, const std::string& path);

}  // namespace cw::recmgr
