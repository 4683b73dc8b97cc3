#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace cw {

// Prints a time of day in a workstation's long time format. Letters are read
// without regard to case:
//   h, hh       hour without / with a leading zero: 1 to 12 when the format shows
//               a morning/afternoon marker, 0 to 23 otherwise
//   n, nn       minutes (m and mm too, as the workstation's formats write them)
//   s, ss       seconds
//   AMPM, tt    "AM" or "PM";  AM/PM  "AM" or "PM" in the case the format writes;
//   A/P, t      "A" or "P"
// ":" prints `time_separator`; text in single or double quotes prints without
// its quotes; every other character prints as it is. `time_of_day` counts from
// midnight; whole days beyond it are dropped.
//
// Thread safety: any thread.
std::string FormatTimeOfDay(std::chrono::seconds time_of_day, std::string_view long_time_format,
                            char time_separator);

// The local time of day on this workstation now, from midnight.
std::chrono::seconds LocalTimeOfDay();

}  // namespace cw
