/*
 * Tests LaunchProgram, which starts a program with an optional start position and then waits, up
 * to a limit, for it to listen on the suite bus. Each fixture gets a private runtime folder and
 * points CASEWRIGHT_SIBLING_LOG at a file inside it. The programs from CWSIBLING_DIR write
 * tab-separated lines to that file, and the tests read them back. StartPositionFromEnvironment is
 * checked separately for accepting only two whole numbers.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>

#include "platform/bus/ProgramLauncher.h"
#include "platform/bus/SuiteBus.h"
#include "tests/platform/bus/BusTestKit.h"

namespace cw {
namespace {

using std::chrono::milliseconds;
using testing::ElapsedSince;
using testing::ScopedEnvironment;
using Clock = std::chrono::steady_clock;

// Rereads the whole file on each call. A missing file gives an empty list, because getline fails
// at once.
std::vector<std::string> LogLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Polls through SpinUntil, so this thread's event loop keeps running, until the exact line appears
// or the five-second default passes.
bool WaitForLogLine(const std::string& path, const std::string& line) {
  return testing::SpinUntil([&] {
    const std::vector<std::string> lines = LogLines(path);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  });
}

class ProgramLauncherTest : public ::testing::Test {
 protected:
  ProgramLauncherTest() : log_("CASEWRIGHT_SIBLING_LOG", runtime_.File("siblings.log")) {}

  std::string LogPath() const { return runtime_.File("siblings.log"); }

  // Member order matters. The folder and the log variable are built before programs_ and destroyed
  // after it, so launched programs are ended while their folder and log path still exist.
  testing::PrivateRuntimeFolder runtime_;
  ScopedEnvironment log_;
  testing::StartedPrograms programs_{runtime_.path()};
};

TEST_F(ProgramLauncherTest, StartsAProgramAndWaitsUntilItListensOnTheBus) {
  const LaunchResult result = programs_.Launch(
      {std::string(CWSIBLING_DIR) + "/matters", {"460312", "Caf\xE9"}, StartPosition{120, -5}});
  ASSERT_TRUE(result.started);
  // started only says a process was created; listening says it joined the bus before the launch
  // returned.
  EXPECT_TRUE(result.listening);

  const std::optional<BusPeer> peer = SuiteBus(runtime_.path()).FindByProgram("matters");
  ASSERT_TRUE(peer.has_value()) << "listening when the launch returns";
  EXPECT_EQ(result.pid, peer->identity.pid);
  const std::vector<std::string> lines = LogLines(LogPath());
  ASSERT_EQ(2u, lines.size());
  // The first line carries the instance id that the bus reports for this peer, and the byte 0xE9
  // appears in escaped form.
  EXPECT_EQ("matters\tstarted\t" + peer->instanceId + "\t460312\tCaf\\xE9", lines[0]);
  EXPECT_EQ("matters\tposition\t120\t-5", lines[1]);
}

TEST_F(ProgramLauncherTest, AChildStartedWithoutAPositionInheritsNone) {
  // The launching process itself has a start position in its environment. A child launched with
  // nullopt must not pick it up, so no position line may appear in the log.
  ScopedEnvironment x(kStartXVariable, "300");
  ScopedEnvironment y(kStartYVariable, "400");
  const LaunchResult result =
      programs_.Launch({std::string(CWSIBLING_DIR) + "/acctstat", {"460312"}, std::nullopt});
  ASSERT_TRUE(result.listening);
  for (const std::string& line : LogLines(LogPath()))
    EXPECT_EQ(std::string::npos, line.find("position")) << line;
}

TEST_F(ProgramLauncherTest, GivesUpWaitingButReportsStartedForAProgramThatNeverListens) {
  const auto start = Clock::now();
  // /bin/sleep never joins the bus, so the 300 ms wait must run out. The upper bound shows the
  // launch did not wait for the process to exit.
  const LaunchResult result =
      programs_.Launch({"/bin/sleep", {"5"}, std::nullopt}, milliseconds(300));
  const milliseconds took = ElapsedSince(start);
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.listening);
  EXPECT_GE(took, milliseconds(300));
  EXPECT_LT(took, milliseconds(3000));
  ::kill(static_cast<pid_t>(result.pid), SIGTERM);
}

TEST_F(ProgramLauncherTest, StopsWaitingWhenTheProgramEnds) {
  const auto start = Clock::now();
  // /bin/true exits at once, and the launch must notice this well before its 8000 ms limit.
  const LaunchResult result = programs_.Launch({"/bin/true", {}, std::nullopt}, milliseconds(8000));
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.listening);
  EXPECT_LT(ElapsedSince(start), milliseconds(4000));
}

TEST_F(ProgramLauncherTest, AMissingOrUnrunnableProgramIsNotStarted) {
  ASSERT_TRUE(Env::Default()->WriteFile(runtime_.File("not-executable"), "x").ok());
  // A missing path, a plain file without execute permission and a folder must all report not
  // started. LaunchProgram is called directly because nothing is expected to run.
  for (const std::string& program :
       {runtime_.File("missing"), runtime_.File("not-executable"), runtime_.path()}) {
    const LaunchResult result =
        LaunchProgram({program, {}, std::nullopt}, {runtime_.path(), milliseconds(200)});
    EXPECT_FALSE(result.started) << program;
    EXPECT_FALSE(result.listening) << program;
  }
}

TEST_F(ProgramLauncherTest, TheStartedProgramGetsTheBroadcastThatFollows) {
  const LaunchResult result =
      programs_.Launch({std::string(CWSIBLING_DIR) + "/matters", {"460312"}, StartPosition{1, 2}});
  ASSERT_TRUE(result.listening);
  // A handled count of 1 shows the program already receives messages when the launch returns. The
  // log line shows the text, seven spaces included, arrived unchanged.
  const BroadcastOutcome outcome =
      SuiteBus(runtime_.path())
          .Broadcast({"CW_Msg_JustCalledFromClient", "5-1", "       "}, SendKind::kSendGivingUp);
  EXPECT_EQ(1, outcome.handled);
  EXPECT_TRUE(
      WaitForLogLine(LogPath(), "matters\treceived\tCW_Msg_JustCalledFromClient\t5-1\t       "));
}

TEST(StartPositionTest, ReadsBothWholeNumbersOrNothing) {
  struct Case {
    std::optional<std::string> x;
    std::optional<std::string> y;
    std::optional<StartPosition> expected;
  };
  // Both variables must be present, and each must be a whole number that fits. An empty value, a
  // suffix, a leading space or an oversized value yields no position at all, never half of one.
  const Case cases[] = {
      {"10", "20", StartPosition{10, 20}},
      {"-8", "0", StartPosition{-8, 0}},
      {"10", std::nullopt, std::nullopt},
      {std::nullopt, "20", std::nullopt},
      {"", "20", std::nullopt},
      {"10px", "20", std::nullopt},
      {"10", " 20", std::nullopt},
      {"99999999999", "1", std::nullopt},
  };
  for (const Case& c : cases) {
    ScopedEnvironment x(kStartXVariable, c.x);
    ScopedEnvironment y(kStartYVariable, c.y);
    EXPECT_EQ(c.expected, StartPositionFromEnvironment())
        << c.x.value_or("-") << "," << c.y.value_or("-");
  }
}

}  // namespace
}  // namespace cw
