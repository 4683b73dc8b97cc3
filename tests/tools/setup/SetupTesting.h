#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "records/LoadedRecordManager.h"
#include "records/RecordManagerBinding.h"
#include "tools/setup/SetupCommand.h"

namespace cw::setup::testing {

// Every record of `path` in the order of key `key`, read through the program's
// record-file layer.
std::vector<std::string> ReadRecords(RecordManagerBinding& binding, const std::string& path,
                                     int key = 0);

// The record of `path` whose key `key` equals `value`, or empty when none.
std::string FindRecord(RecordManagerBinding& binding, const std::string& path, int key,
                       const std::string& value);

// `length` characters of `record` from `position` (counted from 1).
std::string Field(const std::string& record, int position, int length);

// What the tests of cwsetup's commands share: a command line run in this
// process with the record manager under test, its output and messages kept
// for the test to read. Fixtures derive from it beside ::testing::Test.
class SetupCommandRunner {
 protected:
  SetupCommandRunner();

  // Runs one command line (without the program name); answers its exit code.
  int Run(std::vector<std::string> args);
  // Makes a small demo office at `root` with `cwsetup init`; answers `root`.
  std::string MakeOffice(const std::string& root);

  LoadedRecordManager binding_;
  CommandContext context_;
  std::ostringstream out_;
  std::ostringstream err_;
};

}  // namespace cw::setup::testing
