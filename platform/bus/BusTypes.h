#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace cw {

// One message on the suite bus: a suite message name ("CW_Msg_JustCalledFromClient"),
// the instance id of the listener that sends it (the receiver compares it with its
// own to ignore its own broadcasts) and a single-byte text carried byte for byte.
struct BusMessage {
  std::string name;
  std::string sender;
  std::string text;

  friend bool operator==(const BusMessage&, const BusMessage&) = default;
};

// How a broadcast waits for its receivers.
enum class SendKind {
  // Each receiver has handled the message before the broadcast returns; a receiver
  // that does not answer within BusTimeouts::send is given up.
  kSend,
  // As kSend, but each receiver is given up after BusTimeouts::sendGivingUp.
  kSendGivingUp,
  // Handed to each receiver's queue; nobody waits for it to be handled.
  kPost,
};

// The longest each receiver may take, for each kind of send. A plain send waits
// long, but never forever: a hung program must not hang the whole suite with it.
struct BusTimeouts {
  std::chrono::milliseconds send{10000};
  std::chrono::milliseconds sendGivingUp{250};
  // Connecting and writing a posted message out; posting never waits for handling.
  std::chrono::milliseconds post{250};
};

// What a listening program tells others about itself, so that they can find it:
// its program name (the base name, "zovozuri", "matters") and, for a program with
// a main window, that window's class and caption.
struct BusIdentity {
  std::string program;
  std::string windowClass;
  std::string caption;
  std::int64_t pid = 0;

  friend bool operator==(const BusIdentity&, const BusIdentity&) = default;
};

// A listener found in the runtime folder.
struct BusPeer {
  // Unique among the listeners alive on this machine; the analogue of a window handle.
  std::string instanceId;
  // Empty `program` when the listener published none (a socket of another kind).
  BusIdentity identity;
  std::string socketPath;
};

}  // namespace cw
