#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace cw {

// Dates as the record files store them and as the user sees them.
//
// A file date is six ASCII digits YYMMDD whose year digits count the years since
// 1980, so the stored years are 1980 ("00") to 2079 ("99"): 010101 is 1 January
// 1981 and 200315 is 15 March 2000. A display date is text in the workstation's
// short date format: the first letter of the format (D, M or Y) gives the order of
// the parts, the workstation's date separator stands between them.
//
// The four conversions never throw and never stop their caller. On failure each
// one shows its message in a plain box with OK (unless `quiet`), leaves
// FileDateError true and returns the default date, 1 January 1981, in the form of
// its result ("010101", the date value, or the display text "01/01/81" whatever the
// workstation's format). `quiet` only silences the message; result and
// FileDateError are the same either way.
//
// DateFromFileDate and FileDateFromDisplayDate also fix the process-wide
// two-digit-year window (platform/DateText.h) at 1980-2079, so that from then on
// every display date typed with a two-digit year reads as a year a file date can
// hold.
//
// Thread safety: user-interface thread only (they share FileDateError and may
// show message boxes).

// True from the start of each conversion until it completes successfully. A
// caller that must not go on with the default date reads it right after the call.
extern bool FileDateError;

// Two line breaks and the request to call for help that ends every message here;
// other messages of the program end with it too.
inline constexpr char AssistanceTrailer[] = "\r\rPlease call Norvane, Inc. for assistance.";

// The file date of `date`. A date that is not a real calendar date or lies
// outside 1980-2079 has no file date: it is refused with "010101".
std::string FileDateFromDate(std::chrono::year_month_day date, bool quiet);

// The date of a file date. Blanks around the six digits (the padding of a record
// field) are ignored. Fails on any other length, on a character that is not a
// digit, on a workstation format whose first letter is not D, M or Y, and on a
// month or day that does not exist.
std::chrono::year_month_day DateFromFileDate(std::string_view file_date, bool quiet);

// The display text of a file date, with a four-digit year. Day and month are
// copied from the file date as they are, unchecked: 251332 shows as 32/13/2005 in a
// day-first workstation. Fails on a malformed file date as DateFromFileDate does,
// on a workstation format whose first letter is not D, M or Y, and on a date
// separator no display text can use (a digit or a control character).
std::string DisplayDateFromFileDate(std::string_view file_date, bool quiet);

// The file date of a display date the user typed (see ParseDisplayDate in
// platform/DateText.h for what is read). Fails when the text is no date, and as
// FileDateFromDate does when the date lies outside 1980-2079.
std::string FileDateFromDisplayDate(std::string_view display_date, bool quiet);

}  // namespace cw
