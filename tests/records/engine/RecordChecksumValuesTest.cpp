// The record checksum is CRC-32C exactly, whichever way it is computed: files
// written on one processor are read on another.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "records/engine/RecordChecksum.h"

namespace cw::recmgr {
namespace {

std::string Bytes(size_t count, const std::function<char(size_t)>& at) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i)
    bytes[i] = at(i);
  return bytes;
}

TEST(RecordChecksumValuesTest, KnownCheckValuesComeOutBothWays) {
  // The standard check value and the test vectors of RFC 3720, appendix B.4.
  const struct {
    std::string bytes;
    uint32_t crc;
  } cases[] = {
      {"123456789", 0xE3069283},
      {std::string(32, '\0'), 0x8A9136AA},
      {std::string(32, '\xFF'), 0x62A8AB43},
      {Bytes(32, [](size_t i) { return static_cast<char>(i); }), 0x46DD794E},
      {Bytes(32, [](size_t i) { return static_cast<char>(31 - i); }), 0x113FDB5C},
      {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc32c(0, c.bytes), c.crc) << c.bytes.size();
    EXPECT_EQ(Crc32cPortable(0, c.bytes), c.crc) << c.bytes.size();
  }
}

TEST(RecordChecksumValuesTest, BothWaysAgreeOnEveryLengthAndAlignment) {
  std::mt19937 random(5);
  std::string bytes = Bytes(600, [&](size_t) { return static_cast<char>(random()); });
  for (size_t start = 0; start < 9; ++start) {
    for (size_t length = 0; start + length <= bytes.size(); length += 7) {
      std::string_view piece(bytes.data() + start, length);
      ASSERT_EQ(Crc32c(0, piece), Crc32cPortable(0, piece)) << start << " " << length;
      // Continuing from an earlier result is the same as one pass.
      ASSERT_EQ(Crc32c(Crc32c(0, piece.substr(0, length / 2)), piece.substr(length / 2)),
                Crc32c(0, piece));
    }
  }
}

TEST(RecordChecksumValuesTest, ThePositionIsPartOfTheRecordChecksum) {
  std::string record(393, 'x');
  EXPECT_NE(RecordChecksum(1, record), RecordChecksum(2, record));
  EXPECT_NE(RecordChecksum(1, record), Crc32c(0, record));
  std::string position1("\x01\0\0\0\0\0\0\0", 8);
  EXPECT_EQ(RecordChecksum(1, record), Crc32c(0, position1 + record));
}

}  // namespace
}  // namespace cw::recmgr
