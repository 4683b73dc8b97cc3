#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/Env.h"
#include "platform/Status.h"
#include "platform/bus/BusTypes.h"

namespace cw {

// Keeps a second copy of a program from starting beside a running one. Start-ups
// are serialised by the lock file "SingleInstanceProgramHMutex" in the runtime
// folder: a copy takes it, looks for a running copy on the bus by its main window's
// class and caption, and either asks that copy to show itself and ends, or starts
// up and lets the lock go once its own main window listens on the bus. A copy that
// cannot get the lock in time (another is still starting up, or hung doing so)
// ends without a word.
//
// Owns the lock while it holds it. Thread safety: one thread at a time.
class SingleInstanceGuard {
 public:
  enum class Outcome {
    // No running copy: start up, holding the lock until Release().
    kStartUp,
    // A running copy was asked to show itself: end silently.
    kOtherCopyActivated,
    // The lock stayed taken for the whole wait: end silently.
    kLockTimedOut,
    // The lock file could not be used (lockError() says why): nothing was decided.
    kLockFailed,
  };

  struct Options {
    std::string runtimeFolder;
    std::chrono::milliseconds lockWait{10000};
    BusTimeouts timeouts;
  };

  // REQUIRES: `env` outlives this object.
  SingleInstanceGuard(Env& env, Options options);
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // Waits for the lock and decides. `sender` is put on the activation request
  // (empty: this copy has no listener yet).
  // REQUIRES: called once.
  Outcome Acquire(const std::string& windowClass, const std::string& caption,
                  const std::string& sender = {});

  // Lets the next copy start. Call it once this program's listener, with its main
  // window's identity, listens on the bus, so that the next copy finds it; or when
  // start-up failed. Harmless when the lock is not held.
  void Release();

  bool holdsLock() const { return lock_ != nullptr; }
  const Status& lockError() const { return lockError_; }

  static constexpr const char* kLockFileName = "SingleInstanceProgramHMutex";

 private:
  Env& env_;
  Options options_;
  std::unique_ptr<FileLock> lock_;
  Status lockError_;
};

}  // namespace cw
