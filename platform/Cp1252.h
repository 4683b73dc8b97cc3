#pragma once

#include <string>
#include <string_view>

namespace cw {

// Record text is single-byte Windows-1252; the screen speaks Unicode. These two
// convert at that boundary and nowhere else.

// Every byte has a meaning except 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which map to
// the control characters of the same value, as the platform that wrote them did.
std::string Cp1252ToUtf8(std::string_view text);

// Characters Windows-1252 cannot hold become `replacement`; malformed UTF-8 bytes
// too.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');

}  // namespace cw
