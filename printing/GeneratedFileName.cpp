#include "printing/GeneratedFileName.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/DateText.h"
#include "reports/TimeOfDayText.h"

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

// Characters `from` to `from + count` of `text`, as many of them as it has.
std::string Part(const std::string& text, size_t from, size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string();
}

// The time of day as the workstation's long time format shows it (so the name
// agrees with the time in the report header), reduced to its digits: a part
// shown with one digit gets a leading zero, separators go. Only the run of
// digits and separators that begins with the hour is taken, so that a marker
// before or after the time never puts letters or a blank into the name.
std::string TimeDigits(std::chrono::seconds time_of_day, const WorkstationFormats& formats) {
  const char separator = formats.time_separator;
  const std::string shown = FormatTimeOfDay(time_of_day, formats.long_time_format, separator);
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  const size_t begin = std::find_if(shown.begin(), shown.end(), is_digit) - shown.begin();
  size_t end = begin;
  while (end < shown.size() && (is_digit(shown[end]) || shown[end] == separator))
    ++end;
  std::string time = shown.substr(begin, end - begin);
  if (time.size() > 1 && time[1] == separator) time.insert(0, "0");
  if (time.size() > 4 && time[4] == separator) time.insert(3, "0");
  std::erase(time, separator);
  return time;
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
    return prefix + date.substr(0, 4) + "T" + Part(time, 0, 1) + "." + Part(time, 1, 3);
  }
  std::string name = prefix + (pattern.front() == '*' ? date : Part(time, 0, 6));
  if (pattern.size() > 1 && pattern[1] != '.') name += "." + std::string(pattern.substr(1, 3));
  return name;
}

}  // namespace cw
