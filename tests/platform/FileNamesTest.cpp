/*
 * Checks that a file name is resolved to the spelling it has on disk when a file matches it
 * ignoring case. When no file matches, the name is simply joined to the folder as given.
 */
#include <gtest/gtest.h>

#include "platform/FileNames.h"
#include "tests/support/InMemoryEnv.h"

namespace cw {
namespace {

TEST(FileNamesTest, ResolvesTheSpellingOnDisk) {
  testing::InMemoryEnv env;
  ASSERT_TRUE(env.WriteFile("/data/Yclient.lf", "").ok());
  ASSERT_TRUE(env.WriteFile("/data/print01.LC", "").ok());
  ASSERT_TRUE(env.WriteFile("/data/Print01.lc", "").ok());
  ASSERT_TRUE(env.CreateDirectories("/data/NOTE.LF").ok());  // a folder is no match
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"/data", "yclient.lf", "/data/Yclient.lf"}, {"/data/", "YCLIENT.LF", "/data/Yclient.lf"},
      {"/data", "Print01.lc", "/data/Print01.lc"},  // the exact spelling wins
      {"/data", "note.lf", "/data/note.lf"},       {"/data", "missing.lf", "/data/missing.lf"},
      {"/nowhere", "x.lf", "/nowhere/x.lf"},
  };
  // A trailing slash on the folder does not change the result, and an exact spelling beats a
  // case-only match. A folder with a matching name, a missing file and a missing folder all fall
  // back to the plain joined name.
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ResolveFileName(env, c.folder, c.name)) << c.folder << " " << c.name;
  }
  EXPECT_EQ("/data/Yclient.lf", ResolvePath(env, "/data/YClient.LF"));
}

}  // namespace
}  // namespace cw
