/*
 * Encodes and decodes fixed-length field values as byte strings: space-padded text, little-endian
 * integers and four-byte engine dates. Every decoder requires the exact byte count and throws
 * std::invalid_argument otherwise, and every encoder returns exactly its field's length.
 * ReadLittleEndian and WriteLittleEndian supply the byte order to all the integer and date codecs.
 */
#include "records/FieldCodecs.h"

#include <stdexcept>

namespace cw {
namespace {

void RequireLength(std::string_view bytes, std::size_t length, const char* kind) {
  if (bytes.size() != length)
    throw std::invalid_argument(std::string(kind) + " field of " + std::to_string(bytes.size()) +
                                " bytes");
}

std::uint32_t ReadLittleEndian(std::string_view bytes) {
  std::uint32_t value = 0;
  // Walks from the last byte down, so bytes[0] ends as the least significant: "\x34\x12" gives
  // 0x1234. With more than four bytes the high ones would be shifted out.
  for (std::size_t i = bytes.size(); i-- > 0;)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
  return value;
}

std::string WriteLittleEndian(std::uint32_t value, std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    // Bits beyond `length` bytes are dropped: 0x12345 with length 2 gives "\x45\x23".
    bytes[i] = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
  return bytes;
}

}  // namespace

std::string PadText(std::string_view value, std::size_t length) {
  // Longer text is cut and shorter text padded: "AB" at length 4 gives "AB  ".
  std::string text(value.substr(0, length));
  text.resize(length, ' ');
  return text;
}

std::string EncodeAutoIncrement(std::int32_t value) {
  // The cast to unsigned writes a negative value in two's complement.
  return WriteLittleEndian(static_cast<std::uint32_t>(value), kAutoIncrementLength);
}

std::int32_t DecodeAutoIncrement(std::string_view bytes) {
  RequireLength(bytes, kAutoIncrementLength, "auto-increment");
  return static_cast<std::int32_t>(ReadLittleEndian(bytes));
}

std::string EncodeInteger(std::int16_t value) {
  return WriteLittleEndian(static_cast<std::uint16_t>(value), kIntegerLength);
}

std::int16_t DecodeInteger(std::string_view bytes) {
  RequireLength(bytes, kIntegerLength, "integer");
  // Going through uint16_t restores the sign, so the bytes FF FF read back as -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(ReadLittleEndian(bytes)));
}

std::optional<std::chrono::year_month_day> EngineDate::ToDate() const {
  // Values that form no calendar date, such as month 13 or day 31 in April, give nullopt.
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  if (!date.ok()) return std::nullopt;
  return date;
}

EngineDate EngineDate::FromDate(std::chrono::year_month_day date) {
  // Year 0 and earlier are rejected because the year is stored unsigned.
  if (!date.ok() || static_cast<int>(date.year()) < 1)
    throw std::invalid_argument("engine date of an invalid or negative date");
  EngineDate result;
  result.day = static_cast<std::uint8_t>(static_cast<unsigned>(date.day()));
  result.month = static_cast<std::uint8_t>(static_cast<unsigned>(date.month()));
  result.year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
  return result;
}

std::string EncodeEngineDate(const EngineDate& date) {
  std::string bytes;
  // The layout is day byte, month byte, then the year little-endian: 2025-03-12 gives 0C 03 E9 07.
  bytes += static_cast<char>(date.day);
  bytes += static_cast<char>(date.month);
  bytes += WriteLittleEndian(date.year, 2);
  return bytes;
}

EngineDate DecodeEngineDate(std::string_view bytes) {
  RequireLength(bytes, kEngineDateLength, "engine date");
  EngineDate date;
  date.day = static_cast<std::uint8_t>(bytes[0]);
  date.month = static_cast<std::uint8_t>(bytes[1]);
  // No check is made here; ToDate is where impossible values show up.
  date.year = static_cast<std::uint16_t>(ReadLittleEndian(bytes.substr(2)));
  return date;
}

}  // namespace cw
