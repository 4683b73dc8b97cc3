/*
 * Tests SingleInstanceGuard. Acquire takes a lock file in the runtime folder, waiting up to
 * lockWait, then looks on the bus for a listener with the same window class and caption. If it
 * finds one, it asks that copy to activate, passing an optional argument, and gives up the lock.
 * Otherwise it reports start-up and keeps the lock until Release, which the caller invokes once
 * its own window listens. A lock that could not be taken is reported apart from one that timed
 * out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "platform/bus/BusListener.h"
#include "platform/bus/SingleInstance.h"
#include "tests/platform/bus/BusTestKit.h"

namespace cw {
namespace {

using std::chrono::milliseconds;
using Outcome = SingleInstanceGuard::Outcome;
using testing::ElapsedSince;
using testing::SpinUntil;
using testing::ThreadedListener;
using Clock = std::chrono::steady_clock;

// The forty leading spaces are part of the caption that identities are matched on.
const std::string kCaption = std::string(40, ' ') + "Casewright Client Entry and Maintenance";

class SingleInstanceTest : public ::testing::Test {
 protected:
  // Every guard uses the private folder, and the 1500 ms send timeout bounds any activation
  // request.
  SingleInstanceGuard::Options Options(milliseconds lockWait = milliseconds(2000)) {
    SingleInstanceGuard::Options options;
    options.runtimeFolder = runtime_.path();
    options.lockWait = lockWait;
    options.timeouts.send = milliseconds(1500);
    return options;
  }

  testing::PrivateRuntimeFolder runtime_;
};

TEST_F(SingleInstanceTest, TheFirstCopyStartsUpAndHoldsTheLockUntilItsWindowExists) {
  SingleInstanceGuard first(*Env::Default(), Options());
  ASSERT_EQ(Outcome::kStartUp, first.Acquire("TClientF", kCaption));
  EXPECT_TRUE(first.holdsLock());

  // A second guard in the same process still contends for the lock file, so its 100 ms wait runs
  // out while the first holds the lock.
  SingleInstanceGuard impatient(*Env::Default(), Options(milliseconds(100)));
  EXPECT_EQ(Outcome::kLockTimedOut, impatient.Acquire("TClientF", kCaption));

  first.Release();
  EXPECT_FALSE(first.holdsLock());
  // After Release, no listener with this window exists, so there is nothing to activate and the
  // next copy starts up too.
  SingleInstanceGuard next(*Env::Default(), Options(milliseconds(100)));
  EXPECT_EQ(Outcome::kStartUp, next.Acquire("TClientF", kCaption))
      << "with the lock free and no window listening, the next copy starts too";
}

// The running copy in another program (through its socket) and in this thread
// (handled directly) must both be asked to show themselves.
TEST_F(SingleInstanceTest, ASecondCopyActivatesTheRunningOneAndEnds) {
  {
    ThreadedListener running(runtime_.path(), {"zovozuri", "TClientF", kCaption, 0});
    SingleInstanceGuard second(*Env::Default(), Options());
    EXPECT_EQ(Outcome::kOtherCopyActivated, second.Acquire("TClientF", kCaption, "77-1"));
    EXPECT_FALSE(second.holdsLock()) << "an ending copy must not keep the next one waiting";
    // The argument given to Acquire arrives as the activation's sender string.
    EXPECT_EQ(std::vector<std::string>{"77-1"}, running.activations());
  }
  {
    // This listener lives on the test's own thread, and no event loop runs while Acquire blocks. A
    // count of one therefore shows the request reached it without this thread's loop.
    BusListener running(runtime_.path(), {"zovozuri", "TClientF", kCaption, 0});
    ASSERT_TRUE(running.Listen().ok());
    int activations = 0;
    QObject::connect(&running, &BusListener::activationRequested, [&] { ++activations; });
    SingleInstanceGuard second(*Env::Default(), Options());
    EXPECT_EQ(Outcome::kOtherCopyActivated, second.Acquire("TClientF", kCaption));
    EXPECT_EQ(1, activations);
  }
}

TEST_F(SingleInstanceTest, OnlyTheSameWindowCountsAsARunningCopy) {
  // Three near misses: another window class, the same class with another caption, and a published
  // identity whose process has ended and whose socket refuses connections. None of them counts, so
  // the guard starts up and asks nobody.
  ThreadedListener sibling(runtime_.path(), {"matters", "TCaseF", kCaption, 0});
  ThreadedListener otherCaption(runtime_.path(), {"zovozuri", "TClientF", "Clients", 0});
  const std::int64_t dead = testing::DeadProcessId();
  testing::LeftBehindListener crashed(runtime_.path(), "1-1",
                                      {"zovozuri", "TClientF", kCaption, dead});
  SingleInstanceGuard guard(*Env::Default(), Options());
  EXPECT_EQ(Outcome::kStartUp, guard.Acquire("TClientF", kCaption));
  EXPECT_TRUE(sibling.activations().empty());
  EXPECT_TRUE(otherCaption.activations().empty());
}

TEST_F(SingleInstanceTest, ACopyThatCannotGetTheLockInTimeEndsWithoutAWord) {
  ThreadedListener running(runtime_.path(), {"zovozuri", "TClientF", kCaption, 0});
  std::unique_ptr<FileLock> held;
  // The lock is taken directly with zero wait so the guard finds it held. A running copy exists,
  // but without the lock the guard must not approach it.
  ASSERT_TRUE(
      Env::Default()
          ->LockFile(runtime_.File(SingleInstanceGuard::kLockFileName), milliseconds(0), &held)
          .ok());
  SingleInstanceGuard late(*Env::Default(), Options(milliseconds(300)));
  const auto start = Clock::now();
  EXPECT_EQ(Outcome::kLockTimedOut, late.Acquire("TClientF", kCaption));
  // Together the bounds show it waited its full 300 ms and gave up soon after.
  EXPECT_GE(ElapsedSince(start), milliseconds(300));
  EXPECT_LT(ElapsedSince(start), milliseconds(2000));
  EXPECT_TRUE(running.activations().empty()) << "it asked nobody for anything";
  // A timeout leaves lockError ok, unlike a real lock failure.
  EXPECT_TRUE(late.lockError().ok());
}

// The second copy waits while the first creates its window, then finds it.
TEST_F(SingleInstanceTest, ASecondCopyStartedDuringStartUpWaitsAndThenActivatesTheFirst) {
  SingleInstanceGuard first(*Env::Default(), Options());
  ASSERT_EQ(Outcome::kStartUp, first.Acquire("TClientF", kCaption));

  std::atomic<bool> secondDone = false;
  std::future<Outcome> second = std::async(std::launch::async, [&] {
    SingleInstanceGuard guard(*Env::Default(), Options(milliseconds(5000)));
    const Outcome outcome = guard.Acquire("TClientF", kCaption);
    secondDone = true;
    return outcome;
  });
  // 200 ms gives the second guard time to reach the held lock, and it must still be waiting then.
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_FALSE(secondDone) << "the second copy must wait for the first to finish starting";

  BusListener window(runtime_.path(), {"zovozuri", "TClientF", kCaption, 0});
  ASSERT_TRUE(window.Listen().ok());
  int activations = 0;
  QObject::connect(&window, &BusListener::activationRequested, [&] { ++activations; });
  // The lock is released only once the window listens, so the waiting copy finds the window as
  // soon as it takes the lock.
  first.Release();

  // The request arrives through the socket: this thread must serve it.
  ASSERT_TRUE(SpinUntil([&] { return secondDone.load(); }));
  EXPECT_EQ(Outcome::kOtherCopyActivated, second.get());
  EXPECT_EQ(1, activations);
}

TEST_F(SingleInstanceTest, AnUnusableRuntimeFolderIsReportedNotTakenForATimeout) {
  // A plain file where the folder should be makes locking fail. Acquire must then report
  // kLockFailed with an error status, not a timeout.
  ASSERT_TRUE(Env::Default()->WriteFile(runtime_.File("blocked"), "x").ok());
  SingleInstanceGuard::Options options = Options();
  options.runtimeFolder = runtime_.File("blocked");
  SingleInstanceGuard guard(*Env::Default(), options);
  EXPECT_EQ(Outcome::kLockFailed, guard.Acquire("TClientF", kCaption));
  EXPECT_FALSE(guard.lockError().ok());
  EXPECT_FALSE(guard.holdsLock());
}

}  // namespace
}  // namespace cw
