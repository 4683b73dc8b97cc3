#pragma once

#include <string>
#include <string_view>

namespace cw {

// Small text helpers for single-byte text. Case rules are ASCII only: record
// text is Windows-1252 and the names compared this way (keys, value names, file
// names, codes) are plain ASCII in every file the suite writes.

// Without leading and trailing blanks, tabs, CRs and LFs.
std::string_view TrimAscii(std::string_view text);
// Without trailing blanks only, as fixed-width record fields are read.
std::string_view TrimTrailingSpaces(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);

}  // namespace cw
