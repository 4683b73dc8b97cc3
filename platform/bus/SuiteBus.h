#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bus/BusDirectory.h"
#include "platform/bus/BusTypes.h"

namespace cw {

// How a broadcast went: receivers that handled the message (or, for a post, took
// it into their queue), receivers given up after their time limit or that hung up
// without answering, and sockets of ended programs that were removed.
struct BroadcastOutcome {
  int handled = 0;
  int unanswered = 0;
  int staleRemoved = 0;

  friend bool operator==(const BroadcastOutcome&, const BroadcastOutcome&) = default;
};

// Sending on the suite bus: broadcasts to every listener of a runtime folder, and
// finding one listener by what it says about itself. Receivers are served one after
// the other, in the order of their instance ids. Listeners of the calling thread are
// handled directly (a post to them is queued on the thread's event loop); all others
// through their sockets, the calling thread blocking for at most the time limit of
// the send kind for each receiver.
//
// While it waits for a receiver, the calling thread serves nothing: a receiver
// that sends to the waiting thread from its handler is itself held until one of
// the two gives up. Receivers that must answer a message by sending post or queue
// their answer.
//
// Holds no connections between calls. Thread safety: any thread, one call at a
// time per object.
class SuiteBus {
 public:
  explicit SuiteBus(std::string runtimeFolder, BusTimeouts timeouts = {});

  const std::string& runtimeFolder() const { return directory_.folder(); }

  // Delivers `message` to every listener, the sender's own included.
  BroadcastOutcome Broadcast(const BusMessage& message, SendKind kind);

  // Delivers `message` to one listener, as a plain send. False when it did not
  // answer in time or is gone.
  bool SendTo(const BusPeer& peer, const BusMessage& message);

  // Asks `peer`'s program to restore or raise its main window and waits for it
  // like a plain send. `sender` is the asking instance's id, or empty.
  bool RequestActivation(const BusPeer& peer, const std::string& sender);

  // The first live listener with this window class and caption (exactly).
  std::optional<BusPeer> FindByWindow(std::string_view windowClass, std::string_view caption);
  // The first live listener of this program, its name compared without regard to case.
  std::optional<BusPeer> FindByProgram(std::string_view program);
  // The live listener of the process `pid`, if it listens.
  std::optional<BusPeer> FindByProcess(std::int64_t pid);

 private:
  enum class Reach { kHandled, kUnanswered, kStale, kGone };

  template <typename Matches>
  std::optional<BusPeer> FindLive(Matches matches);
  Reach Exchange(const BusPeer& peer, const std::string& frame, bool awaitAnswer,
                 std::chrono::milliseconds limit);
  bool IsLive(const BusPeer& peer);

  BusDirectory directory_;
  BusTimeouts timeouts_;
};

}  // namespace cw
