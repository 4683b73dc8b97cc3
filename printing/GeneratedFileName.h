#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/WorkstationFormats.h"

namespace cw {

// The two letters that begin the generated print file names of `report_number`.
// REQUIRES: a report this program prints (63, prefix "GL"); any other number
// throws std::invalid_argument, as a name made without its prefix would clash
// with another report's files.
std::string ReportFilePrefix(int report_number);

// Whether `name` asks for a generated name: it begins with "*" or "+".
bool IsFileNamePattern(std::string_view name);

// The moment a generated name stands for: the working date and the time of day.
struct NameMoment {
  std::chrono::year_month_day working_date;
  std::chrono::seconds time_of_day{0};
};

// The print file name a pattern stands for, made of `prefix`, the date and the
// time of `moment`:
//   "*+" or "+*" at the start: prefix, month and day (in the date format's order),
//                "T", the first hour digit, ".", the second hour digit, minutes
//                ("GL0308T0.905" for 8 March at 9:05:07, month first);
//   "*":  prefix and the date as six digits ("GL030826");
//   "+":  prefix and the time's first six digits ("GL090507");
//   for the last two, a second character other than "." adds "." and the
//   pattern's second to fourth characters ("*TXT" gives "GL030826.TXT").
// The date is written with two digits per part, no separators, in the order of
// `formats`' short date format (month, day, year when that order is unknown),
// the year without its century. The time is the one `formats`' long time format
// shows (FormatTimeOfDay, as in report headers: "h:mm:ss t" at 15:05:07 is
// 3:05:07), reduced to its digits: a one-digit hour or minute gets a leading
// zero, separators and any morning/afternoon marker are left out, and a format
// without seconds gives four digits.
// REQUIRES: IsFileNamePattern(pattern).
std::string GeneratedFileName(std::string_view pattern, const std::string& prefix,
                              const NameMoment& moment,
                              const WorkstationFormats& formats = CurrentWorkstationFormats());

}  // namespace cw
