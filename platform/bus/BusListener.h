#pragma once

#include <QLocalServer>
#include <QObject>
#include <string>

#include "platform/Status.h"
#include "platform/bus/BusDirectory.h"
#include "platform/bus/BusTypes.h"

namespace cw {

// One program instance's ear on the suite bus: a local socket in the runtime folder
// over which other programs deliver messages and activation requests, and the
// identity file by which they find it. Every message of a broadcast reaches every
// listener, this program's own included; a receiver that must ignore its own
// messages compares BusMessage::sender with instanceId().
//
// Owns its socket and identity files and removes them when destroyed.
// Thread safety: lives on the thread that created it, or the one it was moved to
// before Listen(); that thread must run an event loop for messages from other
// threads and programs to arrive. Call it only there.
// Its signals are emitted on that thread. A plain send from this thread to a
// listener of this thread is handled at once, without the socket.
class BusListener : public QObject {
  Q_OBJECT

 public:
  // `identity.pid` is filled in with this process's id.
  BusListener(std::string runtimeFolder, BusIdentity identity, QObject* parent = nullptr);
  ~BusListener() override;
  BusListener(const BusListener&) = delete;
  BusListener& operator=(const BusListener&) = delete;

  // Publishes the identity and starts listening. IOError when the runtime folder
  // cannot be made private or the socket cannot be opened.
  // REQUIRES: not yet listening.
  Status Listen();

  // "<pid>-<n>": unique among the listeners alive on this machine.
  const std::string& instanceId() const { return instanceId_; }
  const BusIdentity& identity() const { return identity_; }

  // Hands `message` to the connected slots as if it had arrived on the socket.
  // Used by the bus for senders on this listener's own thread.
  void Deliver(const BusMessage& message);
  void DeliverActivation(const std::string& sender);

 signals:
  // A message from the bus. For a plain send the sender waits until the slots return.
  void messageReceived(const cw::BusMessage& message);
  // Another instance asks this program to show its main window to the user:
  // restore it when it is minimised, else bring it to the front. `sender` is the
  // asking instance's id, empty when it has no listener yet.
  void activationRequested(const std::string& sender);

 private:
  void AcceptConnections();

  BusDirectory directory_;
  BusIdentity identity_;
  std::string instanceId_;
  QLocalServer server_;
  bool listening_ = false;
};

// A fresh instance id, for a sender that sends without listening.
std::string NewBusInstanceId();

}  // namespace cw
