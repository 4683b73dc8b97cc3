/*
 * Checks ReadWorkstationId, which takes WSID from the [Setup] section of CWNV.INI in the given
 * folder and keeps its first two characters. Every failure shows one error box, raises the
 * process-wide termination request and yields no ID.
 */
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

// The ID names files ("Print" + ID + ".LC"): a character no file name can hold
// stops the program before any such file is made.
std::string UnfitId(const std::string& id) {
  return "The workstation ID \"" + id +
         "\" in /win/CWNV.INI cannot be part of a file name: use letters and digits.\r\r"
         "This program will be terminated.\r\rPlease contact Norvane, Inc. for assistance.";
}

// Section and key names are case-sensitive, and a later [Setup] is found past another section. A
// byte-order mark and CRLF line ends are accepted, and quotes around the value are stripped. A dot
// is allowed, while slash, backslash, colon, question mark and tab are refused and quoted in the
// message.
TEST(WorkstationIdTest, ReadsTheFirstTwoCharactersOrStopsTheProgram) {
  struct Case {
    const char* file;  // null: no file at all
    std::optional<std::string> id;
    std::string message;  // empty: none
  } cases[] = {
      {"[Setup]\nWSID=07\n", "07", ""},
      {"[Setup]\nWSID=A\n", "A", ""},
      {"[Setup]\nWSID=XYZ\n", "XY", ""},
      {"[Other]\nWSID=zz\n[Setup]\nWSID=B2\n", "B2", ""},
      {"[setup]\nWSID=07\n", std::nullopt, kMissingSection},
      {"", std::nullopt, kMissingSection},
      {nullptr, std::nullopt, kMissingSection},
      {"[Setup]\nwsid=07\n", std::nullopt, kMissingKey},
      {"\xEF\xBB\xBF[Setup]\r\nWSID=07\r\n", "07", ""},  // saved as UTF-8
      {"[Setup]\nWSID=a.\n", "a.", ""},
      {"[Setup]\nWSID=/.\n", std::nullopt, UnfitId("/.")},
      {"[Setup]\nWSID=x\\\n", std::nullopt, UnfitId("x\\")},
      {"[Setup]\nWSID=a:\n", std::nullopt, UnfitId("a:")},
      {"[Setup]\nWSID=?\n", std::nullopt, UnfitId("?")},
      {"[Setup]\nWSID=\"\t1\"\n", std::nullopt, UnfitId("\t1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(no file)");
    testing::InMemoryEnv env;
    // The folder exists in every case, so the cases differ only in whether the file exists.
    env.CreateDirectories("/win");
    if (c.file) env.WriteFile("/win/CWNV.INI", c.file);
    testing::ScriptedMessageBox boxes;
    if (!c.message.empty()) boxes.Expect(MessageKind::kError, c.message);
    ClearTerminationRequest();
    EXPECT_EQ(c.id, ReadWorkstationId(env, "/win"));
    // Termination is requested exactly when a box was expected.
    EXPECT_EQ(!c.message.empty(), TerminationRequested());
  }
  ClearTerminationRequest();
}

}  // namespace
}  // namespace cw
