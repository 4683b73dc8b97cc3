#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/TempFolder.h"

namespace cw::testing {

// Where a test's record files live: local SQLite files, or files on a record
// server the folder is bound to.
enum class RecordEngine { kLocal, kServer };

// How test output names the engine: "Local" or "Server".
inline void PrintTo(RecordEngine engine, std::ostream* out) {
  *out << (engine == RecordEngine::kLocal ? "Local" : "Server");
}

// For INSTANTIATE_TEST_SUITE_P: "Local" or "Server".
std::string RecordEngineName(const ::testing::TestParamInfo<RecordEngine>& info);

// A fixture that gives each test a fresh folder for record files, served by
// the engine the parameter names: a temporary folder, and for kServer also a
// binding file in it that points at a fresh database (with the record file
// catalogue) on the test program's shared PostgreSQL server. Loads the
// library under test.
class RecordFolderTest : public ::testing::TestWithParam<RecordEngine> {
 protected:
  // Derived fixtures call this first and stop when it failed.
  void SetUp() override;

  bool OnServer() const { return GetParam() == RecordEngine::kServer; }

  TempFolder folder_;
};

// Runs the cases of `Suite` (a RecordFolderTest) against both engines.
#define RECORD_FOLDER_TEST_SUITE(Suite)                                             \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                          \
                           ::testing::Values(::cw::testing::RecordEngine::kLocal,   \
                                             ::cw::testing::RecordEngine::kServer), \
                           ::cw::testing::RecordEngineName)

}  // namespace cw::testing
