/*
 * Keeps the process-wide date settings and converts dates to and from text. Today() copies the
 * installed source under a mutex and calls it outside the lock, falling back to the local clock;
 * the two-digit-year window is an atomic start year whose sentinel means fifty years before
 * Today(). ParseDisplayDate lets DisplayDateScanner split the text into two or three typed
 * numbers, expands short years through the window and keeps only a valid calendar date, while
 * FormatDate hands each run of d, m or y to a field printer.
 */
#include "platform/DateText.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

namespace cw {
namespace {

using std::chrono::year_month_day;

// ---- Today -----------------------------------------------------------------

std::mutex& TodayMutex() {
  static std::mutex mutex;
  return mutex;
}

// Empty until SetTodaySource installs a function; touched only under TodayMutex().
std::function<year_month_day()>& TodaySourceSlot() {
  static std::function<year_month_day()> source;
  return source;
}

year_month_day ClockToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // localtime_r counts tm_year from 1900 and tm_mon from 0, hence the +1900 and +1 here.
  return std::chrono::year{local.tm_year + 1900} /
         std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
         std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

// ---- Two-digit-year window -------------------------------------------------

constexpr int kWindowFollowsToday = INT_MIN;
// INT_MIN means the window follows Today(), so SetTwoDigitYearWindowStart(INT_MIN) acts like
// ResetTwoDigitYearWindow().
std::atomic<int> window_start{kWindowFollowsToday};

// ---- Parsing ---------------------------------------------------------------

// A number as typed: its value and how many digits it was written with, which
// decides whether a year goes through the window.
struct TypedNumber {
  int value = 0;
  int digits = 0;
};

// Four digits hold any part of a date; a longer number is a typing error.
constexpr int kMaxDigits = 4;

// Reads forward only: pos_ never goes back, so a second Numbers() on the same scanner finds no
// digits and returns absent.
class DisplayDateScanner {
 public:
  DisplayDateScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

  // Reads the numbers between separators; absent when the text is not a list of
  // two or three numbers.
  std::optional<std::vector<TypedNumber>> Numbers() {
    std::vector<TypedNumber> numbers;
    SkipSpaces();
    for (;;) {
      std::optional<TypedNumber> number = ReadNumber();
      // A separator with no digits after it, as in "12/" or "1//2", fails here.
      if (!number) return std::nullopt;
      numbers.push_back(*number);
      // Remembers whether spaces followed the number, which is all that separates parts when the
      // separator itself is a space: "5 3 2024".
      bool spaced = SkipSpaces();
      if (pos_ == text_.size()) break;
      // A third number must end the text, so "1/2/3/4" and "1/2/3x" are rejected.
      if (numbers.size() == 3) return std::nullopt;
      if (text_[pos_] == separator_) {
        ++pos_;
        SkipSpaces();
      } else if (separator_ != ' ' || !spaced) {
        // Spaces are allowed around the parts, so with a space separator the
        // spaces already skipped were the separator.
        return std::nullopt;
      }
    }
    if (numbers.size() < 2) return std::nullopt;
    return numbers;
  }

 private:
  // Whether there was any space to skip.
  bool SkipSpaces() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] == ' ')
      ++pos_;
    return pos_ != start;
  }

  std::optional<TypedNumber> ReadNumber() {
    TypedNumber number;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      // A fifth digit rejects the number, so "02024" fails and value stays below 10000.
      if (number.digits == kMaxDigits) return std::nullopt;
      number.value = number.value * 10 + (text_[pos_] - '0');
      ++number.digits;
      ++pos_;
    }
    if (number.digits == 0) return std::nullopt;
    return number;
  }

  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
};

// The digit count decides, not the value: "05" goes through the window, while "005" is year 5 as
// typed and "0000" is year 0, which ParseDisplayDate rejects.
int YearAsTyped(TypedNumber year) {
  return year.digits <= 2 ? ExpandTwoDigitYear(year.value) : year.value;
}

// ---- Formatting ------------------------------------------------------------

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
// Indexed by std::chrono::weekday::c_encoding(): Sunday first.
constexpr const char* kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
constexpr std::size_t kShortNameLength = 3;
constexpr std::size_t kLongestRun = 4;

// Pads the magnitude and then restores the sign: -5 with width 4 gives "-0005".
std::string Padded(long value, std::size_t width) {
  bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::string Name(const char* name, std::size_t run) {
  std::string text = name;
  // A run of three gives the first three letters ("Mar", "Tue"); four gives the whole name.
  return run == 3 ? text.substr(0, kShortNameLength) : text;
}

std::string DayField(year_month_day date, std::size_t run) {
  unsigned day = static_cast<unsigned>(date.day());
  // An invalid date has no weekday, so ddd and dddd fall back to the two-digit day.
  if (run <= 2 || !date.ok()) return Padded(day, run == 1 ? 1 : 2);
  return Name(kWeekdayNames[std::chrono::weekday(date).c_encoding()], run);
}

std::string MonthField(year_month_day date, std::size_t run) {
  unsigned month = static_cast<unsigned>(date.month());
  // Only the month is checked, so 31 February still names its month.
  if (run <= 2 || !date.month().ok()) return Padded(month, run == 1 ? 1 : 2);
  return Name(kMonthNames[month - 1], run);
}

std::string YearField(year_month_day date, std::size_t run) {
  int year = static_cast<int>(date.year());
  // The double modulo keeps the result in 0..99 for negative years too: -1 gives ((-1) + 100) %
  // 100 = 99.
  if (run <= 2) return Padded(((year % 100) + 100) % 100, 2);
  return Padded(year, 4);
}

}  // namespace

year_month_day Today() {
  std::function<year_month_day()> source;
  {
    std::lock_guard<std::mutex> lock(TodayMutex());
    source = TodaySourceSlot();
  }
  // Calling the copy after the lock is released lets a source call Today() or SetTodaySource
  // without deadlocking.
  return source ? source() : ClockToday();
}

void SetTodaySource(std::function<year_month_day()> source) {
  std::lock_guard<std::mutex> lock(TodayMutex());
  TodaySourceSlot() = std::move(source);
}

int TwoDigitYearWindowStart() {
  int start = window_start.load();
  if (start != kWindowFollowsToday) return start;
  return static_cast<int>(Today().year()) - 50;
}

void SetTwoDigitYearWindowStart(int first_year) {
  window_start.store(first_year);
}

void ResetTwoDigitYearWindow() {
  window_start.store(kWindowFollowsToday);
}

int ExpandTwoDigitYear(int two_digit_year) {
  int start = TwoDigitYearWindowStart();
  // Rounds start down to its century even when negative. With start 1974 the century is 1900: 23
  // gives 1923, below 1974, so 2023; 80 gives 1980.
  int century = start - ((start % 100) + 100) % 100;
  int year = century + two_digit_year;
  return year < start ? year + 100 : year;
}

std::optional<DateOrder> DateOrderOf(std::string_view short_date_format) {
  if (short_date_format.empty()) return std::nullopt;
  // Only the first character counts, so "dd/MM/yyyy" and "D" both select day first.
  switch (std::toupper(static_cast<unsigned char>(short_date_format.front()))) {
    case 'D':
      return DateOrder::kDayMonthYear;
    case 'M':
      return DateOrder::kMonthDayYear;
    case 'Y':
      return DateOrder::kYearMonthDay;
    default:
      return std::nullopt;
  }
}

bool IsUsableDateSeparator(char separator) {
  unsigned char c = static_cast<unsigned char>(separator);
  // A space passes, which makes the scanner treat the spaces between parts as the separator.
  return c >= ' ' && c != 0x7F && !std::isdigit(c);
}

std::optional<year_month_day> ParseDisplayDate(std::string_view text,
                                               const WorkstationFormats& formats) {
  std::optional<DateOrder> order = DateOrderOf(formats.short_date_format);
  if (!order || !IsUsableDateSeparator(formats.date_separator)) return std::nullopt;
  std::optional<std::vector<TypedNumber>> numbers =
      DisplayDateScanner(text, formats.date_separator).Numbers();
  if (!numbers) return std::nullopt;
  const std::vector<TypedNumber>& n = *numbers;

  int year = 0;
  int month = 0;
  int day = 0;
  if (n.size() == 2) {
    year = static_cast<int>(Today().year());
    // Only a day-first format puts the day first; month-first and year-first both read month then
    // day, so "3/4" under "yyyy/mm/dd" is 4 March of this year.
    bool day_first = *order == DateOrder::kDayMonthYear;
    day = day_first ? n[0].value : n[1].value;
    month = day_first ? n[1].value : n[0].value;
  } else {
    switch (*order) {
      case DateOrder::kDayMonthYear:
        day = n[0].value;
        month = n[1].value;
        year = YearAsTyped(n[2]);
        break;
      case DateOrder::kMonthDayYear:
        month = n[0].value;
        day = n[1].value;
        year = YearAsTyped(n[2]);
        break;
      case DateOrder::kYearMonthDay:
        year = YearAsTyped(n[0]);
        month = n[1].value;
        day = n[2].value;
        break;
    }
  }
  // A year below 1, from "0000" or from a window starting before year 1, is rejected here.
  if (year < 1) return std::nullopt;
  year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                      std::chrono::day{static_cast<unsigned>(day)}};
  // Rejects month 13, day 0 and 31 February, none of which the scanner checks.
  if (!date.ok()) return std::nullopt;
  return date;
}

// Example: 5 March 2024 with "dddd, d mmm yy" gives "Tuesday, 5 Mar 24".
std::string FormatDate(year_month_day date, std::string_view format, char date_separator) {
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '\'' || c == '"') {
      std::size_t close = format.find(c, i + 1);
      std::size_t end = close == std::string_view::npos ? format.size() : close;
      out.append(format.substr(i + 1, end - i - 1));
      i = close == std::string_view::npos ? format.size() : close + 1;
      continue;
    }
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (letter != 'd' && letter != 'm' && letter != 'y') {
      // Only '/' is replaced; a '-' or '.' in the format prints as written whatever the separator.
      out += c == '/' ? date_separator : c;
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < format.size() &&
           std::tolower(static_cast<unsigned char>(format[i + run])) == letter) {
      ++run;
    }
    i += run;
    if (letter == 'y') {
      out += YearField(date, run);
    } else {
      run = std::min(run, kLongestRun);
      out += letter == 'd' ? DayField(date, run) : MonthField(date, run);
    }
  }
  return out;
}

}  // namespace cw
