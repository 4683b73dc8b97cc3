#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// The raw billing-rate records that other programs of the suite keep, read
// through index 1 of their files. Byte positions count from 1; the program reads
// only the bytes named here.
//
// Thread safety: plain functions without state.

// Employee file YEmpl.lf (74 bytes; index 1 the employee code, bytes 5-8):
// 47-48 the department, 49-50 the employee class.
struct RateHolders {
  std::string department;      // 2 characters
  std::string employee_class;  // 2 characters
};
// Absent when `record` ends before byte 50.
std::optional<RateHolders> DecodeRateHolders(std::string_view record);

// Employee rate file Yemrt.lf (24 bytes; index 1 the employee code, bytes 5-8,
// and the billing rate code, 9-10): 11-15 the hourly rate, a 5-byte packed
// decimal with two decimals. The rate in cents; absent when `record` ends
// before byte 15 or the rate is damaged.
std::optional<std::int64_t> DecodeEmployeeRate(std::string_view record);

// Group rate file ygrate.lf (24 bytes; index 1 the 10-character key of
// GroupRateKey, bytes 5-14): 15 "F" when the rate is a flat amount for the
// transaction, 16-20 the rate as in the employee rate file.
struct GroupRate {
  std::int64_t cents = 0;
  bool flat = false;
};
// Absent when `record` ends before byte 20 or the rate is damaged.
std::optional<GroupRate> DecodeGroupRate(std::string_view record);

// Who a group rate is for: the letter that begins its key.
enum class RateHolder : char { kEmployee = 'E', kDepartment = 'D', kClass = 'M' };
// What a group rate applies to: the letter in the middle of its key.
enum class RateBasis : char { kGroupCode = 'G', kRateCode = 'R' };

// The employee rate key: `employee` in 4 characters and `rate_code` in 2, padded
// with spaces. REQUIRES: the codes fit; std::invalid_argument otherwise.
std::string EmployeeRateKey(std::string_view employee, std::string_view rate_code);
// The group rate key: holder letter, `holder_code` in 4, basis letter,
// `basis_code` in 4 ("EAKB G01  "). REQUIRES: the codes fit;
// std::invalid_argument otherwise.
std::string GroupRateKey(RateHolder holder, std::string_view holder_code, RateBasis basis,
                         std::string_view basis_code);

}  // namespace cw
