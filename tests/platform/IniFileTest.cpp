/*
 * Tests IniFile: section and key names are listed exactly as written, and sections differing only
 * in case stay separate. ReadString matches names ignoring case, trims unquoted values, removes
 * surrounding quotes and returns the default when nothing matches. A UTF-8 byte order mark is
 * skipped only at the very start, and Load reports a missing file as NotFound.
 */
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "tests/support/InMemoryEnv.h"

namespace cw {
namespace {

TEST(IniFileTest, ListsNamesExactlyAndReadsValuesLoosely) {
  IniFile file = IniFile::FromText(
      "; workstation\r\n[Setup]\r\nWSID = A7 \r\nquoted=\"  x  \"\r\n[setup]\r\nWSID=B1\r\n"
      "[Other]\r\nnot a key line\r\nK=v=w\r\n");
  // ReadString("SETUP", "wsid") returns "A7", trimmed, from the first matching section, not "B1"
  // from the later "setup". A line without '=' is ignored, and a value keeps everything after the
  // first '=', as in "v=w".
  EXPECT_EQ((std::vector<std::string>{"Setup", "setup", "Other"}), file.Sections());
  EXPECT_EQ((std::vector<std::string>{"WSID", "quoted"}), file.Keys("Setup"));
  EXPECT_EQ((std::vector<std::string>{"WSID"}), file.Keys("setup"));
  EXPECT_TRUE(file.Keys("SETUP").empty());
  EXPECT_EQ("A7", file.ReadString("SETUP", "wsid", "WError"));
  EXPECT_EQ("  x  ", file.ReadString("Setup", "quoted", ""));
  EXPECT_EQ("v=w", file.ReadString("Other", "K", ""));
  EXPECT_EQ("WError", file.ReadString("Setup", "Missing", "WError"));
  EXPECT_EQ("WError", file.ReadString("Missing", "WSID", "WError"));
}

TEST(IniFileTest, SkipsAByteOrderMarkAtTheStartOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> sections;
  } cases[] = {
      {"\xEF\xBB\xBF[Setup]\r\nWSID=07\r\n", {"Setup"}},
      {"\xEF\xBB\xBF; comment\n[Setup]\n", {"Setup"}},
      {"\xEF\xBB\xBF", {}},
      // Anywhere else the mark is text of the line.
      {"[Setup]\n\xEF\xBB\xBF[Other]\n", {"Setup"}},
  };
  // The fourth case shows that a mark after the start stays part of its line, so that line is no
  // longer read as the "[Other]" section header.
  for (const Case& c : cases) {
    IniFile file = IniFile::FromText(c.text);
    EXPECT_EQ(c.sections, file.Sections()) << c.text;
  }
  // Reading the value confirms that the skipped mark left the first section and its key intact.
  EXPECT_EQ("07", IniFile::FromText(cases[0].text).ReadString("Setup", "WSID", ""));
}

TEST(IniFileTest, MissingFileIsNotFound) {
  testing::InMemoryEnv env;
  IniFile file;
  EXPECT_TRUE(IniFile::Load(env, "/win/Cwnv.ini", &file).IsNotFound());
  ASSERT_TRUE(env.WriteFile("/win/Cwnv.ini", "[Setup]\nWSID=01\n").ok());
  ASSERT_TRUE(IniFile::Load(env, "/win/Cwnv.ini", &file).ok());
  EXPECT_EQ("01", file.ReadString("Setup", "WSID", ""));
}

}  // namespace
}  // namespace cw
