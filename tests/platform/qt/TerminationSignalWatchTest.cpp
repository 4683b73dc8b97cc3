/*
 * Checks that TerminationSignalWatch turns SIGTERM, SIGINT and SIGHUP into its requested signal,
 * carrying the signal number, once the event loop runs. Several signals raised before the loop
 * runs give a single request naming the last one. Ending the watch puts back the handlers it
 * replaced.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <vector>

#include "platform/qt/TerminationSignalWatch.h"

namespace cw {
namespace {

// The numbers `requested` carried after `signals` were raised and the event
// loop ran until the first emission (or gave up).
std::vector<int> RequestsAfter(TerminationSignalWatch& watch, const std::vector<int>& raised) {
  std::vector<int> seen;
  QEventLoop loop;
  // The loop is the connection's context and quits on the first emission, so at most one request
  // is recorded.
  QObject::connect(&watch, &TerminationSignalWatch::requested, &loop, [&](int number) {
    seen.push_back(number);
    loop.quit();
  });
  // raise delivers each signal to this thread before returning, so all of them are raised before
  // the loop below starts.
  for (int number : raised)
    ::raise(number);
  // A ten-second fallback ends the loop, leaving the vector empty, if no request comes.
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  return seen;
}

TEST(TerminationSignalWatchTest, EachWatchedSignalBecomesOneRequest) {
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    TerminationSignalWatch watch;
    EXPECT_EQ(std::vector<int>{number}, RequestsAfter(watch, {number})) << number;
  }
}

TEST(TerminationSignalWatchTest, SignalsArrivingTogetherGiveOneRequestNamingTheLast) {
  TerminationSignalWatch watch;
  EXPECT_EQ(std::vector<int>{SIGINT}, RequestsAfter(watch, {SIGTERM, SIGHUP, SIGINT}));
}

TEST(TerminationSignalWatchTest, TheReplacedHandlersComeBackWhenTheWatchEnds) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  // SIG_IGN is installed first and the prior handler saved, so there is a known handler for the
  // watch to replace.
  ASSERT_EQ(0, ::sigaction(SIGHUP, &ignore, &before));
  { TerminationSignalWatch watch; }
  struct sigaction after {};
  // Putting the saved handler back also reads out whatever was installed once the watch had ended.
  ASSERT_EQ(0, ::sigaction(SIGHUP, &before, &after));
  EXPECT_EQ(SIG_IGN, after.sa_handler);
}

}  // namespace
}  // namespace cw
