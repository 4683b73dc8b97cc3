/*
 * Reads the data folders from the registry, refuses a print folder that matches one of them or the
 * program folder, picks the folder a printout starts from, and repairs a loaded folder and name
 * before the dialog shows them. Every failure is shown to the user here through message boxes, so
 * callers receive only the result: a list, a yes/no, a folder or a corrected start.
 */
#include "printing/PrintFolderRules.h"

#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/RegistryDocument.h"
#include "platform/TextUtil.h"
#include "printing/PrintFileNameRules.h"
#include "records/FileDates.h"

namespace cw {
namespace {

constexpr char kDataFoldersKey[] = "\\Software\\Norvane\\Casewright\\Host\\H_Data";

// The form in which two folders are compared.
std::string ComparableFolder(const std::string& folder) {
  // Example: " c:/data/ " becomes "C:/DATA". A lone "/" is kept because the loop stops at one
  // character.
  std::string text = ToUpperAscii(TrimAscii(folder));
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  return text;
}

void ReportRegistryFailure(const std::string& text) {
  // Registry failures only inform. The caller carries on with whatever folders were read.
  ShowInformation(text + AssistanceTrailer);
}

}  // namespace

std::vector<std::string> ReadDataFolderList(const Registry& registry) {
  std::vector<std::string> folders;
  RegistryDocument document;
  if (!registry.Load(&document).ok()) {
    ReportRegistryFailure("Unable to open the registry at this time.");
    return folders;
  }
  const RegistryKey* key = document.FindKey(RegistryHive::kLocalMachine, kDataFoldersKey);
  if (key == nullptr) {
    ReportRegistryFailure(std::string("Unable to open registry key  ") + kDataFoldersKey +
                          "   at this time.");
    return folders;
  }
  std::vector<std::string> names;
  for (const RegistryValue& value : key->values())
    names.push_back(value.name);
  // Sorting fixes the list's order whatever order the registry gives the values in.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name.empty() || name.front() != 'D') continue;
    // The folder value is named "H_" plus the third character of the name. "D_C" maps to "H_C",
    // while a two-character name such as "DX" maps to plain "H_".
    const std::string folder_name = name.size() >= 3 ? "H_" + name.substr(2, 1) : "H_";
    const RegistryValue* folder = key->Find(folder_name);
    // A missing or non-string value is reported and skipped, and the loop goes on with the next
    // name.
    if (folder == nullptr || !folder->is_string) {
      ReportRegistryFailure("Unable to read the '" + folder_name +
                            "' value from the registry at this time.");
      continue;
    }
    folders.push_back(folder->text);
  }
  return folders;
}

bool CheckPrintFolder(const std::string& folder, const std::string& program_folder,
                      const std::vector<std::string>& data_folders) {
  const std::string wanted = ComparableFolder(folder);
  // Comparison uses the normalised form, so "C:/Data/" and "c:/data" count as the same folder.
  bool refused = wanted == ComparableFolder(program_folder);
  for (const std::string& data_folder : data_folders)
    refused = refused || wanted == ComparableFolder(data_folder);
  if (!refused) return true;
  ShowInformation("Please do NOT use the Casewright Program directory\r    " + program_folder +
                  "\r\r" + "or ANY Casewright Data directory for reports." + "\r\r" +
                  "Please choose another path.");
  return false;
}

std::string StartingPrintFolder(const std::string& loaded_folder,
                                const std::string& remembered_folder,
                                const std::string& data_folder) {
  if (!TrimAscii(loaded_folder).empty()) return loaded_folder;
  if (!TrimAscii(remembered_folder).empty()) return remembered_folder;
  const std::string data = std::string(TrimAscii(data_folder));
  // Drive-letter form: "C:/DATA" gives "C:/". "/srv/data", or a data folder shorter than two
  // characters, gives "/".
  if (data.size() >= 2 && data[1] == ':') return data.substr(0, 2) + "/";
  return "/";
}

PrintFileStart PrepareLoadedPrintFile(Env& env, const std::string& folder, const std::string& name,
                                      const std::string& data_folder, bool pdf_format) {
  PrintFileStart start{folder, name};
  // The data folder replaces the loaded folder whether the user said No or creation failed.
  if (!env.DirectoryExists(folder)) {
    if (!AskYesNo("The directory listed in the Report Setup screen does not exist.\r" + folder +
                  "\r\r" + "Do you want to create it?")) {
      start.folder = data_folder;
    } else if (!env.CreateDirectories(folder).ok()) {
      ShowError(std::string("Unable to create the directory.") + AssistanceTrailer);
      start.folder = data_folder;
    }
  }
  // The name is checked even when the folder was replaced. A failing name is cleared so the user
  // must type one, while the folder stays as decided above.
  if (auto problem = CheckConfirmedFileName(name, pdf_format)) {
    ShowMessage(problem->kind, problem->text);
    start.name.clear();
  }
  return start;
}

}  // namespace cw
