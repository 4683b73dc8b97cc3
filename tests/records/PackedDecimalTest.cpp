#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "records/PackedDecimal.h"
#include "tests/records/ByteText.h"

namespace cw {
namespace {

using testing::FromHex;
using testing::ToHex;

struct ReadCase {
  const char* bytes;
  std::int64_t scaled;
};

TEST(PackedDecimalReadTest, ReadsDigitsAndSign) {
  const ReadCase cases[] = {
      {"01 23 45 6F", 123456},             // 1234.56 with 2 decimals
      {"00 00 7D", -7},                    // D is negative
      {"00 00 00 00 00 00", 0},            // an empty record: sign 0, -0
      {"00 00 00 00 00 1D", -1},           // -0.01
      {"99 99 99 99 99 9F", 99999999999},  // the largest 6-byte field
      {"00 1C", -1},                       // any sign but F is negative
      {"00 1A", -1},
      {"00 00 50 0F", 500},  // 5.00
      {"00 00 50 0D", -500},
      {"00 00 05 0F", 50},  // 0.50
      {"7F", 7},            // one byte: one digit
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(c.scaled, UnpackScaled(FromHex(c.bytes)));
  }
}

TEST(PackedDecimalReadTest, RefusesDamagedOrOversizedFields) {
  const char* damaged[] = {
      "",                      // no bytes
      "0A 0F",                 // digit nibble A
      "F0 0F",                 // digit nibble F in front
      "00 00 00 00 00 00 1F",  // 7 bytes: beyond the longest field
  };
  for (const char* bytes : damaged) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(std::nullopt, UnpackScaled(FromHex(bytes)));
  }
}

TEST(PackedDecimalReadTest, ScaledValueBecomesTheNearestNumber) {
  EXPECT_EQ(1234.56, ScaledToDouble(123456, 2));
  EXPECT_EQ(-1234.5, ScaledToDouble(-123450, 2));
  EXPECT_EQ(999999999.99, ScaledToDouble(99999999999, 2));
  EXPECT_EQ(0.0001, ScaledToDouble(1, 4));
  EXPECT_EQ(-7.0, ScaledToDouble(-7, 0));
}

struct WriteCase {
  double value;
  int length;
  int decimals;
  const char* bytes;  // nullptr: refused
};

TEST(PackedDecimalWriteTest, WritesRoundsAndRefuses) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const WriteCase cases[] = {
      {1234.56, 4, 2, "01 23 45 6F"},
      {-1234.5, 4, 2, "01 23 45 0D"},
      {-7, 3, 0, "00 00 7D"},
      {0, 3, 0, "00 00 0F"},
      {-0.0, 3, 0, "00 00 0F"},  // not below zero
      {-0.01, 6, 2, "00 00 00 00 00 1D"},
      {999999999.99, 6, 2, "99 99 99 99 99 9F"},
      // The tolerance of 0.004 above the largest value, decided exactly.
      {999999999.994, 6, 2, "99 99 99 99 99 9F"},
      {-999999999.994, 6, 2, "99 99 99 99 99 9D"},
      {999999999.995, 6, 2, nullptr},
      {999999999.9949, 6, 2, nullptr},
      {1e10, 6, 2, nullptr},
      {999, 2, 0, "99 9F"},
      {999.004, 2, 0, "99 9F"},
      {999.005, 2, 0, nullptr},
      {1000, 2, 0, nullptr},
      {-1000, 2, 0, nullptr},
      // Rounding is half away from zero on the value as written in decimal,
      // not on its binary approximation (2.675 is 2.67499999... in binary).
      {1.005, 3, 2, "00 10 1F"},
      {2.675, 3, 2, "00 26 8F"},
      {0.5, 2, 0, "00 1F"},
      {-0.5, 2, 0, "00 1D"},
      {0.49999, 2, 0, "00 0F"},
      {-0.001, 3, 2, "00 00 0D"},  // rounds to zero, keeps its sign
      {1e-300, 2, 0, "00 0F"},
      {12.5, 4, 4, "01 25 00 0F"},
      // With three decimals the tolerance still admits a value that would round
      // to a digit more than the field holds.
      {99.9994, 3, 3, "99 99 9F"},
      {99.9996, 3, 3, nullptr},
      {1e300, 6, 2, nullptr},
      {nan, 6, 2, nullptr},
      {inf, 6, 2, nullptr},
      {-inf, 6, 2, nullptr},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.value << " in " << c.length << " bytes, " << c.decimals << " decimals");
    const std::optional<std::string> packed = PackValue(c.value, c.length, c.decimals);
    if (c.bytes == nullptr) {
      EXPECT_EQ(std::nullopt, packed) << ToHex(packed.value_or(""));
    } else {
      ASSERT_TRUE(packed.has_value());
      EXPECT_EQ(c.bytes, ToHex(*packed));
    }
  }
}

TEST(PackedDecimalWriteTest, ScaledValuesRoundTrip) {
  const std::int64_t values[] = {0, 1, -1, 123450, -123450, 99999999999, -99999999999};
  for (std::int64_t value : values) {
    SCOPED_TRACE(value);
    const std::optional<std::string> packed = PackScaled(value, 6);
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(value, UnpackScaled(*packed));
  }
  EXPECT_EQ("01 23 45 0D", ToHex(PackScaled(-123450, 4).value()));
  EXPECT_EQ(std::nullopt, PackScaled(10000000, 4));
  EXPECT_EQ(std::nullopt, PackScaled(-10000000, 4));
}

TEST(PackedDecimalWriteTest, RefusesShapesItCannotHold) {
  EXPECT_FALSE(IsPackedDecimalShape(0, 0));
  EXPECT_FALSE(IsPackedDecimalShape(7, 0));
  EXPECT_FALSE(IsPackedDecimalShape(2, 4));
  EXPECT_FALSE(IsPackedDecimalShape(2, -1));
  EXPECT_TRUE(IsPackedDecimalShape(2, 3));
  EXPECT_THROW(PackValue(1, 7, 0), std::invalid_argument);
  EXPECT_THROW(PackScaled(1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace cw
