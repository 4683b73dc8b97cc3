/*
 * Starts the built program twice as child processes on one workstation. It waits until the first
 * copy's client window can be found on the SuiteBus. The second copy must then end on its own,
 * with a normal exit and code 0, while the first is still running.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "platform/bus/SuiteBus.h"
#include "tests/client/ClientScreenFixture.h"

namespace cw {
namespace {

// The program itself, started twice on one workstation.
class ProgramInstanceTest : public testing::ClientScreenFixture {
 protected:
  void StartProgram(QProcess& program) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the windows be created without a display. The leak check is
    // turned off so that it cannot change the exit code.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    program.setProcessEnvironment(environment);
    program.start(CASEWRIGHT_TEST_PROGRAM, {});
  }
};

TEST_F(ProgramInstanceTest, SecondCopyShowsTheFirstAndEnds) {
  Start();  // the environment; this process's own screen stays off the bus
  suite_.reset();
  SuiteBus bus(runtime_folder());
  QProcess first;
  StartProgram(first);
  // The first start can be slow, so the test waits up to 60 seconds for the window. It prints the
  // child's error output if the window never appears.
  ASSERT_TRUE(WaitFor(
      [&] { return bus.FindByWindow("TClientF", TClientF::Caption().toStdString()).has_value(); },
      60000))
      << first.readAllStandardError().toStdString();

  QProcess second;
  StartProgram(second);
  // If the second copy kept running instead of ending, this 60-second wait would fail.
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(QProcess::NormalExit, second.exitStatus());
  EXPECT_EQ(0, second.exitCode()) << second.readAllStandardError().toStdString();
  EXPECT_EQ(QProcess::Running, first.state());
  // The first copy is stopped here so that it does not outlive the test.
  first.terminate();
  first.waitForFinished(10000);
}

}  // namespace
}  // namespace cw
