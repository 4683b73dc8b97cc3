/*
 * Converts between calendar dates, six-digit file dates and display text. Each conversion sets
 * FileDateError at entry, and each failed check returns that conversion's default through Tell.
 * Only a successful return clears the flag. FileDateFromDisplayDate parses the text and hands the
 * date to FileDateFromDate, which then decides the flag and any range message. The workstation
 * formats are read on every call, so a change of format applies from the next conversion.
 */
#include "records/FileDates.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include "platform/DateText.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/WorkstationFormats.h"

namespace cw {

bool FileDateError = false;

namespace {

using std::chrono::year_month_day;

// The year whose file digits are "00"; "99" is a hundred years later.
constexpr int kFirstFileYear = 1980;
// 1980 + 99 = 2079, the year of file digits "99".
constexpr int kLastFileYear = kFirstFileYear + 99;

constexpr char kDefaultFileDate[] = "010101";
constexpr char kDefaultDisplayDate[] = "01/01/81";
constexpr year_month_day kDefaultDate{std::chrono::year{1981}, std::chrono::January,
                                      std::chrono::day{1}};
constexpr char kDefaultUsed[] = "Date 01/01/1981 will be used. ";
constexpr std::size_t kFileDateLength = 6;

// Every message ends with AssistanceTrailer; quiet suppresses the box only, never the result.
void Tell(bool quiet, const std::string& message) {
  if (!quiet) ShowMessage(MessageKind::kPlain, message + AssistanceTrailer);
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Expects two digit characters, already checked by AllDigits: "07" gives 7.
int TwoDigits(std::string_view text) {
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// The parts of a well-formed file date, as its digits.
struct FileDateDigits {
  std::string_view year;
  std::string_view month;
  std::string_view day;

  // The digits count years from 1980: "00" is 1980, "20" is 2000, "99" is 2079.
  int FullYear() const { return kFirstFileYear + TwoDigits(year); }
};

FileDateDigits SplitFileDate(std::string_view six_digits) {
  return {six_digits.substr(0, 2), six_digits.substr(2, 2), six_digits.substr(4, 2)};
}

std::string JoinDisplayParts(DateOrder order, char separator, std::string_view day,
                             std::string_view month, std::string_view year) {
  // Joins the three parts with the separator: '/' with "15", "03" and "2000" gives "15/03/2000".
  auto join = [separator](std::string_view first, std::string_view second, std::string_view third) {
    std::string text(first);
    text += separator;
    text += second;
    text += separator;
    text += third;
    return text;
  };
  switch (order) {
    case DateOrder::kDayMonthYear:
      return join(day, month, year);
    case DateOrder::kMonthDayYear:
      return join(month, day, year);
    case DateOrder::kYearMonthDay:
      return join(year, month, day);
  }
  throw std::logic_error("unknown date order");
}

std::string Padded2(unsigned value) {
  // Zero-pads single digits: 3 gives "03", while 20 stays "20".
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

}  // namespace

std::string FileDateFromDate(year_month_day date, bool quiet) {
  FileDateError = true;
  int year = static_cast<int>(date.year());
  // The year is read before the ok() test. 31 February fails on ok() and 2080 fails on the range;
  // both give "010101".
  if (!date.ok() || year < kFirstFileYear || year > kLastFileYear) {
    const WorkstationFormats& formats = CurrentWorkstationFormats();
    Tell(quiet, "Invalid date (" +
                    FormatDate(date, formats.short_date_format, formats.date_separator) +
                    ") cannot convert to CW file format. " + kDefaultUsed);
    return kDefaultFileDate;
  }
  // 15 March 2000 gives Padded2(20) "20", then "03", then "15", which makes "200315".
  std::string file_date = Padded2(static_cast<unsigned>(year - kFirstFileYear)) +
                          Padded2(static_cast<unsigned>(date.month())) +
                          Padded2(static_cast<unsigned>(date.day()));
  FileDateError = false;
  return file_date;
}

year_month_day DateFromFileDate(std::string_view file_date, bool quiet) {
  FileDateError = true;
  // The window is set before any check, so even a failed call leaves it at 1980-2079.
  SetTwoDigitYearWindowStart(kFirstFileYear);
  // The untrimmed copy goes into the messages, so the user sees the field exactly as stored.
  const std::string text(file_date);
  // A record field pads its text with spaces. The parts come from the trimmed
  // digits: taken from the raw text, a leading space would shift every part.
  std::string_view digits = TrimAscii(file_date);
  if (digits.size() != kFileDateLength) {
    Tell(quiet, "Invalid date length - Must be 6 integers. (" + text + ") " + kDefaultUsed);
    return kDefaultDate;
  }
  if (!AllDigits(digits)) {
    Tell(quiet, "Invalid date - must be 6 integers. (" + text + ") " + kDefaultUsed);
    return kDefaultDate;
  }
  const std::string& format = CurrentWorkstationFormats().short_date_format;
  // The order is only checked here, not used: the parts are always read as YYMMDD.
  if (!DateOrderOf(format)) {
    Tell(quiet, "Invalid global date format " + format + kDefaultUsed);
    return kDefaultDate;
  }
  FileDateDigits parts = SplitFileDate(digits);
  // "200315" gives year 1980 + 20 = 2000, month 3 and day 15. Month "13" or day "00" builds a date
  // that fails ok() below.
  year_month_day date{std::chrono::year{parts.FullYear()},
                      std::chrono::month{static_cast<unsigned>(TwoDigits(parts.month))},
                      std::chrono::day{static_cast<unsigned>(TwoDigits(parts.day))}};
  if (!date.ok()) {
    Tell(quiet, "Invalid CW file date  " + text + kDefaultUsed);
    return kDefaultDate;
  }
  FileDateError = false;
  return date;
}

std::string DisplayDateFromFileDate(std::string_view file_date, bool quiet) {
  FileDateError = true;
  const std::string text(file_date);
  std::string_view digits = TrimAscii(file_date);
  if (digits.size() != kFileDateLength) {
    Tell(quiet, "Invalid CW file date length - Must be 6 integers. (" + text +
                    ")  Can't convert to CW display date. " + kDefaultUsed);
    return kDefaultDisplayDate;
  }
  if (!AllDigits(digits)) {
    Tell(quiet, "Invalid CW file date - must be 6 integers. (" + text +
                    ")  Can't convert to CW display date. " + kDefaultUsed);
    return kDefaultDisplayDate;
  }
  const WorkstationFormats& formats = CurrentWorkstationFormats();
  std::optional<DateOrder> order = DateOrderOf(formats.short_date_format);
  if (!order) {
    Tell(quiet,
         "Invalid ShortDateFormat. Can't convert CW file date to CW display date. "
         "ShortDateFormat = " +
             formats.short_date_format + ". " + "CW file date = " + text + ".  " + kDefaultUsed);
    return kDefaultDisplayDate;
  }
  if (!IsUsableDateSeparator(formats.date_separator)) {
    Tell(quiet, "Can't convert CW file date to CW display date. ShortDateFormat = " +
                    formats.short_date_format + ". " + "CW file date = " + text + ". " +
                    kDefaultUsed);
    return kDefaultDisplayDate;
  }
  FileDateDigits parts = SplitFileDate(digits);
  // The year is written with four digits from FullYear, while day and month keep their two file
  // digits. "010203" in a year-first format with '-' gives "1981-02-03".
  std::string display = JoinDisplayParts(*order, formats.date_separator, parts.day, parts.month,
                                         std::to_string(parts.FullYear()));
  FileDateError = false;
  return display;
}

std::string FileDateFromDisplayDate(std::string_view display_date, bool quiet) {
  FileDateError = true;
  SetTwoDigitYearWindowStart(kFirstFileYear);
  std::optional<year_month_day> date = ParseDisplayDate(display_date);
  if (!date) {
    Tell(quiet, "Invalid CW display date - date = " + std::string(display_date) + ".  " +
                    "Can't convert to CW file date. " + kDefaultUsed);
    return kDefaultFileDate;
  }
  // On success FileDateFromDate clears FileDateError. A date outside 1980-2079 fails there with
  // that function's own message.
  return FileDateFromDate(*date, quiet);
}

}  // namespace cw
