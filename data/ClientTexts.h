#pragma once

#include <string>

namespace cw {

// Texts the program derives from stored fields, the same wherever they are shown.

// "Last, First": both trimmed; only the one present when the other is blank;
// empty when both are.
std::string LastCommaFirst(const std::string& first_name, const std::string& last_name);

// A code list entry as the drop-down lists show it: "Main office  (01)".
std::string DescCode(const std::string& description, const std::string& code);

// What a matter keeps of its client's last name for sorting: the first ten
// characters, upper-cased ("O'Brien-Smithson" gives "O'BRIEN-SM").
std::string First10ClientLast(const std::string& last_name);

}  // namespace cw
