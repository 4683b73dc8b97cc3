#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/StartupValues.h"
#include "app/qt/SuiteIntegration.h"
#include "client/ClientMainU.h"
#include "data/CWWDatModU.h"
#include "data/DM2U.h"
#include "records/OfficeRecordFileService.h"
#include "records/RecordFileLayer.h"
#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEnvironment.h"

namespace cw::testing {

// The client screen over an environment of its own, with its own suite bus, the
// date pinned to 5 July 2025 and a month-first workstation. The stand-in is
// installed in the program folder as the sibling programs; it logs to
// sibling_log(). The office's record files are local ones unless engine_ (set
// before Start) says they live on the test server; the screen is given the
// program's own record-file service either way.
class ClientScreenFixture : public ::testing::Test {
 protected:
  ClientScreenFixture();
  ~ClientScreenFixture() override;

  // Makes the environment (`adjust` may change it) and the screen; `arguments`
  // is the command line after the program name.
  void Start(const std::function<void(setup::InitOptions&)>& adjust = nullptr,
             std::vector<std::string> arguments = {});
  // Ends the screen and removes its environment.
  void Stop();
  // Ends the screen, closing every record file it holds, and keeps the
  // environment; Restart makes it again.
  void EndScreen();
  // Ends the screen and makes it again over the same environment, as a program
  // closed and started again with the same command line.
  void Restart();
  // Writes a Host value straight into the settings.
  void SetHostValue(const std::string& name, const std::string& value);
  // Builds the run's printer list, which a machine without printers reports
  // once per process with a box no test expects.
  static void BuildPrinterListQuietly();
  // Runs the event loop until `done` or `timeout_ms`.
  bool WaitFor(const std::function<bool()>& done, int timeout_ms = 10000);
  std::string SiblingLog() const;
  std::string sibling_log() const { return bus_folder_.File("sibling.log"); }
  const std::string& runtime_folder() const { return runtime_folder_; }

  ScriptedMessageBox boxes_;
  std::vector<std::string> arguments_;
  TempFolder bus_folder_;
  std::string runtime_folder_;
  RecordEngine engine_ = RecordEngine::kLocal;
  std::unique_ptr<TestEnvironment> environment_;
  StartupValues values_;
  std::unique_ptr<TDM> dm_;
  std::unique_ptr<TDM2> dm2_;
  std::unique_ptr<RecordFileLayer> layer_;
  std::unique_ptr<OfficeRecordFileService> record_files_;
  std::unique_ptr<SuiteIntegration> suite_;
  std::unique_ptr<TClientF> screen_;

 private:
  // Reads the start-up values and makes the data modules and the screen.
  void MakeScreen();
};

// `Fixture` (a ClientScreenFixture) on the engine its test parameter names;
// RECORD_FOLDER_TEST_SUITE runs a suite of it on both engines.
template <typename Fixture>
class OnEachEngine : public Fixture, public ::testing::WithParamInterface<RecordEngine> {
 protected:
  OnEachEngine() { this->engine_ = this->GetParam(); }
};

}  // namespace cw::testing
