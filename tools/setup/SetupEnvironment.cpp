/*
 * Builds a whole environment under one root folder and rewrites the rights stored in an existing
 * one. InitEnvironment checks the options and refuses or clears an existing environment. It then
 * makes the folders through CreatedFolders, which removes them again if a later step throws, and
 * WriteDataFiles creates every data-folder record file before feeding records through
 * EnvironmentSink. The settings file, Cwnv.ini and, on request, the program folder's files come
 * next. AsSetupError turns any std::exception from these steps into a SetupError, and
 * DiskFullWatch around the binding lets a full disk be named first.
 */
#include "tools/setup/SetupEnvironment.h"

#include <cctype>
#include <filesystem>
#include <map>

#include "platform/FileNames.h"
#include "platform/Registry.h"
#include "records/LoadedRecordManager.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"
#include "tools/setup/DataFileSet.h"
#include "tools/setup/DemoData.h"
#include "tools/setup/DiskFullWatch.h"
#include "tools/setup/MachineSettings.h"
#include "tools/setup/RecordFileWriter.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

// The data set names used when the options leave data_set_name empty; demo data takes the first.
constexpr char kDemoDataSetName[] = "Casewright Demo Office";
constexpr char kDataSetName[] = "Casewright Office";
// The client count written when demo data is asked for with `clients` left at 0.
constexpr int kDefaultDemoClients = 250;
// The template the demo links its workstation to (MASTER.DSC number 1).
constexpr char kDemoTemplateLink[] = "  1";

// Program-folder files have no place in the data folder set, so they throw invalid_argument, which
// AsSetupError reports as an unexpected failure.
std::string FolderOf(const EnvironmentPaths& paths, FileFolder folder) {
  switch (folder) {
    case FileFolder::kData:
      return paths.data_folder;
    case FileFolder::kCaseManager:
      return paths.case_manager_folder;
    case FileFolder::kProgram:
      break;
  }
  throw std::invalid_argument("a program folder file in the data folder set");
}

// The cast to unsigned char keeps isalnum defined for chars with the high bit set; "01" and "A7"
// pass, "1" and "0-" fail.
bool IsWorkstationId(const std::string& id) {
  return id.size() == 2 && std::isalnum(static_cast<unsigned char>(id[0])) &&
         std::isalnum(static_cast<unsigned char>(id[1]));
}

void CheckOptions(const InitOptions& options) {
  if (options.root.empty()) throw UsageError("No folder given for the environment.");
  if (!IsWorkstationId(options.workstation_id))
    throw UsageError("The workstation ID must be two letters or digits, not \"" +
                     options.workstation_id + "\".");
  // A count of 0 means no count asked; a negative count, or one above 0 but below
  // MinimumDemoClients(), is refused.
  if (options.clients < 0 || (options.clients > 0 && options.clients < MinimumDemoClients()))
    throw UsageError("The demo data needs at least " + std::to_string(MinimumDemoClients()) +
                     " clients.");
  if (options.clients > kMaximumDemoClients)
    throw UsageError("The demo data has at most " + std::to_string(kMaximumDemoClients) +
                     " clients.");
  // The record is built here only to test the option values, so a bad field is reported as a usage
  // error before anything is created.
  try {
    SystemOptionsRecord(options.system_options);
  } catch (const std::exception& error) {
    throw UsageError(std::string("Bad system option: ") + error.what());
  }
}

// Folders this run creates; removed again, with everything in them, unless
// the run keeps them.
class CreatedFolders {
 public:
  explicit CreatedFolders(Env& env) : env_(env) {}
  // Removes the newest folder first, and ignores errors because a destructor must not throw.
  ~CreatedFolders() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      std::error_code ignored;
      std::filesystem::remove_all(*it, ignored);
    }
  }

  // Creates `path` with every folder above it that is missing; those are this
  // run's too, and are noted before creating, as a failure may leave some made.
  void Create(const std::string& path) {
    // A folder that already exists belongs to no run, so it is never noted and never removed.
    if (env_.DirectoryExists(path)) return;
    if (std::optional<std::string> outermost = OutermostMissing(path))
      created_.push_back(*outermost);
    Status status = env_.CreateDirectories(path);
    if (!status.ok())
      throw SetupError("Cannot create the folder " + path + ": " + status.ToString());
  }
  void Keep() { created_.clear(); }

 private:
  // The folder nearest the file system's root among `path` and those above it
  // where nothing exists yet; nothing when something (a file) is at `path`.
  static std::optional<std::string> OutermostMissing(const std::string& path) {
    // symlink_status keeps a dangling link from counting as missing; an error such as a denied
    // permission gives a type other than not_found, so that folder is treated as existing.
    const auto missing = [](const std::filesystem::path& candidate) {
      std::error_code error;
      return std::filesystem::symlink_status(candidate, error).type() ==
             std::filesystem::file_type::not_found;
    };
    std::filesystem::path outermost = path;
    // When something already stands at `path`, nothing is noted and CreateDirectories reports the
    // failure.
    if (!missing(outermost)) return std::nullopt;
    // The climb stops at the root, whose parent_path is itself. Example: with only /a existing,
    // /a/b/c yields /a/b.
    for (std::filesystem::path parent = outermost.parent_path();
         !parent.empty() && parent != outermost && missing(parent); parent = parent.parent_path())
      outermost = parent;
    return outermost.string();
  }

  Env& env_;
  std::vector<std::string> created_;
};

// Inserts the records of each file through one writer, opening a file when
// its first record comes, and counts them.
class EnvironmentSink final : public RecordSink {
 public:
  EnvironmentSink(RecordFileWriter& writer, const EnvironmentPaths& paths,
                  const std::vector<RecordFileDefinition>& definitions)
      : writer_(writer) {
    // Every file of the set gets an entry, so Summary can report a count of 0 for files that
    // receive no record.
    for (const RecordFileDefinition& definition : definitions)
      files_[definition.name] = File{JoinPath(FolderOf(paths, definition.folder), definition.name)};
  }

  void Add(const std::string& file_name, std::string_view record) override {
    auto found = files_.find(file_name);
    if (found == files_.end())
      throw std::invalid_argument("a record for " + file_name + ", which is not in the set");
    File& file = found->second;
    // A number of 0 means not opened yet; a file is opened on its first record and kept open for
    // the rest.
    if (file.number == 0) file.number = writer_.Open(file.path);
    writer_.Insert(file.number, record);
    ++file.records;
  }

  FileSummary Summary(const std::string& name) const {
    // at() throws out_of_range for a name that is not in the set.
    const File& file = files_.at(name);
    return {file.path, file.records};
  }

 private:
  struct File {
    std::string path;
    int number = 0;
    long records = 0;
  };
  RecordFileWriter& writer_;
  std::map<std::string, File> files_;
};

// Rethrows whatever a step of the setup raised as a SetupError.
template <typename Step>
auto AsSetupError(Step step) {
  // A SetupError passes unchanged and a SilentAbort keeps only its text; exceptions not derived
  // from std::exception are not caught.
  try {
    return step();
  } catch (const SetupError&) {
    throw;
  } catch (const SilentAbort& abort) {
    throw SetupError(abort.text());
  } catch (const std::exception& error) {
    throw SetupError(std::string("Unexpected failure: ") + error.what());
  }
}

// Only these three folders go; the root and anything else in it stay. A folder that does not exist
// is no error.
void RemoveExisting(const EnvironmentPaths& paths) {
  for (const std::string& folder : {paths.data_folder, paths.config_folder, paths.reports_folder}) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) throw SetupError("Cannot remove " + folder + ": " + error.message());
  }
}

std::vector<FileSummary> WriteDataFiles(const InitOptions& options, const EnvironmentPaths& paths,
                                        RecordManagerBinding& binding) {
  const std::vector<RecordFileDefinition> definitions = DataFolderFiles(options.workstation_id);
  RecordFileLayer layer(binding);
  RecordFileWriter writer(layer);
  // Every file is created before any record arrives, so files without records still exist, empty.
  for (const RecordFileDefinition& definition : definitions)
    writer.Create(JoinPath(FolderOf(paths, definition.folder), definition.name), definition);
  EnvironmentSink sink(writer, paths, definitions);
  sink.Add(files::kSystemOptions, SystemOptionsRecord(options.system_options));
  for (const std::string& record : PrintDefaultRecords())
    sink.Add(PrintDefaultsFileName(options.workstation_id), record);
  // Example: clients 0 with demo writes 250 clients; clients 500 writes 500 with or without demo.
  if (options.demo || options.clients > 0)
    WriteDemoData({options.clients > 0 ? options.clients : kDefaultDemoClients, options.seed},
                  sink);
  // The summaries follow the definitions' order and take their counts from the sink.
  writer.Finish();
  std::vector<FileSummary> summary;
  for (const RecordFileDefinition& definition : definitions)
    summary.push_back(sink.Summary(definition.name));
  return summary;
}

}  // namespace

EnvironmentPaths EnvironmentPathsOf(const std::string& root) {
  // Example: "env/" run from /home/u gives /home/u/env; the size check keeps a bare "/" as it is.
  std::string absolute = std::filesystem::absolute(root).lexically_normal().string();
  while (absolute.size() > 1 && absolute.back() == '/')
    absolute.pop_back();
  EnvironmentPaths paths;
  paths.root = absolute;
  paths.data_folder = JoinPath(absolute, "data");
  paths.case_manager_folder = JoinPath(paths.data_folder, files::kCaseManagerFolder);
  paths.config_folder = JoinPath(absolute, "config");
  paths.registry_file = JoinPath(paths.config_folder, "registry.reg");
  paths.reports_folder = JoinPath(absolute, "reports");
  return paths;
}

InitResult InitEnvironment(const InitOptions& options) {
  CheckOptions(options);
  Env& env = *Env::Default();
  InitResult result;
  result.paths = EnvironmentPathsOf(options.root);
  const EnvironmentPaths& paths = result.paths;
  // Either a data folder or a settings file counts as an existing environment.
  if (env.DirectoryExists(paths.data_folder) || env.FileExists(paths.registry_file)) {
    if (!options.force)
      throw UsageError(paths.root + " already holds an environment; --force replaces it.");
    RemoveExisting(paths);
  }

  // Constructed either way, but used only when the options name no binding.
  LoadedRecordManager program_binding;
  // Every record file written below goes through this wrapper, so SawDiskFull covers the data
  // files and the program folder's files alike.
  DiskFullWatch binding(options.binding != nullptr ? *options.binding : program_binding);
  const bool demo = options.demo || options.clients > 0;
  // Until Keep runs, leaving this function by an exception removes every folder noted here.
  CreatedFolders created(env);
  try {
    AsSetupError([&] {
      // The root comes first, so any missing folders above it are noted once, as the outermost;
      // the later folders sit under it.
      for (const std::string& folder : {paths.root, paths.data_folder, paths.case_manager_folder,
                                        paths.config_folder, paths.reports_folder})
        created.Create(folder);
      result.files = WriteDataFiles(options, paths, binding);
      if (demo) {
        const std::string links = JoinPath(paths.case_manager_folder, files::kTemplateLinks);
        // Example: workstation "01" writes the line "01  1".
        if (Status status = env.WriteFile(links, options.workstation_id + kDemoTemplateLink + "\n");
            !status.ok())
          throw SetupError("Cannot write " + links + ": " + status.ToString());
      }
      SettingsFolders folders{paths.data_folder, options.data_set_name, paths.case_manager_folder,
                              paths.reports_folder};
      if (folders.data_set_name.empty())
        folders.data_set_name = demo ? kDemoDataSetName : kDataSetName;
      // A new environment gets the default base for its security check sums.
      const RightsLetters rights = options.rights.value_or(RightsLetters::Full());
      Registry registry(&env, paths.registry_file);
      EditSettings(registry, [&](RegistryDocument& document) {
        PutMachineSettings(folders, &document);
        PutSecurityValues(EncodeSecurityValues(rights, kDefaultSecurityBase), &document);
      });
      WriteWorkstationIni(env, paths.config_folder, options.workstation_id);
      if (!options.program_folder.empty())
        WriteProgramFolderFiles(options.program_folder, &binding);
    });
  } catch (const SetupError& error) {
    // Only a failure seen together with a full disk gets the extra first line; the original
    // message follows it.
    if (!binding.SawDiskFull()) throw;
    throw SetupError(std::string("The disk is full.\n") + error.what());
  }
  // Reached only when every step succeeded, so the folders survive.
  created.Keep();
  return result;
}

std::vector<FileSummary> WriteProgramFolderFiles(const std::string& folder,
                                                 RecordManagerBinding* binding) {
  return AsSetupError([&] {
    // This folder is not noted anywhere, so a failure leaves it in place.
    if (Status status = Env::Default()->CreateDirectories(folder); !status.ok())
      throw SetupError("Cannot create the folder " + folder + ": " + status.ToString());
    LoadedRecordManager program_binding;
    RecordFileLayer layer(binding != nullptr ? *binding : program_binding);
    RecordFileWriter writer(layer);
    std::vector<FileSummary> summary;
    const auto write = [&](const RecordFileDefinition& definition,
                           const std::vector<std::string>& records) {
      const std::string path = JoinPath(folder, definition.name);
      writer.Create(path, definition, true);
      // A file with no records, such as the client template, is created and never opened.
      if (!records.empty()) {
        const int file_number = writer.Open(path);
        for (const std::string& record : records)
          writer.Insert(file_number, record);
      }
      summary.push_back({path, static_cast<long>(records.size())});
    };
    const std::vector<RecordFileDefinition> definitions = ProgramFolderFiles();
    write(FindDefinition(definitions, files::kClientTemplate), {});
    write(FindDefinition(definitions, files::kPrintTemplate), PrintDefaultRecords());
    write(FindDefinition(definitions, files::kWorkstationNames), WorkstationNameRecords());
    writer.Finish();
    return summary;
  });
}

RightsLetters RewriteRights(const std::string& root, bool reset,
                            const std::vector<RightChange>& changes, Env* env_in) {
  // Each change is tried on a scratch set first, so a refused change throws UsageError before the
  // settings file is read or written.
  RightsLetters scratch = RightsLetters::Full();
  for (const RightChange& change : changes) {
    if (std::string refusal = SetRight(&scratch, change.set, change.number, change.letter);
        !refusal.empty())
      throw UsageError(refusal);
  }
  Env& env = env_in != nullptr ? *env_in : *Env::Default();
  const EnvironmentPaths paths = EnvironmentPathsOf(root);
  if (!env.FileExists(paths.registry_file))
    throw SetupError("No environment at " + paths.root + ": " + paths.registry_file +
                     " does not exist.");
  RightsLetters result;
  Registry registry(&env, paths.registry_file);
  EditSettings(registry, [&](RegistryDocument& document) {
    const HostValueReader read = DocumentHostReader(document);
    std::optional<RightsLetters> stored = ReadStoredRights(read);
    // Without stored rights, only `reset` can go on, since it ignores them and starts from every
    // right.
    if (!stored && !reset)
      throw SetupError("The security values in " + paths.registry_file +
                       " are damaged; --reset starts again from every right.");
    RightsLetters rights = reset ? RightsLetters::Full() : *stored;
    // Refusals here are not checked again; the same changes already passed on the scratch set.
    for (const RightChange& change : changes)
      SetRight(&rights, change.set, change.number, change.letter);
    // The stored base is kept when it can be read; otherwise the default base is used.
    PutSecurityValues(
        EncodeSecurityValues(rights, ReadStoredBase(read).value_or(kDefaultSecurityBase)),
        &document);
    result = rights;
  });
  return result;
}

}  // namespace cw::setup
