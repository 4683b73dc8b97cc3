#pragma once

#include <string>
#include <vector>

#include "platform/Env.h"
#include "platform/Registry.h"

namespace cw {

// Where print files may go, and the folder a printout starts from. Reports must
// not be written into the program folder or any of the suite's data folders,
// where a print file could be taken for (or overwrite) one of the suite's files.
//
// Thread safety: user-interface thread only (failures show message boxes).

// The suite's data folders: for every value name of the key
// "\Software\Norvane\Casewright\Host\H_Data" (local machine) that begins with
// "D", in the order of the sorted names, the value named "H_" and the name's
// third character. A registry that cannot be read, a missing key or an unreadable
// value is reported in an information box; the list holds the folders read.
std::vector<std::string> ReadDataFolderList(const Registry& registry);

// Whether print files may be written into `folder`: it differs (trimmed, in any
// letter case, a trailing separator aside) from `program_folder` and from every
// folder of `data_folders`. A refusal is shown in an information box.
bool CheckPrintFolder(const std::string& folder, const std::string& program_folder,
                      const std::vector<std::string>& data_folders);

// The folder a printout offers first: the loaded one; when that is blank the
// remembered one (the Host value DefPrintToFilePath); when that is blank too the
// root of the data folder's drive ("C:/" for "C:/DATA", "/" for "/srv/data").
std::string StartingPrintFolder(const std::string& loaded_folder,
                                const std::string& remembered_folder,
                                const std::string& data_folder);

// The folder and name a printout to a file starts with.
struct PrintFileStart {
  std::string folder;
  std::string name;  // empty when the loaded one was not valid
  bool operator==(const PrintFileStart&) const = default;
};

// Makes the loaded print file usable. A folder that does not exist is offered
// for creation (Yes and No); refused, or failing to be created (reported), the
// data folder takes its place. A loaded name that fails the checks on
// confirmation (printing/PrintFileNameRules.h; `pdf_format` as there) is
// reported and dropped.
PrintFileStart PrepareLoadedPrintFile(Env& env, const std::string& folder, const std::string& name,
                                      const std::string& data_folder, bool pdf_format);

}  // namespace cw
