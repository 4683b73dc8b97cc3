/*
 * Reads fixed-position fields of the raw billing-rate records and builds the fixed-width keys they
 * are looked up by. Each decoder checks that the record reaches the end of the last byte it reads
 * before slicing. Rates come through UnpackScaled, whose failure makes the result absent.
 */
#include "reports/RateRecords.h"

#include <stdexcept>

#include "records/FieldCodecs.h"
#include "records/PackedDecimal.h"

namespace cw {
namespace {

struct Bytes {
  std::size_t position;  // from 1
  std::size_t length;

  // The 1-based position of the field's last byte: {49, 2} ends at 50, so a record needs at least
  // 50 bytes to hold it.
  std::size_t end() const { return position - 1 + length; }
};

constexpr Bytes kDepartment{47, 2};
constexpr Bytes kEmployeeClass{49, 2};
constexpr Bytes kEmployeeRate{11, 5};
constexpr Bytes kGroupRateFlat{15, 1};
constexpr Bytes kGroupRate{16, 5};

constexpr std::size_t kEmployeeCodeLength = 4;
constexpr std::size_t kRateCodeLength = 2;
constexpr std::size_t kGroupKeyCodeLength = 4;

std::string_view Slice(std::string_view record, Bytes bytes) {
  return record.substr(bytes.position - 1, bytes.length);
}

// A code longer than its place in a key would make a key no record can have
// and hide the caller's mistake as "no rate".
std::string Padded(std::string_view code, std::size_t length, const char* what) {
  // Codes that fit are padded by PadText to exactly `length`.
  if (code.size() > length)
    throw std::invalid_argument(std::string(what) + " \"" + std::string(code) +
                                "\" is longer than " + std::to_string(length) + " characters");
  return PadText(code, length);
}

}  // namespace

std::optional<RateHolders> DecodeRateHolders(std::string_view record) {
  // The employee class ends after the department, so this one check covers both fields.
  if (record.size() < kEmployeeClass.end()) return std::nullopt;
  return RateHolders{std::string(Slice(record, kDepartment)),
                     std::string(Slice(record, kEmployeeClass))};
}

std::optional<std::int64_t> DecodeEmployeeRate(std::string_view record) {
  if (record.size() < kEmployeeRate.end()) return std::nullopt;
  // Absent as well when UnpackScaled rejects the packed bytes.
  return UnpackScaled(Slice(record, kEmployeeRate));
}

std::optional<GroupRate> DecodeGroupRate(std::string_view record) {
  if (record.size() < kGroupRate.end()) return std::nullopt;
  const std::optional<std::int64_t> cents = UnpackScaled(Slice(record, kGroupRate));
  if (!cents) return std::nullopt;
  // Only an exact "F" marks a flat rate; a blank or any other byte means hourly.
  return GroupRate{*cents, Slice(record, kGroupRateFlat) == "F"};
}

std::string EmployeeRateKey(std::string_view employee, std::string_view rate_code) {
  return Padded(employee, kEmployeeCodeLength, "employee code") +
         Padded(rate_code, kRateCodeLength, "billing rate code");
}

std::string GroupRateKey(RateHolder holder, std::string_view holder_code, RateBasis basis,
                         std::string_view basis_code) {
  // The key is 1 + 4 + 1 + 4 = 10 characters: kEmployee, "AKB", kGroupCode and "01" give "EAKB G01
  // ".
  return static_cast<char>(holder) + Padded(holder_code, kGroupKeyCodeLength, "rate holder code") +
         static_cast<char>(basis) + Padded(basis_code, kGroupKeyCodeLength, "rate basis code");
}

}  // namespace cw
