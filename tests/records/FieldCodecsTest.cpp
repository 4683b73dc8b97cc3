/*
 * Checks the field codecs one at a time. Text is padded with spaces or cut to a width. Signed
 * 4-byte and 2-byte integers are stored low byte first. Engine dates are stored as day, month and
 * a two-byte year, and stored bytes that make no calendar date still round-trip.
 */
#include <gtest/gtest.h>

#include "records/FieldCodecs.h"
#include "tests/records/ByteText.h"

namespace cw {
namespace {

using namespace std::chrono;
using testing::FromHex;
using testing::ToHex;

TEST(TextFieldTest, PadsAndCuts) {
  EXPECT_EQ("AB   ", PadText("AB", 5));
  EXPECT_EQ("ABCDE", PadText("ABCDEFG", 5));
  EXPECT_EQ("", PadText("AB", 0));
}

TEST(BinaryFieldTest, LittleEndianWhateverTheSign) {
  EXPECT_EQ("01 02 00 00", ToHex(EncodeAutoIncrement(0x0201)));
  EXPECT_EQ(0x04030201, DecodeAutoIncrement(FromHex("01 02 03 04")));
  EXPECT_EQ(-2, DecodeAutoIncrement(FromHex("FE FF FF FF")));
  EXPECT_EQ("FF FF", ToHex(EncodeInteger(-1)));
  EXPECT_EQ(-32768, DecodeInteger(FromHex("00 80")));
  EXPECT_EQ(300, DecodeInteger(EncodeInteger(300)));
  // A wrong byte count throws invalid_argument instead of being read short.
  EXPECT_THROW(DecodeInteger(FromHex("01")), std::invalid_argument);
  EXPECT_THROW(DecodeAutoIncrement(FromHex("01 02")), std::invalid_argument);
}

TEST(EngineDateTest, DayMonthThenYear) {
  const EngineDate date = EngineDate::FromDate(2005y / July / 5d);
  // 2005 is 0x07D5, so after day 05 and month 07 the year's low byte D5 comes before 07.
  EXPECT_EQ("05 07 D5 07", ToHex(EncodeEngineDate(date)));
  EXPECT_EQ(date, DecodeEngineDate(FromHex("05 07 D5 07")));
  EXPECT_EQ(2005y / July / 5d, date.ToDate());
  // Stored bytes that are no real date come back as they are, but no date.
  const EngineDate empty = DecodeEngineDate(FromHex("00 00 00 00"));
  EXPECT_EQ("00 00 00 00", ToHex(EncodeEngineDate(empty)));
  EXPECT_EQ(std::nullopt, empty.ToDate());
  EXPECT_EQ(std::nullopt, DecodeEngineDate(FromHex("1F 02 D5 07")).ToDate());  // 31 February
  EXPECT_THROW(EngineDate::FromDate(2005y / February / 31d), std::invalid_argument);
}

}  // namespace
}  // namespace cw
