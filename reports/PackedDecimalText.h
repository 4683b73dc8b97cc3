#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/WorkstationFormats.h"

namespace cw {

// Packed decimals with two implied decimals as the raw rate and fee split
// records of the suite's other programs hold them, written for the user
// (records/PackedDecimal.h gives the byte form: 2n - 1 digits and a sign nibble,
// F positive, any other sign negative). The value of such a field is the value
// of its text: UnpackScaled with two decimals.
//
// Thread safety: plain functions; the default separator is read from the
// process's workstation formats.

// The field written for the user: the digits with `decimal_separator` before the
// last two, without leading zeros ("5.00", ".50", "0.00" for a zero value),
// "-" in front of a negative value that is not zero, right-aligned in 12
// characters (longer texts are not cut). Absent when `bytes` is not 1 to 6 bytes
// long or holds a digit nibble above 9 (a damaged field).
std::optional<std::string> PackedDecimalText(
    std::string_view bytes, char decimal_separator = CurrentWorkstationFormats().decimal_separator);

}  // namespace cw
