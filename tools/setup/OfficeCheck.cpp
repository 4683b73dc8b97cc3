/*
 * Checks an office folder tree without changing it and gathers every problem found into one
 * OfficeCheckResult. CheckOffice builds an OfficeChecker whose Run reads the workstation file
 * first, because the workstation ID it yields decides which print defaults file is required, then
 * the settings file, then the record files. Every check appends to the same result_ and raises
 * files_checked as it goes. PrintOfficeCheck turns a finished result into one line per problem
 * followed by a summary line.
 */
#include "tools/setup/OfficeCheck.h"

#include <algorithm>
#include <optional>
#include <set>

#include "app/WorkstationId.h"
#include "platform/IniFile.h"
#include "platform/RegistryDocument.h"
#include "records/FileSpecification.h"
#include "records/RecordManagerApi.h"
#include "records/engine/RecordFileCheck.h"
#include "records/server/DataFolderBinding.h"
#include "tools/setup/DataFileSet.h"
#include "tools/setup/SetupEnvironment.h"

namespace cw::setup {
namespace {

constexpr char kWorkstationFile[] = "Cwnv.ini";

class OfficeChecker {
 public:
  OfficeChecker(Env& env, const std::string& root) : env_(env), paths_(EnvironmentPathsOf(root)) {
    result_.root = paths_.root;
  }

  // The order is needed: CheckRecordFiles takes the ID that CheckWorkstationFile answers, or
  // nullopt when that file gave none, and then requires no print defaults file.
  OfficeCheckResult Run() {
    std::optional<std::string> workstation = CheckWorkstationFile();
    CheckSettingsFile();
    CheckRecordFiles(workstation);
    // result_ is moved out, so a second Run on the same checker would start from a moved-from
    // result.
    return std::move(result_);
  }

 private:
  void Report(const std::string& file, std::string problem) {
    result_.problems.push_back({file, std::move(problem)});
  }

  // Reads the file as text; a missing or unreadable one is reported.
  bool ReadText(const std::string& path, std::string* text) {
    // Counted before the read, so a missing or unreadable file still counts among the files
    // checked.
    ++result_.files_checked;
    Status status = env_.ReadFile(path, text);
    // A missing file and any other read failure are reported in different words; both make
    // ReadText answer false, so the caller stops checking that file.
    if (status.IsNotFound())
      Report(path, "the file is missing");
    else if (!status.ok())
      Report(path, "cannot be read: " + status.message());
    return status.ok();
  }

  std::optional<std::string> CheckWorkstationFile() {
    const std::string path = paths_.config_folder + "/" + kWorkstationFile;
    std::string text;
    if (!ReadText(path, &text)) return std::nullopt;
    IniFile file = IniFile::FromText(text);
    std::vector<std::string> sections = file.Sections();
    if (std::find(sections.begin(), sections.end(), "Setup") == sections.end()) {
      Report(path, "has no [Setup] section, so the program cannot read the workstation ID");
      return std::nullopt;
    }
    std::vector<std::string> keys = file.Keys("Setup");
    if (std::find(keys.begin(), keys.end(), "WSID") == keys.end()) {
      Report(path, "has no WSID in its [Setup] section, so the program cannot start");
      return std::nullopt;
    }
    // Only the first two characters of WSID make the ID; a shorter value is kept whole, and an
    // empty one reaches FitsAFileName as empty.
    std::string id = file.ReadString("Setup", "WSID", "").substr(0, 2);
    if (!FitsAFileName(id)) {
      Report(path, "the workstation ID \"" + id + "\" cannot be part of a file name");
      return std::nullopt;
    }
    return id;
  }

  void CheckSettingsFile() {
    std::string text;
    if (!ReadText(paths_.registry_file, &text)) return;
    RegistryDocument document;
    Status status = RegistryDocument::Parse(text, &document);
    if (!status.ok()) Report(paths_.registry_file, status.message());
  }

  std::string FolderOf(const RecordFileDefinition& definition) const {
    return definition.folder == FileFolder::kCaseManager ? paths_.case_manager_folder
                                                         : paths_.data_folder;
  }

  void CheckRecordFile(const std::string& path, const RecordFileDefinition& definition) {
    ++result_.files_checked;
    std::string createBuffer;
    // A non-empty answer from BuildFileSpecification means the layout could not be built.
    if (!BuildFileSpecification(definition.record_length, false, definition.keys, &createBuffer)
             .empty())
      createBuffer.clear();  // compared against nothing rather than against a wrong layout
    for (const recmgr::RecordFileFinding& finding : recmgr::CheckRecordFile(path, createBuffer)) {
      // Position 0 marks a finding about the whole file; any other position is prefixed, e.g.
      // "record 7: ...".
      Report(path, finding.position == 0
                       ? finding.problem
                       : "record " + std::to_string(finding.position) + ": " + finding.problem);
    }
  }

  // The print defaults files of every workstation in the data folder.
  std::set<std::string> PrintDefaultsFilesFound() {
    std::vector<std::string> names;
    env_.ListDirectory(paths_.data_folder, &names);
    // The name for an empty ID is split at its first dot into head and tail; a listed name matches
    // when it starts with head, ends with tail and is longer than that empty-ID name, so at least
    // one ID character sits between them.
    const std::string prefix = PrintDefaultsFileName("");
    const std::string head = prefix.substr(0, prefix.find('.'));
    const std::string tail = prefix.substr(prefix.find('.'));
    std::set<std::string> found;
    for (const std::string& name : names) {
      if (name.size() > prefix.size() && name.compare(0, head.size(), head) == 0 &&
          name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
        found.insert(name);
    }
    return found;
  }

  void CheckServerBinding(const std::string& path) {
    // Set before reading, so the printed report names the server binding even when the binding
    // file cannot be read.
    result_.server_binding = path;
    std::string text, conninfo, error;
    // ReadText already reports a missing or unreadable binding; only a parse failure is reported
    // here, with the parser's own words.
    if (ReadText(path, &text) &&
        recmgr::ParseBindingFile(path, text, &conninfo, &error) != RM_STATUS_OK)
      Report(path, error);
  }

  void CheckRecordFiles(const std::optional<std::string>& workstation) {
    if (!env_.DirectoryExists(paths_.data_folder)) {
      Report(paths_.data_folder, "the data folder is missing");
      return;
    }
    // A bound folder has no local record files, so only its binding is checked and the record
    // checks below are skipped.
    if (const std::string binding = paths_.data_folder + "/" + recmgr::kBindingFileName;
        env_.FileExists(binding)) {
      CheckServerBinding(binding);
      return;
    }
    const std::string printName = PrintDefaultsFileName(workstation.value_or(""));
    std::optional<RecordFileDefinition> printDefinition;
    // The definition named after this workstation's print defaults file is kept for checking the
    // other workstations' files; without an ID it is not checked as a required file.
    for (const RecordFileDefinition& definition : DataFolderFiles(workstation.value_or(""))) {
      if (definition.name == printName) {
        printDefinition = definition;
        if (!workstation) continue;
      }
      CheckRecordFile(FolderOf(definition) + "/" + definition.name, definition);
    }
    for (const std::string& name : PrintDefaultsFilesFound()) {
      // With an ID, this workstation's file was checked in the loop above and is skipped; without
      // one, every file found is checked. Dereferencing needs DataFolderFiles to have yielded the
      // definition named printName.
      if (name != printName || !workstation)
        CheckRecordFile(paths_.data_folder + "/" + name, *printDefinition);
    }
  }

  Env& env_;
  EnvironmentPaths paths_;
  OfficeCheckResult result_;
};

}  // namespace

OfficeCheckResult CheckOffice(Env& env, const std::string& root) {
  return OfficeChecker(env, root).Run();
}

void PrintOfficeCheck(const OfficeCheckResult& result, std::ostream& out) {
  // The set counts distinct files, so three problems in two files print as "3 problems in 2
  // files".
  std::set<std::string> files;
  for (const OfficeProblem& problem : result.problems) {
    out << problem.file << ": " << problem.problem << "\n";
    files.insert(problem.file);
  }
  if (!result.server_binding.empty())
    out << "The record files are kept by the server that " << result.server_binding
        << " names; they were not checked here (move-to-files brings them back to check).\n";
  out << "Checked " << result.files_checked << " files of " << result.root << ": ";
  if (result.sound())
    out << "no problems found.\n";
  else
    out << result.problems.size() << (result.problems.size() == 1 ? " problem" : " problems")
        << " in " << files.size() << (files.size() == 1 ? " file" : " files") << ".\n";
}

}  // namespace cw::setup
