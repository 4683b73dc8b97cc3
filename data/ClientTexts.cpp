/*
 * Derives display texts from stored client and code-list fields: a trimmed "Last, First" name, a
 * "description  (code)" entry and a ten-character upper-cased sort prefix.
 */
#include "data/ClientTexts.h"

#include "platform/TextUtil.h"

namespace cw {

std::string LastCommaFirst(const std::string& first_name, const std::string& last_name) {
  const std::string first(TrimAscii(first_name));
  const std::string last(TrimAscii(last_name));
  if (!first.empty() && !last.empty()) return last + ", " + first;
  return last.empty() ? first : last;
}

std::string DescCode(const std::string& description, const std::string& code) {
  return std::string(TrimAscii(description)) + "  (" + std::string(TrimAscii(code)) + ")";
}

std::string First10ClientLast(const std::string& last_name) {
  // A shorter name is taken whole: "Lee" gives "LEE".
  return ToUpperAscii(last_name.substr(0, 10));
}

}  // namespace cw
