/*
 * Checks suite helpers: the browser program taken from a registered open command, printer names
 * with their host cut off, and the text shown when a launch fails.
 */
#include <gtest/gtest.h>

#include "app/SuiteRules.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

// An unquoted command keeps its first word and loses leading spaces, and an empty command gives
// empty text.
TEST(SuiteRulesTest, BrowserProgramFromTheRegisteredCommand) {
  struct Case {
    const char* registered;
    const char* program;
  } cases[] = {
      {"\"C:\\Program Files\\Web\\browser.exe\" -nohome \"%1\"",
       "C:\\Program Files\\Web\\browser.exe"},
      {"C:\\WEB\\BROWSE.EXE %1", "C:\\WEB\\BROWSE.EXE"},
      {"/usr/bin/firefox --new-window %u", "/usr/bin/firefox"},
      {"  xdg-open", "xdg-open"},
      {"\"/opt/web browser\" %u", "/opt/web"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.program, BrowserProgram(c.registered)) << c.registered;
}

// A trailing " on host" part is cut. A name that starts with " on " stays whole, and a name
// without it passes unchanged.
TEST(SuiteRulesTest, PrinterNamesLoseTheirHost) {
  testing::ScriptedMessageBox boxes;
  EXPECT_EQ((std::vector<std::string>{"Laser", "Front desk", " on start", "Plain"}),
            PrinterList({"Laser on server1", "Front desk on \\\\host", " on start", "Plain"}));
}

// An empty list shows a plain box and stays empty.
TEST(SuiteRulesTest, NoPrinterShowsItsMessage) {
  testing::ScriptedMessageBox boxes;
  boxes.Expect(MessageKind::kPlain,
               "You have no windows printers!\r\rYou must have at least one windows printer in "
               "order to print CASEWRIGHT reports.");
  EXPECT_TRUE(PrinterList({}).empty());
}

// The launch code picks the error text: 3 gives the path text and 2 the file text. A code with no
// text of its own, such as 31, gives Unknown error.
TEST(SuiteRulesTest, CommandFileLaunchMessageNamesTheError) {
  EXPECT_EQ(
      "Unable to launch.\r\rThe command to launch the required program was: \r\r"
      "/bin/overdue 250101\r\rand the error returned was 'The specified path was not found.'"
      "\r\rPlease email this image to Norvane, Inc.",
      CommandFileLaunchMessage("Unable to launch.", "/bin/overdue 250101", 3));
  EXPECT_EQ("The specified file was not found.", LaunchErrorText(2));
  EXPECT_EQ("Unknown error.", LaunchErrorText(31));
}

}  // namespace
}  // namespace cw
