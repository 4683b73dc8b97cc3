#pragma once

#include <csignal>

#include "tools/setup/SetupError.h"

namespace cw::setup {

// Work that was stopped by Ctrl-C, a closed terminal or a request to end (SIGINT,
// SIGHUP, SIGTERM). It unwinds as a failure does, so that whatever the work
// made is removed on the way out.
class Interrupted : public SetupError {
 public:
  explicit Interrupted(int signal_number);
  int signal_number() const { return signal_number_; }

 private:
  int signal_number_;
};

// While it lives, those signals no longer end the process: each is noted, and
// the work stops at its next ThrowIfInterrupted. The handlers that were set
// before come back when it goes.
//
// One guard at a time. Construct and destroy on the main thread.
class InterruptionGuard {
 public:
  InterruptionGuard();
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;

 private:
  struct sigaction previous_[3];
};

// Throws Interrupted when a signal was noted under the guard. Cheap: long loops
// call it for every item.
void ThrowIfInterrupted();

}  // namespace cw::setup
