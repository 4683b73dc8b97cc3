#include "printing/GeneratedFileName.h"

#include <cstdio>
#include <stdexcept>

#include "platform/DateText.h"
#include "platform/TextUtil.h"

namespace cw {
namespace {

std::string TwoDigits(long value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02ld", value % 100);
  return text;
}

// Six digits, two for each part, in the order the workstation writes dates.
std::string DateDigits(std::chrono::year_month_day date, const WorkstationFormats& formats) {
  const std::string day = TwoDigits(static_cast<long>(static_cast<unsigned>(date.day())));
  const std::string month = TwoDigits(static_cast<long>(static_cast<unsigned>(date.month())));
  const std::string year = TwoDigits(static_cast<long>(static_cast<int>(date.year())));
  switch (DateOrderOf(formats.short_date_format).value_or(DateOrder::kMonthDayYear)) {
    case DateOrder::kDayMonthYear:
      return day + month + year;
    case DateOrder::kYearMonthDay:
      return year + month + day;
    case DateOrder::kMonthDayYear:
      break;
  }
  return month + day + year;
}

bool ShowsAmPm(const std::string& long_time_format) {
  const std::string format = ToUpperAscii(long_time_format);
  return format.find("AMPM") != std::string::npos || format.find("AM/PM") != std::string::npos ||
         format.find("A/P") != std::string::npos || format.find("TT") != std::string::npos;
}

// Six digits: hour, minutes, seconds.
std::string TimeDigits(std::chrono::seconds time_of_day, const WorkstationFormats& formats) {
  const std::chrono::hh_mm_ss<std::chrono::seconds> time(time_of_day % std::chrono::hours(24));
  long hour = time.hours().count();
  if (ShowsAmPm(formats.long_time_format)) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  return TwoDigits(hour) + TwoDigits(time.minutes().count()) +
         TwoDigits(static_cast<long>(time.seconds().count()));
}

}  // namespace

std::string ReportFilePrefix(int report_number) {
  if (report_number == 63) return "GL";
  throw std::invalid_argument("no print file prefix for report " + std::to_string(report_number));
}

bool IsFileNamePattern(std::string_view name) {
  return !name.empty() && (name.front() == '*' || name.front() == '+');
}

std::string GeneratedFileName(std::string_view pattern, const std::string& prefix,
                              const NameMoment& moment, const WorkstationFormats& formats) {
  if (!IsFileNamePattern(pattern)) {
    throw std::invalid_argument("not a print file name pattern: " + std::string(pattern));
  }
  const std::string date = DateDigits(moment.working_date, formats);
  const std::string time = TimeDigits(moment.time_of_day, formats);
  if (pattern.starts_with("*+") || pattern.starts_with("+*")) {
    return prefix + date.substr(0, 4) + "T" + time.substr(0, 1) + "." + time.substr(1, 3);
  }
  std::string name = prefix + (pattern.front() == '*' ? date : time);
  if (pattern.size() > 1 && pattern[1] != '.') name += "." + std::string(pattern.substr(1, 3));
  return name;
}

}  // namespace cw
