/*
 * Tests the key builders and record decoders for rates. EmployeeRateKey and GroupRateKey pad each
 * code to its fixed place and throw invalid_argument when a code is too long for it.
 * DecodeRateHolders reads an employee's department and class from offsets 46-49.
 * DecodeEmployeeRate reads a five-byte packed rate in cents from offset 10. DecodeGroupRate reads
 * one from offset 15, together with a flat flag at offset 14. A record that is too short, or a
 * rate with a bad digit, gives nullopt.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "records/PackedDecimal.h"
#include "reports/RateRecords.h"

namespace cw {
namespace {

TEST(RateRecordsTest, KeysPadEachCodeToItsPlace) {
  // The employee code is padded to 4 characters and the rate code to 2, so "AKB" and "A1" give
  // "AKB A1", and "TEMP" and "B" give "TEMPB ".
  EXPECT_EQ("AKB A1", EmployeeRateKey("AKB", "A1"));
  EXPECT_EQ("TEMPB ", EmployeeRateKey("TEMP", "B"));
  // A group key is 10 characters: the holder letter (E, D or M), the holder code padded to 4, the
  // basis letter (G or R), and the basis code padded to 4.
  EXPECT_EQ("EAKB G01  ", GroupRateKey(RateHolder::kEmployee, "AKB", RateBasis::kGroupCode, "01"));
  EXPECT_EQ("DLT  R    ", GroupRateKey(RateHolder::kDepartment, "LT", RateBasis::kRateCode, "  "));
  EXPECT_EQ("MPL  RB1  ", GroupRateKey(RateHolder::kClass, "PL", RateBasis::kRateCode, "B1"));
}

TEST(RateRecordsTest, ACodeTooLongForItsPlaceIsRefused) {
  // Five characters exceed the 4-character employee place, and "A1X" exceeds the 2-character rate
  // code place.
  EXPECT_THROW(EmployeeRateKey("AKBXY", "A1"), std::invalid_argument);
  EXPECT_THROW(EmployeeRateKey("AKB", "A1X"), std::invalid_argument);
  EXPECT_THROW(GroupRateKey(RateHolder::kEmployee, "AKBXY", RateBasis::kGroupCode, "01"),
               std::invalid_argument);
  EXPECT_THROW(GroupRateKey(RateHolder::kEmployee, "AKB", RateBasis::kGroupCode, "01234"),
               std::invalid_argument);
}

std::string EmployeeRecord(const std::string& department, const std::string& employee_class) {
  std::string record(74, ' ');
  // The department goes at offsets 46-47 and the class at 48-49. DecodeRateHolders therefore needs
  // at least 50 bytes, which is why cutting the record to 49 fails.
  record.replace(46, 2, department);
  record.replace(48, 2, employee_class);
  return record;
}

TEST(RateRecordsTest, EmployeeGivesItsDepartmentAndClass) {
  const std::optional<RateHolders> holders = DecodeRateHolders(EmployeeRecord("LT", "PT"));
  ASSERT_TRUE(holders);
  EXPECT_EQ("LT", holders->department);
  EXPECT_EQ("PT", holders->employee_class);
  EXPECT_FALSE(DecodeRateHolders(EmployeeRecord("LT", "PT").substr(0, 49)));
  EXPECT_TRUE(DecodeRateHolders(EmployeeRecord("LT", "PT").substr(0, 50)));
}

std::string RateRecord(std::size_t rate_offset, const std::string& rate, char flat = ' ') {
  std::string record(24, ' ');
  record[14] = flat;
  // The employee rate at offset 10 covers offsets 10-14, so it overwrites the flag byte, which
  // only the group rate reads.
  record.replace(rate_offset, rate.size(), rate);
  return record;
}

TEST(RateRecordsTest, RatesAreReadFromTheirPlaces) {
  const std::string rate = *PackScaled(35000, 5);
  EXPECT_EQ(35000, DecodeEmployeeRate(RateRecord(10, rate)));

  const std::optional<GroupRate> flat = DecodeGroupRate(RateRecord(15, rate, 'F'));
  ASSERT_TRUE(flat);
  EXPECT_EQ(35000, flat->cents);
  EXPECT_TRUE(flat->flat);
  // Only an uppercase 'F' marks a flat rate. A lowercase 'f', 'N', a space or NUL all decode as
  // hourly.
  for (char flag : {' ', 'f', 'N', '\0'}) {
    const std::optional<GroupRate> hourly = DecodeGroupRate(RateRecord(15, rate, flag));
    ASSERT_TRUE(hourly);
    EXPECT_FALSE(hourly->flat) << "flag " << static_cast<int>(flag);
  }
  EXPECT_EQ(-1250, DecodeEmployeeRate(RateRecord(10, *PackScaled(-1250, 5))));
}

TEST(RateRecordsTest, AShortRecordOrDamagedRateHasNoRate) {
  const std::string rate = *PackScaled(35000, 5);
  // The employee rate needs 15 bytes (offset 10 + 5) and the group rate needs 20 bytes (offset 15
  // + 5), so each record here is one byte short.
  EXPECT_EQ(std::nullopt, DecodeEmployeeRate(RateRecord(10, rate).substr(0, 14)));
  EXPECT_EQ(std::nullopt, DecodeGroupRate(RateRecord(15, rate).substr(0, 19)));
  // A digit nibble above 9.
  EXPECT_EQ(std::nullopt,
            DecodeEmployeeRate(RateRecord(10, std::string("\x00\x00\x00\x0A\x0F", 5))));
  // The nibble B in the fourth byte is a bad digit in the group rate's field.
  EXPECT_EQ(std::nullopt, DecodeGroupRate(RateRecord(15, std::string("\x00\x00\x00\xB0\x0F", 5))));
}

}  // namespace
}  // namespace cw
