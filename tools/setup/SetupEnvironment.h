#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Env.h"
#include "records/RecordManagerBinding.h"
#include "tools/setup/SecurityValues.h"
#include "tools/setup/StandardRecords.h"

namespace cw::setup {

// Everything the client program needs on a machine, in one folder (the root):
//
//   root/data/              the data folder: every record file, NOTE.CLO
//   root/data/cmdata/       the case-manager folder: MASTER.DSC (and CLCA.IDX with demo data)
//   root/config/registry.reg  the machine settings (CASEWRIGHT_REGISTRY)
//   root/config/Cwnv.ini      the workstation's initialisation file (CASEWRIGHT_WINDIR)
//   root/reports/           the print-to-file folder
//
// Thread safety: the functions here run on one thread and must not run twice
// on the same root at once.

struct EnvironmentPaths {
  std::string root;
  std::string data_folder;
  std::string case_manager_folder;
  std::string config_folder;  // also the "Windows directory" holding Cwnv.ini
  std::string registry_file;
  std::string reports_folder;
};

// The paths of an environment under `root`, made absolute.
EnvironmentPaths EnvironmentPathsOf(const std::string& root);

// The most clients the demo data may have: more would only fill the disk.
inline constexpr int kMaximumDemoClients = 1000000;

struct InitOptions {
  std::string root;
  // Demo data: the office, the fixed clients and random clients up to
  // `clients` in all (250 when `clients` is 0). `clients` above 0 asks for demo
  // data of that size even without `demo`; at most kMaximumDemoClients.
  bool demo = false;
  int clients = 0;
  std::uint64_t seed = 1;
  std::string workstation_id = "01";  // two letters or digits
  // Replace an existing environment (its data, config and reports folders).
  bool force = false;
  // When not empty, also writes the program folder's files there (see
  // WriteProgramFolderFiles); tests point it at a folder of their own.
  std::string program_folder;
  // Fields of the system options record to change (SYSOP1 names).
  std::vector<OptionValue> system_options;
  // The CWWIN alias's Description; empty gives "Casewright Demo Office" with demo
  // data and "Casewright Office" without.
  std::string data_set_name;
  // The rights the user gets; empty gives every right (RightsLetters::Full).
  std::optional<RightsLetters> rights;
  // The record manager to write through; null uses the program's library
  // (librecmgr.so beside the running program, or $CASEWRIGHT_RECMGR). The
  // record manager writes to the real file system, so the whole environment
  // goes there (Env::Default()).
  RecordManagerBinding* binding = nullptr;
};

// A record file written and its record count.
struct FileSummary {
  std::string path;
  long records = 0;
};

struct InitResult {
  EnvironmentPaths paths;
  std::vector<FileSummary> files;  // every record file, in DataFolderFiles order
};

// Creates the environment of `options`: the folders; every record file of the
// data folder (DataFileSet.h), empty except for the system options record, the
// workstation's print defaults and, with demo data, the demo's records; the
// settings file with its keys and the security values; Cwnv.ini.
//
// Refuses, with UsageError, bad options and a root that already holds an
// environment (a data folder or a settings file) unless `force`. Any other
// failure throws SetupError after removing what this call created, the folders
// above the root that it had to make included, so a failed run leaves no
// partial environment behind. A failure because the disk is full says so first.
InitResult InitEnvironment(const InitOptions& options);

// Writes the program folder's files into `folder`, replacing them: the empty
// client template Yclient.clo, the print defaults template Print.clo and the
// workstation names WSName.LC. Throws SetupError.
std::vector<FileSummary> WriteProgramFolderFiles(const std::string& folder,
                                                 RecordManagerBinding* binding = nullptr);

// One change of a right: set `number` of `set` to `letter`.
struct RightChange {
  RightsSet set = RightsSet::kFile;
  int number = 0;
  char letter = 'Y';
};

// Rewrites the security values of the environment at `root`: the stored rights
// (or every right, with `reset`) with `changes` applied, check sums made anew.
// Returns the rights now stored. Throws UsageError for a change SetRight
// refuses, SetupError when there is no settings file, when the stored values
// are damaged and `reset` is not given, or when the file cannot be written.
RightsLetters RewriteRights(const std::string& root, bool reset,
                            const std::vector<RightChange>& changes, Env* env = nullptr);

}  // namespace cw::setup
