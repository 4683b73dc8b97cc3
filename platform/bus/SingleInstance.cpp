/*
 * Decides at start-up whether this copy runs. Acquire makes the runtime folder private, waits for
 * the lock file, then searches the bus while holding the lock. It either hands over to a running
 * copy or keeps the lock for the caller to Release.
 */
#include "platform/bus/SingleInstance.h"

#include "platform/FileNames.h"
#include "platform/bus/RuntimeFolder.h"
#include "platform/bus/SuiteBus.h"

namespace cw {

SingleInstanceGuard::SingleInstanceGuard(Env& env, Options options)
    : env_(env), options_(std::move(options)) {}

SingleInstanceGuard::~SingleInstanceGuard() = default;

SingleInstanceGuard::Outcome SingleInstanceGuard::Acquire(const std::string& windowClass,
                                                          const std::string& caption,
                                                          const std::string& sender) {
  lockError_ = EnsurePrivateFolder(options_.runtimeFolder);
  if (!lockError_.ok()) return Outcome::kLockFailed;
  lockError_ =
      env_.LockFile(JoinPath(options_.runtimeFolder, kLockFileName), options_.lockWait, &lock_);
  // A lock still taken after lockWait is not an error: lockError_ is reset so that lockError()
  // reports only real failures.
  if (lockError_.IsBusy()) {
    lockError_ = Status::Ok();
    return Outcome::kLockTimedOut;
  }
  if (!lockError_.ok()) return Outcome::kLockFailed;

  SuiteBus bus(options_.runtimeFolder, options_.timeouts);
  // The activation result is ignored: a copy that is found is enough to end this one.
  if (std::optional<BusPeer> running = bus.FindByWindow(windowClass, caption)) {
    // Whether or not it answers in time, it is there: this copy is not wanted.
    bus.RequestActivation(*running, sender);
    // Drops the lock at once, since this copy will not start up and the next one may go ahead.
    Release();
    return Outcome::kOtherCopyActivated;
  }
  return Outcome::kStartUp;
}

void SingleInstanceGuard::Release() {
  lock_.reset();
}

}  // namespace cw
