/*
 * Routes SIGTERM, SIGINT and SIGHUP through a self-pipe. OnSignal writes the signal number as one
 * byte to the write end kept in a global, and a QSocketNotifier on the read end runs Drain from
 * the event loop.
 */
#include "platform/qt/TerminationSignalWatch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace cw {
namespace {

constexpr std::array<int, 3> kWatchedSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end of the current watch's pipe, for the handler.
volatile sig_atomic_t write_end = -1;
// The actions in force before the watch, in kWatchedSignals order, which RestoreHandlers puts
// back.
struct sigaction replaced[kWatchedSignals.size()];

void OnSignal(int signal_number) {
  // write() may change errno, which the interrupted code may be reading.
  const int saved_errno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal_number);
  // A full pipe already holds a request: losing this byte loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(write_end, &byte, 1);
  errno = saved_errno;
}

void RestoreHandlers(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    ::sigaction(kWatchedSignals[i], &replaced[i], nullptr);
}

}  // namespace

TerminationSignalWatch::TerminationSignalWatch() {
  // Non-blocking, so the handler never stalls on a full pipe and Drain's read loop stops once the
  // pipe is empty.
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::system_error(errno, std::generic_category(), "Cannot create the signal pipe");
  write_end = pipe_[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kWatchedSignals.size(); ++i) {
    if (::sigaction(kWatchedSignals[i], &action, &replaced[i]) != 0) {
      const int error = errno;
      // Only the first i handlers were replaced, so only those are restored.
      RestoreHandlers(i);
      write_end = -1;
      ::close(pipe_[0]);
      ::close(pipe_[1]);
      throw std::system_error(error, std::generic_category(), "Cannot watch for signals");
    }
  }
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignalWatch::Drain);
}

TerminationSignalWatch::~TerminationSignalWatch() {
  // Handlers are restored and write_end is cleared before the ends are closed, so a late signal
  // cannot write to a closed or reused descriptor.
  RestoreHandlers(kWatchedSignals.size());
  write_end = -1;
  notifier_.reset();
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void TerminationSignalWatch::Drain() {
  unsigned char bytes[64];
  int last = 0;
  ssize_t read;
  while ((read = ::read(pipe_[0], bytes, sizeof bytes)) > 0)
    last = bytes[read - 1];
  // Signal numbers are never 0, so 0 means nothing was read. SIGINT followed by SIGTERM before a
  // drain gives requested(SIGTERM).
  if (last != 0) emit requested(last);
}

}  // namespace cw
