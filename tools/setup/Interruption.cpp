/*
 * Turns SIGINT, SIGHUP and SIGTERM into a noted signal number while a guard lives and restores the
 * earlier handlers when it goes. ThrowIfInterrupted then raises Interrupted at a point the work
 * itself chooses.
 */
#include "tools/setup/Interruption.h"

#include <cstring>
#include <string>

namespace cw::setup {
namespace {

constexpr int kSignals[] = {SIGINT, SIGHUP, SIGTERM};

// The handler writes only this sig_atomic_t; zero means nothing was noted, and a later signal
// replaces an earlier one.
volatile std::sig_atomic_t noted_signal = 0;

void Note(int signal_number) {
  noted_signal = signal_number;
}

}  // namespace

Interrupted::Interrupted(int signal_number)
    : SetupError(std::string("Stopped by ") +
                 (signal_number == SIGINT ? "Ctrl-C" : ::strsignal(signal_number)) + "."),
      signal_number_(signal_number) {}

InterruptionGuard::InterruptionGuard() {
  // Cleared first, so a signal noted under an earlier guard cannot stop this work.
  noted_signal = 0;
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i)
    sigaction(kSignals[i], &action, &previous_[i]);
}

InterruptionGuard::~InterruptionGuard() {
  for (size_t i = 0; i < std::size(kSignals); ++i)
    sigaction(kSignals[i], &previous_[i], nullptr);
  noted_signal = 0;
}

void ThrowIfInterrupted() {
  if (int signal_number = noted_signal) throw Interrupted(signal_number);
}

}  // namespace cw::setup
