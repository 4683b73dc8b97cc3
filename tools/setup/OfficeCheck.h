#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/Env.h"

namespace cw::setup {

// One thing wrong in an office: the file it concerns and what is wrong with it
// ("record 7: ..." or "line 3: ..." where a record or a line is to blame).
struct OfficeProblem {
  std::string file;  // absolute path
  std::string problem;
};

struct OfficeCheckResult {
  std::string root;
  int files_checked = 0;
  std::vector<OfficeProblem> problems;
  // The data folder's binding file when its record files are kept by a record
  // server: only the binding is checked then, not the records on the server.
  std::string server_binding;
  bool sound() const { return problems.empty(); }
};

// Checks the office `cwsetup init` made under `root` (SetupEnvironment.h),
// changing nothing in it:
//   - config/Cwnv.ini: readable, with the workstation ID the program reads;
//   - config/registry.reg: readable and well-formed settings;
//   - every record file of the data folder and its case-manager folder for
//     that workstation (DataFileSet.h), each through recmgr::CheckRecordFile
//     against its table definition, and every other workstation's print
//     defaults file found there. Without a usable workstation ID, every print
//     defaults file found is checked and none is required.
// A file the office must have and does not is a problem too. A data folder
// bound to a record server has no record files to look at: its binding file is
// checked instead.
//
// Thread safety: any thread; reads `env` only.
OfficeCheckResult CheckOffice(Env& env, const std::string& root);

// One line per problem ("FILE: problem") and a summary line.
void PrintOfficeCheck(const OfficeCheckResult& result, std::ostream& out);

}  // namespace cw::setup
