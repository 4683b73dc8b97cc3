/*
 * Turns a time of day into text by walking a long-time-format pattern once. Quoted text is copied,
 * colons become the given separator, and hour, minute, second and morning/afternoon tokens become
 * values. Before any output, ShowsMarker scans the pattern to decide between 12-hour and 24-hour
 * hours, so a marker anywhere outside quotes changes how every hour token prints. LocalTimeOfDay
 * supplies the current local clock in the same seconds-from-midnight form.
 */
#include "reports/TimeOfDayText.h"

#include <cctype>
#include <ctime>

namespace cw {
namespace {

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
  // Case-insensitive only on the text side: each text character is uppercased and compared with
  // `prefix` as written, so prefixes must be given in capitals.
  if (text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
  }
  return true;
}

// Whether the format, outside its quoted text, shows a morning/afternoon marker.
bool ShowsMarker(std::string_view format) {
  for (size_t i = 0; i < format.size(); ++i) {
    // Quoted text is skipped so that a "t" inside quotes does not switch to 12-hour; an unclosed
    // quote ends the scan, so no marker after it counts.
    if (format[i] == '\'' || format[i] == '"') {
      const size_t end = format.find(format[i], i + 1);
      if (end == std::string_view::npos) return false;
      i = end;
    } else if (StartsWithNoCase(format, i, "AM/PM") || StartsWithNoCase(format, i, "A/P") ||
               StartsWithNoCase(format, i, "AMPM") || StartsWithNoCase(format, i, "T")) {
      return true;
    }
  }
  return false;
}

// The number of times the letter at `at` repeats from there, counting at most two.
size_t RunOf(std::string_view format, size_t at) {
  // Runs are capped at two: "hhh" reads as "hh" then "h", so 9 o'clock prints "099".
  const int letter = std::toupper(static_cast<unsigned char>(format[at]));
  if (at + 1 < format.size() &&
      std::toupper(static_cast<unsigned char>(format[at + 1])) == letter) {
    return 2;
  }
  return 1;
}

void AppendNumber(std::string* out, long value, size_t run) {
  // Only a two-letter run pads: 7 gives "07", 12 gives "12", and a one-letter run gives "7".
  if (run == 2 && value < 10) out->push_back('0');
  out->append(std::to_string(value));
}

}  // namespace

std::string FormatTimeOfDay(std::chrono::seconds time_of_day, std::string_view long_time_format,
                            char time_separator) {
  // Whole days are dropped first: 90000 s (25 h) becomes 3600 s and prints as 1:00:00.
  const std::chrono::hh_mm_ss<std::chrono::seconds> time(time_of_day % std::chrono::hours(24));
  // Taken from the 24-hour value, before any 12-hour conversion changes `hour`.
  const bool afternoon = time.hours().count() >= 12;
  const bool twelve_hour = ShowsMarker(long_time_format);
  long hour = time.hours().count();
  if (twelve_hour) {
    hour %= 12;
    // 0 becomes 12 and 13 becomes 1, while 12 stays 12.
    if (hour == 0) hour = 12;
  }

  std::string out;
  const std::string_view format = long_time_format;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    const int letter = std::toupper(static_cast<unsigned char>(c));
    if (c == '\'' || c == '"') {
      const size_t end = format.find(c, i + 1);
      // An unclosed quote copies the rest of the format as literal text and ends the loop.
      const size_t stop = end == std::string_view::npos ? format.size() : end;
      out.append(format.substr(i + 1, stop - i - 1));
      i = stop == format.size() ? stop : stop + 1;
    } else if (StartsWithNoCase(format, i, "AM/PM")) {
      // The case of the first letter decides: "am/pm" prints "am" or "pm", while "AM/PM" and
      // "Am/pm" print capitals.
      const bool lower = std::islower(static_cast<unsigned char>(c));
      out.append(afternoon ? (lower ? "pm" : "PM") : (lower ? "am" : "AM"));
      i += 5;
    } else if (StartsWithNoCase(format, i, "A/P")) {
      const bool lower = std::islower(static_cast<unsigned char>(c));
      out.push_back(afternoon ? (lower ? 'p' : 'P') : (lower ? 'a' : 'A'));
      i += 3;
    } else if (StartsWithNoCase(format, i, "AMPM")) {
      out.append(afternoon ? "PM" : "AM");
      i += 4;
    } else if (letter == 'T') {
      const size_t run = RunOf(format, i);
      if (run == 2) {
        out.append(afternoon ? "PM" : "AM");
      } else {
        out.push_back(afternoon ? 'P' : 'A');
      }
      i += run;
    } else if (letter == 'H' || letter == 'N' || letter == 'M' || letter == 'S') {
      const size_t run = RunOf(format, i);
      const long value = letter == 'H'   ? hour
                         : letter == 'S' ? static_cast<long>(time.seconds().count())
                                         : static_cast<long>(time.minutes().count());
      AppendNumber(&out, value, run);
      i += run;
    } else if (c == ':') {
      out.push_back(time_separator);
      ++i;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

std::chrono::seconds LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The reentrant form fills the local `tm` instead of a shared static buffer.
  localtime_r(&now, &local);
  return std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
         std::chrono::seconds(local.tm_sec);
}

}  // namespace cw
