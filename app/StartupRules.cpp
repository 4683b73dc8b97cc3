#include "app/StartupRules.h"

#include <charconv>

#include "platform/TextUtil.h"

namespace cw {

ClientEntryMode ResolveClientEntryMode(const std::string& entry_mode, const std::string& case_id) {
  if (entry_mode == "C") return ClientEntryMode::kCode;
  if (entry_mode == "N" || entry_mode == "CN") return ClientEntryMode::kName;
  return case_id == "N" ? ClientEntryMode::kName : ClientEntryMode::kCode;
}

std::chrono::milliseconds StayAliveInterval(const std::string& minutes) {
  std::string_view text = TrimAscii(minutes);
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value that is not a whole number would stop the program elsewhere; here it
  // only means that nobody asked for the timer.
  if (text.empty() || end != text.data() + text.size()) return std::chrono::milliseconds(0);
  constexpr long kLongestMinutes =
      std::chrono::duration_cast<std::chrono::minutes>(kLongestStayAliveInterval).count();
  // A whole number too long for the timer still asks for the timer: as long as
  // it can wait, rather than wrapped round to a few milliseconds or to nothing.
  if (error == std::errc::result_out_of_range)
    return text.front() == '-' ? std::chrono::milliseconds(0) : kLongestStayAliveInterval;
  if (error != std::errc() || value < 1) return std::chrono::milliseconds(0);
  if (value > kLongestMinutes) return kLongestStayAliveInterval;
  return std::chrono::minutes(value);
}

ScreenPoint CentredWindowPosition(int monitor_left, int screen_width, int screen_height,
                                  int window_width, int window_height) {
  return {monitor_left + screen_width / 2 - window_width / 2,
          screen_height / 2 - window_height / 2};
}

}  // namespace cw
