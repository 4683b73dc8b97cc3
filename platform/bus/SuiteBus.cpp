/*
 * Delivers bus frames to the listeners in the runtime folder's directory, which is listed afresh
 * on each call. Listeners of the calling thread are served in-process; all others get a short
 * QLocalSocket exchange. Exchange classifies each receiver as handled, unanswered, stale or gone,
 * and withdraws sockets that the directory judges left behind. The Find methods share FindLive,
 * which returns the first matching peer that IsLive confirms by connecting.
 */
#include "platform/bus/SuiteBus.h"

#include <QLocalSocket>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <chrono>

#include "platform/TextUtil.h"
#include "platform/bus/BusFrame.h"
#include "platform/bus/BusListener.h"
#include "platform/bus/LocalListeners.h"

namespace cw {
namespace {

using Clock = std::chrono::steady_clock;

// Time left until the deadline, clamped at 0, so that a passed deadline never reaches Qt's wait
// calls as a negative value (-1 there means no limit). With a 500 ms limit and 200 ms spent
// connecting, 300 ms remain for writing and reading.
int RemainingMs(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left, 0));
}

std::string MessageFrame(const BusMessage& message, BusFrame::Kind kind) {
  return EncodeBusFrame({kind, {message.name, message.sender, message.text}});
}

}  // namespace

SuiteBus::SuiteBus(std::string runtimeFolder, BusTimeouts timeouts)
    : directory_(std::move(runtimeFolder)), timeouts_(timeouts) {}

BroadcastOutcome SuiteBus::Broadcast(const BusMessage& message, SendKind kind) {
  const bool post = kind == SendKind::kPost;
  const std::string frame =
      MessageFrame(message, post ? BusFrame::Kind::kPost : BusFrame::Kind::kSend);
  // Only kPost is framed as a post; kSendGivingUp is framed as a send and differs only in its
  // limit.
  const std::chrono::milliseconds limit = kind == SendKind::kSend           ? timeouts_.send
                                          : kind == SendKind::kSendGivingUp ? timeouts_.sendGivingUp
                                                                            : timeouts_.post;
  BroadcastOutcome outcome;
  for (const BusPeer& peer : directory_.ListSockets()) {
    // A queued post is tied to the listener as its context, so it is dropped if the listener is
    // destroyed first. It counts as handled either way.
    if (QPointer<BusListener> local = LocalListenerOnThisThread(peer.instanceId)) {
      if (post)
        QMetaObject::invokeMethod(
            local, [local, message] { local->Deliver(message); }, Qt::QueuedConnection);
      else
        local->Deliver(message);
      ++outcome.handled;
      continue;
    }
    // Posts await no answer. kGone adds to no count.
    switch (Exchange(peer, frame, !post, limit)) {
      case Reach::kHandled:
        ++outcome.handled;
        break;
      case Reach::kUnanswered:
        ++outcome.unanswered;
        break;
      case Reach::kStale:
        ++outcome.staleRemoved;
        break;
      case Reach::kGone:
        break;
    }
  }
  return outcome;
}

bool SuiteBus::SendTo(const BusPeer& peer, const BusMessage& message) {
  if (QPointer<BusListener> local = LocalListenerOnThisThread(peer.instanceId)) {
    local->Deliver(message);
    return true;
  }
  return Exchange(peer, MessageFrame(message, BusFrame::Kind::kSend), true, timeouts_.send) ==
         Reach::kHandled;
}

bool SuiteBus::RequestActivation(const BusPeer& peer, const std::string& sender) {
  if (QPointer<BusListener> local = LocalListenerOnThisThread(peer.instanceId)) {
    local->DeliverActivation(sender);
    return true;
  }
  return Exchange(peer, EncodeBusFrame({BusFrame::Kind::kActivate, {sender}}), true,
                  timeouts_.send) == Reach::kHandled;
}

std::optional<BusPeer> SuiteBus::FindByWindow(std::string_view windowClass,
                                              std::string_view caption) {
  return FindLive([&](const BusIdentity& identity) {
    return identity.windowClass == windowClass && identity.caption == caption;
  });
}

std::optional<BusPeer> SuiteBus::FindByProgram(std::string_view program) {
  return FindLive([&](const BusIdentity& identity) {
    return !identity.program.empty() && EqualsIgnoringCase(identity.program, program);
  });
}

std::optional<BusPeer> SuiteBus::FindByProcess(std::int64_t pid) {
  return FindLive([&](const BusIdentity& identity) { return identity.pid == pid; });
}

template <typename Matches>
std::optional<BusPeer> SuiteBus::FindLive(Matches matches) {
  for (BusPeer& peer : directory_.ListSockets()) {
    // Peers whose identity carries pid 0 are passed over.
    if (peer.identity.pid != 0 && matches(peer.identity) && IsLive(peer)) return std::move(peer);
  }
  return std::nullopt;
}

bool SuiteBus::IsLive(const BusPeer& peer) {
  if (LocalListenerOnThisThread(peer.instanceId)) return true;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(peer.socketPath));
  // Connecting is enough to count as live. No frame is sent, and the attempt is bounded by the
  // sendGivingUp limit.
  if (socket.waitForConnected(static_cast<int>(timeouts_.sendGivingUp.count()))) return true;
  if (socket.error() == QLocalSocket::ConnectionRefusedError && directory_.LeftBehind(peer))
    directory_.Withdraw(peer.instanceId);
  return false;
}

SuiteBus::Reach SuiteBus::Exchange(const BusPeer& peer, const std::string& frame, bool awaitAnswer,
                                   std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(peer.socketPath));
  if (!socket.waitForConnected(RemainingMs(deadline))) {
    switch (socket.error()) {
      case QLocalSocket::ConnectionRefusedError:
        // Refused but not left behind: the listener may still be there, so it counts as unanswered
        // and keeps its entry.
        if (!directory_.LeftBehind(peer)) return Reach::kUnanswered;
        directory_.Withdraw(peer.instanceId);
        return Reach::kStale;
      case QLocalSocket::ServerNotFoundError:
        return Reach::kGone;  // ended and cleaned up since the folder was listed
      default:
        return Reach::kUnanswered;
    }
  }
  socket.write(frame.data(), static_cast<qint64>(frame.size()));
  // Writes until Qt's buffer is empty, with each wait bounded by what remains of the one deadline.
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(RemainingMs(deadline))) return Reach::kUnanswered;
  }
  if (!awaitAnswer) {
    socket.disconnectFromServer();
    return Reach::kHandled;
  }
  std::string received;
  for (;;) {
    Status status;
    // TakeBusFrame takes a whole frame from the bytes gathered so far. A bad status, a peer that
    // closes or stays silent until the deadline, or any answer other than kHandled ends as
    // unanswered.
    if (std::optional<BusFrame> answer = TakeBusFrame(received, &status))
      return answer->kind == BusFrame::Kind::kHandled ? Reach::kHandled : Reach::kUnanswered;
    if (!status.ok() || !socket.waitForReadyRead(RemainingMs(deadline))) return Reach::kUnanswered;
    const QByteArray bytes = socket.readAll();
    received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
}

}  // namespace cw
