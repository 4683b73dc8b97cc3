#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WorkstationFormats.h"

namespace cw {

// The date text services of the platform: what "today" is, how a year typed with
// two digits is completed, how a display date the user typed is read, and how a
// date value is printed in a short date format. Dates are plain calendar values
// (std::chrono::year_month_day); there is no time of day and no time zone.
//
// Thread safety: every function may be called from any thread. The settings
// (today's source, the two-digit-year window) are process-wide; a change is seen
// by every later call in every thread.

// ---- Today -----------------------------------------------------------------

// The workstation's local date now, or what the installed source says.
std::chrono::year_month_day Today();

// Installs `source` as the answer of Today() for the whole process; an empty
// function restores the workstation clock. Tests pin the date this way.
void SetTodaySource(std::function<std::chrono::year_month_day()> source);

// ---- Two-digit-year window -------------------------------------------------

// A year typed with one or two digits lands in the hundred years
// [TwoDigitYearWindowStart(), TwoDigitYearWindowStart() + 99]. Until a start is
// set, the window follows the calendar: it starts fifty years before Today().
int TwoDigitYearWindowStart();

// Fixes the start of the window for the whole process until the next call.
void SetTwoDigitYearWindowStart(int first_year);

// Makes the window follow Today() again, as at process start.
void ResetTwoDigitYearWindow();

// The year in the window whose last two digits are `two_digit_year`.
// REQUIRES: 0 <= two_digit_year <= 99.
int ExpandTwoDigitYear(int two_digit_year);

// ---- Short date formats ----------------------------------------------------

// The order in which a short date format writes the parts of a date.
enum class DateOrder { kDayMonthYear, kMonthDayYear, kYearMonthDay };

// The order selected by the first character of `short_date_format`, read without
// regard to case: D, M or Y. Absent for any other first character (or none).
std::optional<DateOrder> DateOrderOf(std::string_view short_date_format);

// Whether `separator` can stand between the parts of a display date. A digit or
// a control character (including NUL, an unset separator) would make the text
// unreadable.
bool IsUsableDateSeparator(char separator);

// Reads a display date as the user typed it under `formats`: two or three
// numbers joined by the date separator (spaces around them are allowed), in the
// order of the short date format. With two numbers the year is Today()'s and the
// numbers are day and month in the format's order (month first for a year-first
// format). A year written with one or two digits goes through the two-digit-year
// window; three or four digits are taken as they are.
// Absent when the text does not have that shape, when the format's order or
// separator is unusable, or when the numbers are no real calendar date (month 13,
// 31 February, year 0).
std::optional<std::chrono::year_month_day> ParseDisplayDate(
    std::string_view text, const WorkstationFormats& formats = CurrentWorkstationFormats());

// Prints `date` in `format`. Letters are read without regard to case:
//   d, dd      day without / with a leading zero; ddd, dddd  weekday name, short / long
//   m, mm      month without / with a leading zero; mmm, mmmm month name, short / long
//   y, yy      last two digits of the year; yyy and more     the year with four digits
// Longer runs of d or m print as four. "/" prints `date_separator`; text in single
// or double quotes prints without its quotes; every other character prints as it
// is. The fields of an invalid date (31 February) print as they are; where a name
// does not exist (month 13, the weekday of an invalid date) the month or day
// prints as a number instead.
std::string FormatDate(std::chrono::year_month_day date, std::string_view format,
                       char date_separator);

}  // namespace cw
