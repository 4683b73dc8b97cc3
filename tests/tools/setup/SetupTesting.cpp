/*
 * Provides read-back helpers for the setup tests and an in-process runner for cwsetup commands.
 * ReadRecords and FindRecord each open the file as handle 1 on a fresh RecordFileLayer, select a
 * key, read, and close before returning, so no file stays open between calls. SetupCommandRunner
 * runs commands with the test library's binding and keeps their output for the test.
 */
#include "tests/tools/setup/SetupTesting.h"

#include <gtest/gtest.h>

#include "records/RecordFileLayer.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tools/setup/DemoData.h"

namespace cw::setup::testing {

std::vector<std::string> ReadRecords(RecordManagerBinding& binding, const std::string& path,
                                     int key) {
  RecordFileLayer layer(binding);
  layer.OpenRecordFile(1, path);
  layer.SetIndex(1, key);
  std::vector<std::string> records;
  std::string buffer(1, '\0');
  bool end = false;
  // ReadFirst and ReadNext set end once no record remains, so an empty file yields an empty
  // vector.
  for (layer.ReadFirst(1, buffer, &end); !end; layer.ReadNext(1, buffer, &end))
    records.push_back(buffer);
  layer.CloseRecordFile(1);
  return records;
}

std::string FindRecord(RecordManagerBinding& binding, const std::string& path, int key,
                       const std::string& value) {
  RecordFileLayer layer(binding);
  layer.OpenRecordFile(1, path);
  layer.SetIndex(1, key);
  std::string buffer(1, '\0');
  const bool found = layer.ReadEqual(1, value, buffer);
  layer.CloseRecordFile(1);
  // An empty string means no record was found.
  return found ? buffer : std::string();
}

std::string Field(const std::string& record, int position, int length) {
  // Positions count from 1, as in the layouts, so Field(r, 5, 7) is r.substr(4, 7).
  return record.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(length));
}

SetupCommandRunner::SetupCommandRunner() : binding_(cw::testing::TestLibrary()) {
  context_.binding = &binding_;
}

int SetupCommandRunner::Run(std::vector<std::string> args) {
  // Clears the previous command's text so out_ and err_ hold only this run's output.
  out_.str("");
  err_.str("");
  return RunSetupCommand(args, out_, err_, context_);
}

std::string SetupCommandRunner::MakeOffice(const std::string& root) {
  // Builds the smallest demo office init accepts, and a failure shows the command's error text.
  EXPECT_EQ(kExitOk, Run({"init", root, "--clients", std::to_string(MinimumDemoClients())}))
      << err_.str();
  return root;
}

}  // namespace cw::setup::testing
