/*
 * Exercises the bus wire format. EncodeBusFrame turns a kind and its string fields into bytes, and
 * TakeBusFrame removes one whole frame from the front of a buffer. TakeBusFrame returns nothing
 * while a frame is still incomplete, and sets a Corruption status when the bytes cannot be a valid
 * frame. EncodeBusIdentity and DecodeBusIdentity carry a BusIdentity inside an identity frame and
 * must reject any damaged form of it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/bus/BusDirectory.h"
#include "platform/bus/BusFrame.h"

namespace cw {
namespace {

using Kind = BusFrame::Kind;

// Casts each integer to char and appends it, so damaged frames can be spelled out byte by byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values)
    out.push_back(static_cast<char>(value));
  return out;
}

TEST(BusFrameTest, EveryKindSurvivesTheWireByteForByte) {
  // An embedded NUL, a carriage return, high bytes, a tab and a backslash must all come back
  // unchanged, so the encoding cannot rely on terminators or text escaping.
  const std::string awkward = std::string("A\0B", 3) + "\r\xE9\xFF\t\\";
  const BusFrame frames[] = {
      {Kind::kSend, {"CW_Msg_JustCalledFromClient", "1234-1", "ABC    Smith, Jo"}},
      {Kind::kPost, {"CW_Message_Minimize", "", awkward}},
      {Kind::kActivate, {awkward}},
      {Kind::kHandled, {}},
      {Kind::kIdentity, {"zovozuri", "TClientF", std::string(40, ' ') + "Caption", "77"}},
      {Kind::kSend, {"", "", ""}},
  };
  for (const BusFrame& frame : frames) {
    std::string buffer = EncodeBusFrame(frame);
    Status status;
    std::optional<BusFrame> decoded = TakeBusFrame(buffer, &status);
    ASSERT_TRUE(status.ok()) << status.ToString();
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(frame, *decoded);
    // An emptied buffer shows that TakeBusFrame consumed exactly one frame's bytes.
    EXPECT_TRUE(buffer.empty());
  }
}

TEST(BusFrameTest, AFrameArrivingInPiecesIsTakenOnlyWhenComplete) {
  const BusFrame first{Kind::kSend, {"name", "sender", "text"}};
  const BusFrame second{Kind::kHandled, {}};
  const std::string wire = EncodeBusFrame(first) + EncodeBusFrame(second);
  std::string buffer;
  std::vector<BusFrame> taken;
  // Bytes are fed one at a time. A partial frame must yield nothing with an ok status, and the
  // inner loop drains every frame that has become complete.
  for (char byte : wire) {
    buffer.push_back(byte);
    Status status;
    while (std::optional<BusFrame> frame = TakeBusFrame(buffer, &status))
      taken.push_back(*frame);
    ASSERT_TRUE(status.ok()) << status.ToString();
  }
  ASSERT_EQ(2u, taken.size());
  EXPECT_EQ(first, taken[0]);
  EXPECT_EQ(second, taken[1]);
}

TEST(BusFrameTest, DamagedFramesAreRefusedNotGuessed) {
  struct Case {
    const char* what;
    std::string wire;
  };
  const std::string tooLong = Bytes({0x00, 0x10, 0x00, 0x01});  // just over the limit
  // The last two cases are well-formed encodings whose field count does not fit the kind: a send
  // needs three fields and a handled answer takes none.
  const Case cases[] = {
      {"empty body", Bytes({0, 0, 0, 0})},
      {"too large", tooLong},
      {"unknown kind", Bytes({0, 0, 0, 1, 9})},
      {"kind zero", Bytes({0, 0, 0, 1, 0})},
      {"field length cut short", Bytes({0, 0, 0, 3, 1, 0, 0})},
      {"field past the end", Bytes({0, 0, 0, 6, 1, 0, 0, 0, 9, 'x'})},
      {"too few fields for a send", EncodeBusFrame({Kind::kSend, {"name", "sender"}})},
      {"fields on an answer", EncodeBusFrame({Kind::kHandled, {"x"}})},
  };
  for (const Case& c : cases) {
    std::string buffer = c.wire;
    Status status;
    // Each case must both yield no frame and report corruption, so damage is never mistaken for a
    // frame that is still arriving.
    EXPECT_FALSE(TakeBusFrame(buffer, &status).has_value()) << c.what;
    EXPECT_TRUE(status.IsCorruption()) << c.what;
  }
}

TEST(BusIdentityTest, RoundTripsAndRejectsDamage) {
  const BusIdentity identity{"CwMain", "TClientF", std::string(40, ' ') + "X\xE9", 4242};
  BusIdentity decoded;
  ASSERT_TRUE(DecodeBusIdentity(EncodeBusIdentity(identity), &decoded).ok());
  EXPECT_EQ(identity, decoded);

  // Truncated and extended encodings are refused. So are a process id of "12a" or "", and a frame
  // of another kind.
  const std::string damaged[] = {
      "",
      EncodeBusIdentity(identity).substr(0, 10),
      EncodeBusIdentity(identity) + "x",
      EncodeBusFrame({BusFrame::Kind::kIdentity, {"p", "c", "t", "12a"}}),
      EncodeBusFrame({BusFrame::Kind::kIdentity, {"p", "c", "t", ""}}),
      EncodeBusFrame({BusFrame::Kind::kActivate, {"p"}}),
  };
  for (const std::string& bytes : damaged)
    EXPECT_TRUE(DecodeBusIdentity(bytes, &decoded).IsCorruption()) << bytes;
}

}  // namespace
}  // namespace cw
