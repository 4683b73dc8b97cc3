#pragma once

#include <chrono>
#include <limits>
#include <string>

namespace cw {

// The small decisions the program takes while it starts, kept apart from the
// screen so that each can be checked on its own.

// How the user picks a client: by typing its code or its name.
enum class ClientEntryMode { kCode, kName };

// The Host value ClientEntryMode: "C" is Code, "N" and "CN" are Name; anything
// else (empty included) falls back to the system option CaseID: Name when it is
// "N", Code otherwise.
ClientEntryMode ResolveClientEntryMode(const std::string& entry_mode, const std::string& case_id);

// The longest stay-alive interval: the most whole minutes whose milliseconds
// the timer (an int count) holds, 35791 minutes, just under 25 days.
inline constexpr std::chrono::milliseconds kLongestStayAliveInterval =
    std::chrono::duration_cast<std::chrono::minutes>(
        std::chrono::milliseconds(std::numeric_limits<int>::max()));

// The Host value StayAliveInterval in whole minutes. Empty, zero, negative or
// not a whole number: the stay-alive timer is off (zero). Longer than
// kLongestStayAliveInterval, however long: kLongestStayAliveInterval.
std::chrono::milliseconds StayAliveInterval(const std::string& minutes);

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Where a window of the given size goes when no launcher placed it: centred on
// the screen, measured from the left edge of the first monitor; each half is cut
// to a whole number before subtracting.
ScreenPoint CentredWindowPosition(int monitor_left, int screen_width, int screen_height,
                                  int window_width, int window_height);

}  // namespace cw
