/*
 * Encodes and decodes the length-prefixed frames declared in BusFrame.h. EncodeBusFrame builds the
 * body (the kind byte, then each field with its length) and prefixes the body's size; TakeBusFrame
 * parses one frame off the front of a stream buffer and leaves the buffer as it was unless a whole
 * valid frame was read. FieldCountOf ties each kind to its field count, so a new kind needs a case
 * there.
 */
#include "platform/bus/BusFrame.h"

#include <cstdint>

namespace cw {
namespace {

constexpr std::size_t kLengthSize = 4;

// Writes the low 32 bits, most significant byte first: 258 becomes 00 00 01 02.
void AppendLength(std::string& out, std::size_t length) {
  const auto value = static_cast<std::uint32_t>(length);
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The caller must ensure four bytes from `at`; the unsigned char cast keeps bytes above 0x7F from
// sign-extending.
std::size_t ReadLength(const std::string& in, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < kLengthSize; ++i)
    value = (value << 8) | static_cast<unsigned char>(in[at + i]);
  return value;
}

// Takes the raw byte, so a value that is no enumerator falls through the switch to nothing.
std::optional<std::size_t> FieldCountOf(unsigned char kind) {
  switch (static_cast<BusFrame::Kind>(kind)) {
    case BusFrame::Kind::kSend:
    case BusFrame::Kind::kPost:
      return 3;
    case BusFrame::Kind::kActivate:
      return 1;
    case BusFrame::Kind::kHandled:
      return 0;
    case BusFrame::Kind::kIdentity:
      return 4;
  }
  return std::nullopt;
}

}  // namespace

std::string EncodeBusFrame(const BusFrame& frame) {
  // Example: kActivate with the field "ab" gives the body 03 00 00 00 02 'a' 'b' (7 bytes), sent
  // as 00 00 00 07 and then the body, 11 bytes in all.
  std::string body(1, static_cast<char>(frame.kind));
  for (const std::string& field : frame.fields) {
    AppendLength(body, field.size());
    body += field;
  }
  std::string out;
  AppendLength(out, body.size());
  return out + body;
}

std::optional<BusFrame> TakeBusFrame(std::string& buffer, Status* status) {
  *status = Status::Ok();
  if (buffer.size() < kLengthSize) return std::nullopt;
  const std::size_t bodySize = ReadLength(buffer, 0);
  // Zero is refused because every body holds at least the kind byte; the limit is checked before
  // waiting for the rest, so a damaged length never makes a reader wait for up to 4 GiB.
  if (bodySize == 0 || bodySize > kMaxBusFrameBody) {
    *status = Status::Corruption("Bus frame of " + std::to_string(bodySize) + " bytes");
    return std::nullopt;
  }
  // Incomplete: the status stays Ok and the buffer untouched, so the caller appends more bytes and
  // calls again.
  if (buffer.size() < kLengthSize + bodySize) return std::nullopt;

  const std::string body = buffer.substr(kLengthSize, bodySize);
  const auto kind = static_cast<unsigned char>(body[0]);
  const std::optional<std::size_t> fieldCount = FieldCountOf(kind);
  if (!fieldCount) {
    *status = Status::Corruption("Bus frame of unknown kind " + std::to_string(kind));
    return std::nullopt;
  }
  BusFrame frame;
  frame.kind = static_cast<BusFrame::Kind>(kind);
  std::size_t at = 1;
  // The wire carries no field count; fields run to the end of the body and their number is checked
  // afterwards.
  while (at < body.size()) {
    if (body.size() - at < kLengthSize) {
      *status = Status::Corruption("Bus frame with a cut field length");
      return std::nullopt;
    }
    const std::size_t length = ReadLength(body, at);
    at += kLengthSize;
    // Compared against the space left rather than as at + length, so a huge length cannot
    // overflow.
    if (length > body.size() - at) {
      *status = Status::Corruption("Bus frame field runs past the frame");
      return std::nullopt;
    }
    frame.fields.push_back(body.substr(at, length));
    at += length;
  }
  if (frame.fields.size() != *fieldCount) {
    *status = Status::Corruption("Bus frame with " + std::to_string(frame.fields.size()) +
                                 " fields, expected " + std::to_string(*fieldCount));
    return std::nullopt;
  }
  // The buffer is shortened only here, so every error path leaves it as it was.
  buffer.erase(0, kLengthSize + bodySize);
  return frame;
}

}  // namespace cw
