#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// Packed decimals as the record files store amounts, hours and counts.
//
// A field of L bytes holds 2L - 1 decimal digits and a sign nibble, read from the
// first byte to the last, high nibble before low nibble; the last nibble is the
// sign. Writers put 0xF for zero or more and 0xD below zero; readers take 0xF as
// positive and every other sign as negative. The field's decimals say where the
// decimal point goes. 1234.56 with 2 decimals in 4 bytes is 01 23 45 6F.
//
// Values travel as "scaled" integers (the value times 10^decimals) so that no
// conversion depends on binary fractions or on the workstation's number format.
//
// Thread safety: plain functions without state.

// The longest field the program reads or writes; 11 digits.
inline constexpr int kMaxPackedDecimalLength = 6;

// The refusal of a value too large for its field.
inline constexpr char kValueExceedsRangeMessage[] = "Value exceeds allowable range.";

// Whether a field of `length` bytes with `decimals` decimals can be read and
// written: 1 <= length <= kMaxPackedDecimalLength, 0 <= decimals <= 2 * length - 1.
bool IsPackedDecimalShape(int length, int decimals);

// The scaled value stored in `bytes`. Absent when the length is not 1 to
// kMaxPackedDecimalLength or a digit nibble is not 0 to 9 (a damaged field).
// All zero bytes read as 0 (the sign nibble 0 makes it -0).
std::optional<std::int64_t> UnpackScaled(std::string_view bytes);

// `scaled` / 10^decimals, the nearest number.
double ScaledToDouble(std::int64_t scaled, int decimals);

// The `length` bytes holding `scaled`; absent when its magnitude needs more than
// 2 * length - 1 digits.
// REQUIRES: IsPackedDecimalShape(length, 0).
std::optional<std::string> PackScaled(std::int64_t scaled, int length);

// The `length` bytes holding `value` rounded to `decimals` decimals, half away
// from zero, as the value is written in decimal (1.005 rounds to 1.01). Absent
// (kValueExceedsRangeMessage) when |value| is more than 0.004 above the largest
// value the field holds, 10^(2L-1-d) - 10^-d, when rounding pushes it past that
// largest value, or when it is not a finite number. A negative value stores the
// sign 0xD even when it rounds to zero.
// REQUIRES: IsPackedDecimalShape(length, decimals).
std::optional<std::string> PackValue(double value, int length, int decimals);

}  // namespace cw
