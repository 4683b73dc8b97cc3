#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Status.h"

namespace cw {

// One unit of the bus's wire format: a kind and a list of byte strings. On the wire
// a frame is its body length (4 bytes, big-endian), the kind (1 byte) and each
// field as its length (4 bytes, big-endian) and its bytes, so any byte, NUL
// included, travels unchanged.
struct BusFrame {
  enum class Kind : unsigned char {
    // name, sender, text; the receiver answers kHandled once it has handled it.
    kSend = 1,
    // name, sender, text; no answer.
    kPost = 2,
    // sender; asks the receiving program to bring its main window to the user.
    kActivate = 3,
    // no fields; the answer to kSend and kActivate.
    kHandled = 4,
    // program, window class, caption, pid: the identity file beside a socket.
    kIdentity = 5,
  };

  Kind kind = Kind::kHandled;
  std::vector<std::string> fields;

  friend bool operator==(const BusFrame&, const BusFrame&) = default;
};

// Frames larger than this are refused as damaged: bus texts are a few hundred bytes.
inline constexpr std::size_t kMaxBusFrameBody = 1 << 20;

std::string EncodeBusFrame(const BusFrame& frame);

// Takes the first complete frame off the front of `buffer`.
// Returns nothing, with `buffer` untouched and *status Ok, while the frame is still
// incomplete; returns nothing with Corruption (the stream is then unusable) for a
// frame that is too large, of an unknown kind, with fields running past its end
// or with the wrong number of fields for its kind.
std::optional<BusFrame> TakeBusFrame(std::string& buffer, Status* status);

}  // namespace cw
