#pragma once

#include <string>
#include <string_view>

namespace cw {

// The number of the built-in template "Client e-mail"; -1 stands for none.
inline constexpr int kClientEmailTemplate = 0;
inline constexpr int kNoTemplate = -1;
inline constexpr char kClientEmailCaption[] = "Client e-mail";

// `text` trimmed as a whole number, or kNoTemplate when it is not one.
int TemplateNumberOf(std::string_view text);
// The number as it is stored in a link: right-aligned in three characters.
std::string TemplateNumberText(int number);

// The older per-machine form of a default: characters 1-30 the name, 31-33 the number.
struct LegacyTemplate {
  std::string caption;      // the name trimmed
  std::string number_text;  // characters 31-33 as they are
  int number = kNoTemplate;
};
LegacyTemplate ParseLegacyTemplate(std::string_view value);
// "Client e-mail" in that form.
inline constexpr char kClientEmailLegacyValue[] = "Client e-mail                   0";

}  // namespace cw
