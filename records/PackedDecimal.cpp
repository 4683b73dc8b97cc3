#include "records/PackedDecimal.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace cw {
namespace {

constexpr std::uint8_t kPositiveSign = 0xF;
constexpr std::uint8_t kNegativeSign = 0xD;

std::int64_t PowerOfTen(int exponent) {
  std::int64_t result = 1;
  for (int i = 0; i < exponent; ++i)
    result *= 10;
  return result;
}

void RequireShape(int length, int decimals) {
  if (!IsPackedDecimalShape(length, decimals))
    throw std::invalid_argument("packed decimal of " + std::to_string(length) + " bytes with " +
                                std::to_string(decimals) + " decimals");
}

std::optional<std::string> Pack(std::uint64_t magnitude, bool negative, int length) {
  const int digits = 2 * length - 1;
  if (magnitude >= static_cast<std::uint64_t>(PowerOfTen(digits))) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  // The last byte holds the last digit and the sign; fill from the back.
  std::uint8_t low = negative ? kNegativeSign : kPositiveSign;
  for (int i = length - 1; i >= 0; --i) {
    std::uint8_t high = static_cast<std::uint8_t>(magnitude % 10);
    magnitude /= 10;
    bytes[static_cast<std::size_t>(i)] = static_cast<char>((high << 4) | low);
    low = static_cast<std::uint8_t>(magnitude % 10);
    magnitude /= 10;
  }
  return bytes;
}

// |value| written with the fewest decimal digits that read back as the same
// number, split at the decimal point. Independent of the workstation's locale.
struct DecimalText {
  std::string whole;     // no leading zeros; empty for 0
  std::string fraction;  // as many digits as needed
};

DecimalText ShortestDecimal(double magnitude) {
  char text[512];  // the longest shortest form of a double in fixed notation is ~330
  auto [end, error] = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed);
  if (error != std::errc()) throw std::logic_error("number does not fit its text");
  std::string_view all(text, static_cast<std::size_t>(end - text));
  DecimalText result;
  const std::size_t point = all.find('.');
  std::string_view whole = all.substr(0, point);
  while (!whole.empty() && whole.front() == '0')
    whole.remove_prefix(1);
  result.whole = whole;
  if (point != std::string_view::npos) result.fraction = all.substr(point + 1);
  return result;
}

// The first `count` digits of `fraction` as an integer, padded with zeros.
std::int64_t LeadingDigits(const std::string& fraction, int count) {
  std::int64_t result = 0;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    result = result * 10 + (at < fraction.size() ? fraction[at] - '0' : 0);
  }
  return result;
}

bool AnyNonZeroFrom(const std::string& fraction, int from) {
  for (std::size_t i = static_cast<std::size_t>(from); i < fraction.size(); ++i) {
    if (fraction[i] != '0') return true;
  }
  return false;
}

std::int64_t WholeValue(const std::string& whole) {
  std::int64_t result = 0;
  for (char digit : whole)
    result = result * 10 + (digit - '0');
  return result;
}

}  // namespace

bool IsPackedDecimalShape(int length, int decimals) {
  return length >= 1 && length <= kMaxPackedDecimalLength && decimals >= 0 &&
         decimals <= 2 * length - 1;
}

std::optional<std::int64_t> UnpackScaled(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(kMaxPackedDecimalLength))
    return std::nullopt;
  std::int64_t magnitude = 0;
  const std::size_t nibbles = bytes.size() * 2;
  for (std::size_t i = 0; i + 1 < nibbles; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i / 2]);
    const int digit = (i % 2 == 0) ? byte >> 4 : byte & 0x0F;
    if (digit > 9) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  const auto sign = static_cast<std::uint8_t>(bytes.back()) & 0x0F;
  return sign == kPositiveSign ? magnitude : -magnitude;
}

double ScaledToDouble(std::int64_t scaled, int decimals) {
  // Both operands are exact doubles for 11 digits and up to 22 decimals, so the
  // quotient is the double nearest the decimal value.
  return static_cast<double>(scaled) / static_cast<double>(PowerOfTen(decimals));
}

std::optional<std::string> PackScaled(std::int64_t scaled, int length) {
  RequireShape(length, 0);
  const bool negative = scaled < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  return Pack(magnitude, negative, length);
}

std::optional<std::string> PackValue(double value, int length, int decimals) {
  RequireShape(length, decimals);
  if (!std::isfinite(value)) return std::nullopt;
  const int whole_digits = 2 * length - 1 - decimals;
  const DecimalText text = ShortestDecimal(std::fabs(value));
  if (text.whole.size() > static_cast<std::size_t>(whole_digits)) return std::nullopt;

  // The range test compares exactly, in units of 10^-precision, against the
  // largest value plus the tolerance of 0.004. With at most 11 digits and at
  // most 11 decimals every figure stays below 10^15.
  const int precision = decimals > 3 ? decimals : 3;
  const std::int64_t value_units =
      WholeValue(text.whole) * PowerOfTen(precision) + LeadingDigits(text.fraction, precision);
  const std::int64_t limit_units =
      (PowerOfTen(whole_digits + decimals) - 1) * PowerOfTen(precision - decimals) +
      4 * PowerOfTen(precision - 3);
  if (value_units > limit_units ||
      (value_units == limit_units && AnyNonZeroFrom(text.fraction, precision)))
    return std::nullopt;

  std::int64_t scaled =
      WholeValue(text.whole) * PowerOfTen(decimals) + LeadingDigits(text.fraction, decimals);
  const std::size_t next = static_cast<std::size_t>(decimals);
  if (next < text.fraction.size() && text.fraction[next] >= '5') ++scaled;
  return Pack(static_cast<std::uint64_t>(scaled), value < 0, length);
}

}  // namespace cw
