#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace cw {

// Turns SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl-C, a service stopping
// the program) into the Qt signal `requested`, delivered on the thread that owns
// the watch from its event loop, so that the program can close its windows the
// way a user would instead of dying with its files and bus entries left behind.
//
// The process-wide handlers only write one byte into a pipe, which is safe in a
// signal handler; the watch reads it. The handlers the watch replaced are put
// back when it is destroyed.
//
// REQUIRES: at most one watch exists at a time; a QCoreApplication exists.
// Thread safety: create, use and destroy on one thread (the user-interface thread).
class TerminationSignalWatch final : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers. Throws std::system_error when the pipe cannot be made
  // or a handler cannot be installed (nothing stays installed then).
  TerminationSignalWatch();
  ~TerminationSignalWatch() override;

  TerminationSignalWatch(const TerminationSignalWatch&) = delete;
  TerminationSignalWatch& operator=(const TerminationSignalWatch&) = delete;

 signals:
  // One of the signals arrived; `signal_number` is the last of those that arrived
  // since the previous emission.
  void requested(int signal_number);

 private:
  void Drain();

  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace cw
