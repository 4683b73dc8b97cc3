// Runs the reallocation of one client's dummy transactions once, over the
// record files of an office, so that the crash test can kill it at any moment:
//
//   reallocation_peer DATA_FOLDER CLIENT START_FILE_DATE END_FILE_DATE
//
// Writes "ready" once its files are open and its case list built, and
// "done COUNT" when the run has finished. Ordinary cases are skipped.

#include <iostream>
#include <string>

#include "records/LoadedRecordManager.h"
#include "records/RecordFileLayer.h"
#include "reports/Reallocation.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

constexpr char kWorkingDate[] = "450301";

int ReallocateOnce(const std::string& folder, const std::string& client, const std::string& start,
                   const std::string& end) {
  LoadedRecordManager manager(TestLibrary());
  RecordFileLayer layer(manager);
  Reallocation run(layer, folder, client, kWorkingDate);
  run.OpenFiles();
  const std::vector<std::string> cases = run.BuildCaseList();
  std::cout << "ready" << std::endl;
  const int count = run.Process(cases, start, end, {});
  run.CloseFiles();
  std::cout << "done " << count << std::endl;
  return 0;
}

}  // namespace
}  // namespace cw::testing

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: reallocation_peer DATA_FOLDER CLIENT START_FILE_DATE END_FILE_DATE\n";
    return 2;
  }
  try {
    return cw::testing::ReallocateOnce(argv[1], argv[2], argv[3], argv[4]);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
