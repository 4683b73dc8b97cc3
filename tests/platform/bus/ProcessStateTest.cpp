#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/bus/ProcessState.h"
#include "tests/platform/bus/BusTestKit.h"

namespace cw {
namespace {

TEST(ProcessStateTest, AnUnreapedZombieHasEndedALiveProcessHasNot) {
  const pid_t zombie = ::fork();
  if (zombie == 0) ::_exit(0);
  const pid_t sleeper = ::fork();
  if (sleeper == 0) {
    ::pause();
    ::_exit(0);
  }
  // Give the first child time to die; nobody reaps it until the end of the test.
  ASSERT_TRUE(testing::SpinUntil([&] { return ProcessHasEnded(zombie); }));
  EXPECT_FALSE(ProcessHasEnded(sleeper));
  EXPECT_FALSE(ProcessHasEnded(::getpid()));
  EXPECT_TRUE(ProcessHasEnded(testing::DeadProcessId()));
  EXPECT_TRUE(ProcessHasEnded(0));
  EXPECT_TRUE(ProcessHasEnded(-4));

  ::kill(sleeper, SIGKILL);
  ::waitpid(sleeper, nullptr, 0);
  ::waitpid(zombie, nullptr, 0);
}

}  // namespace
}  // namespace cw
