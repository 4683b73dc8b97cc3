#include <gtest/gtest.h>

#include "app/WorkstationId.h"
#include "platform/Termination.h"
#include "tests/support/InMemoryEnv.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

constexpr const char* kMissingSection =
    "Initialization file could not be read or is not in the proper format.\r\r"
    "This program will be terminated.\r\rPlease contact Norvane, Inc. for assistance.";
constexpr const char* kMissingKey =
    "WSID variable is missing from the Initialization file.\r\r"
    "This program will be terminated.\r\rPlease contact Norvane, Inc. for assistance.";

TEST(WorkstationIdTest, ReadsTheFirstTwoCharactersOrStopsTheProgram) {
  struct Case {
    const char* file;  // null: no file at all
    std::optional<std::string> id;
    const char* message;
  } cases[] = {
      {"[Setup]\nWSID=07\n", "07", nullptr},
      {"[Setup]\nWSID=A\n", "A", nullptr},
      {"[Setup]\nWSID=XYZ\n", "XY", nullptr},
      {"[Other]\nWSID=zz\n[Setup]\nWSID=B2\n", "B2", nullptr},
      {"[setup]\nWSID=07\n", std::nullopt, kMissingSection},
      {"", std::nullopt, kMissingSection},
      {nullptr, std::nullopt, kMissingSection},
      {"[Setup]\nwsid=07\n", std::nullopt, kMissingKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(no file)");
    testing::InMemoryEnv env;
    env.CreateDirectories("/win");
    if (c.file) env.WriteFile("/win/CWNV.INI", c.file);
    testing::ScriptedMessageBox boxes;
    if (c.message) boxes.Expect(MessageKind::kError, c.message);
    ClearTerminationRequest();
    EXPECT_EQ(c.id, ReadWorkstationId(env, "/win"));
    EXPECT_EQ(c.message != nullptr, TerminationRequested());
  }
  ClearTerminationRequest();
}

}  // namespace
}  // namespace cw
