#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <filesystem>
#include <fstream>

#include "platform/bus/SuiteBus.h"
#include "platform/bus/SuiteMessageNames.h"
#include "tests/platform/bus/BusTestKit.h"

namespace cw {
namespace {

using std::chrono::milliseconds;
using testing::ScopedEnvironment;
using testing::SpinUntil;
using testing::ThreadedListener;

// Reads the log afresh on each call; a missing file gives no lines.
std::vector<std::string> LogLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

struct Finished {
  int exitCode = -1;
  std::string errors;
};

// Runs the stand-in under `name` with `arguments` to its end.
Finished RunOnce(const std::string& name, const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromStdString(std::string(CWSIBLING_DIR) + "/" + name), arguments);
  // The 15 second limit only flags a hang. The exit code and stderr are still returned.
  EXPECT_TRUE(process.waitForFinished(15000)) << name;
  return {process.exitCode(), process.readAllStandardError().toStdString()};
}

class SiblingStandInTest : public ::testing::Test {
 protected:
  SiblingStandInTest() : log_("CASEWRIGHT_SIBLING_LOG", runtime_.File("siblings.log")) {}

  std::vector<std::string> Log() const { return LogLines(runtime_.File("siblings.log")); }
  // Polls the log through SpinUntil until the exact line appears.
  bool WaitForLogLine(const std::string& line) {
    return SpinUntil([&] {
      const std::vector<std::string> lines = Log();
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
  }

  // Declared in this order so runtime_ exists before log_ and programs_ take paths from it.
  testing::PrivateRuntimeFolder runtime_;
  ScopedEnvironment log_;
  testing::StartedPrograms programs_{runtime_.path()};
};

TEST_F(SiblingStandInTest, PlaysEachSiblingUnderItsInstalledName) {
  SuiteBus bus(runtime_.path());
  for (const char* name : {"matters", "acctstat", "overdue", "tmplmgr", "CwMain"}) {
    // Each name is started with the same two arguments, which the started line must echo.
    const LaunchResult started = programs_.StartStandIn(name, {"460312", "C001"});
    ASSERT_TRUE(started.listening) << name;
    const std::optional<BusPeer> peer = bus.FindByProgram(name);
    ASSERT_TRUE(peer.has_value()) << name;
    EXPECT_EQ(name, peer->identity.program);
    EXPECT_EQ(started.pid, peer->identity.pid);
    EXPECT_EQ(std::string(name) + "\tstarted\t" + peer->instanceId + "\t460312\tC001",
              Log().back());
  }
}

TEST_F(SiblingStandInTest, LogsEveryMessageAndActivationExactlyAsItArrived) {
  ASSERT_TRUE(programs_.StartStandIn("matters").listening);
  SuiteBus bus(runtime_.path());
  // The explicit length of 16 keeps the embedded NUL and everything after it: seven characters of
  // code and spaces, three letters, one high byte, then NUL, tab, CR, LF and backslash.
  const std::string text = std::string("C001   Caf\xE9\0\t\r\n\\", 16);
  EXPECT_EQ(
      1, bus.Broadcast({kMsgJustCalledFromClient, "8-1", text}, SendKind::kSendGivingUp).handled);
  EXPECT_EQ(1, bus.Broadcast({kMsgMinimize, "8-1", ""}, SendKind::kPost).handled);
  EXPECT_EQ(1, bus.Broadcast({kMsgStatus, "", "x"}, SendKind::kSend).handled);
  ASSERT_TRUE(bus.RequestActivation(*bus.FindByProgram("matters"), "8-1"));

  ASSERT_TRUE(WaitForLogLine("matters\tactivate\t8-1"));
  const std::vector<std::string> lines = Log();
  // Bytes such as the tab, CR, LF, NUL, backslash and the high byte are logged as \xHH escapes, so
  // each field stays on one tab-separated line.
  const std::vector<std::string> expected = {
      "matters\treceived\tCW_Msg_JustCalledFromClient\t8-1\tC001   "
      "Caf\\xE9\\x00\\x09\\x0D\\x0A\\x5C",
      "matters\treceived\tCW_Message_Minimize\t8-1\t",
      "matters\treceived\tCW_Message_Status\t\tx",
      "matters\tactivate\t8-1",
  };
  ASSERT_EQ(1 + expected.size(), lines.size());
  EXPECT_EQ(expected, std::vector<std::string>(lines.begin() + 1, lines.end()));
}

// A one-shot --send pads the code with spaces to seven characters: "C01" becomes "C01    ", ""
// becomes seven spaces, and "ABCDEFG" is unchanged.
TEST_F(SiblingStandInTest, SendsAClientSelectionBackWithTheCodePaddedToSeven) {
  struct Case {
    const char* program;
    const char* message;
    const char* code;
    std::string text;
  };
  const Case cases[] = {
      {"matters", kMsgJustCalledFromCase, "C01", "C01    "},
      {"acctstat", kMsgJustCalledFromAccountStatus, "ABCDEFG", "ABCDEFG"},
      {"matters", kMsgJustCalledFromCase, "", "       "},
  };
  for (const Case& c : cases) {
    // A listener plays the client window, so the one-shot has someone to deliver to.
    ThreadedListener client(runtime_.path(), {"zovozuri", "TClientF", "caption", 0});
    const Finished run = RunOnce(c.program, {"--send", c.message, c.code});
    EXPECT_EQ(0, run.exitCode) << run.errors;
    // The message must have been handled before the one-shot exited, since messages() is read
    // right after it ends.
    ASSERT_EQ(1u, client.messages().size()) << "handled before the one-shot ended";
    const BusMessage received = client.messages()[0];
    EXPECT_EQ(c.message, received.name);
    EXPECT_EQ(c.text, received.text);
    EXPECT_FALSE(received.sender.empty());
    EXPECT_NE(client.instanceId(), received.sender) << "the client must not take it for its own";
    // The sent line holds program, "sent", message name and padded text, and ends with 1.
    EXPECT_EQ(std::string(c.program) + "\tsent\t" + c.message + "\t" + c.text + "\t1",
              Log().back());
  }
}

TEST_F(SiblingStandInTest, AOneShotReportsWhatWentWrong) {
  struct Case {
    QStringList arguments;
    int exitCode;
  };
  // Exit code 1 when no listener is there to receive, and 2 for a missing or extra argument. Both
  // also write to stderr.
  const Case cases[] = {
      {{"--send", kMsgJustCalledFromCase, "C01"}, 1},  // nobody listens
      {{"--send", kMsgJustCalledFromCase}, 2},
      {{"--send", kMsgJustCalledFromCase, "C01", "extra"}, 2},
      {{"--quit", "matters", "extra"}, 2},
  };
  for (const Case& c : cases) {
    const Finished run = RunOnce("matters", c.arguments);
    EXPECT_EQ(c.exitCode, run.exitCode) << c.arguments.join(' ').toStdString();
    EXPECT_FALSE(run.errors.empty());
  }
}

TEST_F(SiblingStandInTest, QuitsOnlyWhenToldOnTheBusOrByASignal) {
  const LaunchResult matters = programs_.StartStandIn("matters");
  const LaunchResult acctstat = programs_.StartStandIn("acctstat");
  const LaunchResult overdue = programs_.StartStandIn("overdue");
  ASSERT_TRUE(matters.listening && acctstat.listening && overdue.listening);
  SuiteBus bus(runtime_.path());

  // Addressed to another program: ignored.
  EXPECT_EQ(0, RunOnce("CwMain", {"--quit", "tmplmgr"}).exitCode);
  EXPECT_EQ(0, RunOnce("CwMain", {"--quit", "MATTERS"}).exitCode);
  EXPECT_TRUE(testing::WaitForProcessEnd(matters.pid));
  EXPECT_TRUE(bus.FindByProgram("acctstat").has_value());
  EXPECT_TRUE(bus.FindByProgram("overdue").has_value());

  // By its instance id.
  const std::string overdueId = bus.FindByProgram("overdue")->instanceId;
  // A quit carrying an instance id ends just that instance.
  bus.Broadcast({"CW_Sibling_Quit", "", overdueId}, SendKind::kSend);
  EXPECT_TRUE(testing::WaitForProcessEnd(overdue.pid));

  ASSERT_EQ(0, ::kill(static_cast<pid_t>(acctstat.pid), SIGTERM));
  EXPECT_TRUE(testing::WaitForProcessEnd(acctstat.pid));

  for (const char* line : {"matters\tquit", "overdue\tquit", "acctstat\tquit"}) {
    const std::vector<std::string> lines = Log();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << line;
  }
  for (const auto& entry : std::filesystem::directory_iterator(runtime_.path()))
    EXPECT_NE(".sock", entry.path().extension()) << "a stand-in that quits takes its socket along";
}

TEST_F(SiblingStandInTest, WritesItsOwnLogInTheRuntimeFolderByDefault) {
  ScopedEnvironment noLog("CASEWRIGHT_SIBLING_LOG", std::nullopt);
  ASSERT_TRUE(programs_.StartStandIn("tmplmgr", {"x"}).listening);
  const std::vector<std::string> lines = LogLines(runtime_.File("tmplmgr.log"));
  ASSERT_EQ(1u, lines.size());
  // The only line is the started line, which must begin the file.
  EXPECT_EQ(0u, lines[0].find("tmplmgr\tstarted\t"));
}

}  // namespace
}  // namespace cw
