/*
 * Checks FindSiblingProgram, which searches one folder for a program by its base name. Letters may
 * differ in case, and the name may be given or found with or without .exe. It returns the full
 * path of the chosen file, or nothing.
 */
#include <gtest/gtest.h>

#include "platform/bus/SiblingLookup.h"
#include "tests/support/InMemoryEnv.h"

namespace cw {
namespace {

TEST(SiblingLookupTest, FindsTheProgramByBaseNameInAnyCaseWithOrWithoutExe) {
  struct Case {
    std::vector<std::string> files;
    std::string asked;
    std::optional<std::string> expected;
  };
  // When several files match, an exact name beats a case variant, and a bare name beats one ending
  // in .exe. Near names such as matters2 or matters.exe.bak never match, and an empty request
  // finds nothing.
  const Case cases[] = {
      {{"matters"}, "matters", "matters"},
      {{"Matters"}, "matters", "Matters"},
      {{"MATTERS.EXE"}, "matters", "MATTERS.EXE"},
      {{"matters.exe"}, "matters.exe", "matters.exe"},
      {{"matters"}, "Matters.Exe", "matters"},
      {{"CwMain"}, "cwmain", "CwMain"},
      {{"MATTERS", "matters.exe", "matters"}, "matters", "matters"},
      {{"matters.exe", "MATTERS"}, "matters", "MATTERS"},
      {{"Matters.exe", "matters.EXE"}, "matters", "Matters.exe"},
      {{"matters2", "mattersexe", "matters.exe.bak", "acctstat"}, "matters", std::nullopt},
      {{}, "matters", std::nullopt},
      {{"matters"}, "", std::nullopt},
  };
  for (const Case& c : cases) {
    testing::InMemoryEnv env;
    env.CreateDirectories("/bin");
    for (const std::string& file : c.files)
      env.WriteFile("/bin/" + file, "program");
    const std::optional<std::string> found = FindSiblingProgram(env, "/bin", c.asked);
    EXPECT_EQ(c.expected ? std::optional("/bin/" + *c.expected) : std::nullopt, found) << c.asked;
  }
}

TEST(SiblingLookupTest, AFolderOfThatNameIsNoProgram) {
  testing::InMemoryEnv env;
  // A folder bearing the program's name is skipped in favour of the .exe file. A missing folder
  // yields nothing rather than an error.
  env.CreateDirectories("/bin/matters");
  env.WriteFile("/bin/matters.exe", "program");
  EXPECT_EQ(std::optional<std::string>("/bin/matters.exe"),
            FindSiblingProgram(env, "/bin", "matters"));
  EXPECT_EQ(std::nullopt, FindSiblingProgram(env, "/missing", "matters"));
}

}  // namespace
}  // namespace cw
