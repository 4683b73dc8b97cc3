#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// Reading and writing the fixed-width field kinds other than packed decimals
// (records/PackedDecimal.h). Record bytes are std::string; numbers are
// little-endian whatever the machine.
//
// Thread safety: plain functions without state.

// Text: `value` left-aligned in `length` characters, padded with spaces or cut.
// (Reading trims trailing spaces: TrimTrailingSpaces in platform/TextUtil.h.)
std::string PadText(std::string_view value, std::size_t length);

// Auto-increment: 32-bit little-endian. A record inserted with 0 gets the next
// number from the record manager.
inline constexpr std::size_t kAutoIncrementLength = 4;
std::string EncodeAutoIncrement(std::int32_t value);
// REQUIRES: bytes.size() == kAutoIncrementLength.
std::int32_t DecodeAutoIncrement(std::string_view bytes);

// Integer: 16-bit signed little-endian.
inline constexpr std::size_t kIntegerLength = 2;
std::string EncodeInteger(std::int16_t value);
// REQUIRES: bytes.size() == kIntegerLength.
std::int16_t DecodeInteger(std::string_view bytes);

// Engine date: day (1 byte), month (1 byte), year (16-bit little-endian), as the
// record manager keeps dates. The bytes are kept as they are, so a field that
// holds no real date (all zero) reads back unchanged.
inline constexpr std::size_t kEngineDateLength = 4;
struct EngineDate {
  std::uint8_t day = 0;
  std::uint8_t month = 0;
  std::uint16_t year = 0;

  // The calendar date, absent when the parts are no real date (all zero, 31 February).
  std::optional<std::chrono::year_month_day> ToDate() const;
  // REQUIRES: date.ok(), year 1 or later.
  static EngineDate FromDate(std::chrono::year_month_day date);
  bool operator==(const EngineDate&) const = default;
};
std::string EncodeEngineDate(const EngineDate& date);
// REQUIRES: bytes.size() == kEngineDateLength.
EngineDate DecodeEngineDate(std::string_view bytes);

}  // namespace cw
