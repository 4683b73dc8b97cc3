/*
 * Converts template numbers between text and int, with kNoTemplate for blank, partial or
 * unparsable text.
 */
#include "templates/TemplateNumbers.h"

#include <charconv>
#include <cstdio>

#include "platform/TextUtil.h"

namespace cw {

int TemplateNumberOf(std::string_view text) {
  const std::string_view trimmed = TrimAscii(text);
  int number = 0;
  const auto [end, error] =
      std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size())
    return kNoTemplate;
  return number;
}

std::string TemplateNumberText(int number) {
  char text[16];
  // Right-aligned in at least three characters: 7 gives "  7".
  std::snprintf(text, sizeof text, "%3d", number);
  return text;
}

LegacyTemplate ParseLegacyTemplate(std::string_view value) {
  LegacyTemplate legacy;
  legacy.caption = std::string(TrimAscii(value.substr(0, 30)));
  // A value shorter than 30 characters gives an empty number text, and so kNoTemplate.
  legacy.number_text = std::string(value.substr(std::min<std::size_t>(value.size(), 30), 3));
  legacy.number = TemplateNumberOf(legacy.number_text);
  return legacy;
}

}  // namespace cw
