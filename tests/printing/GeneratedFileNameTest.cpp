/*
 * Tests GeneratedFileName and the helpers that accept patterns and report prefixes.
 * GeneratedFileName turns a pattern of "*" (date) and "+" (time), a report prefix, a working date
 * and time of day, and the workstation's date and time formats into a name of eight plus three
 * characters. The date takes its order of parts from short_date_format, and the hour follows the
 * twelve- or twenty-four-hour clock of long_time_format. Markers and separators never reach the
 * name.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "printing/GeneratedFileName.h"

namespace cw {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// 8 March 2026.
constexpr std::chrono::year_month_day kWorkingDate{std::chrono::year(2026), std::chrono::March,
                                                   std::chrono::day(8)};

// Sets only the two format strings; other fields such as time_separator keep their defaults.
WorkstationFormats Formats(std::string short_date, std::string long_time) {
  WorkstationFormats formats;
  formats.short_date_format = std::move(short_date);
  formats.long_time_format = std::move(long_time);
  return formats;
}

const WorkstationFormats kMonthFirst12 = Formats("M/d/yyyy", "h:mm:ss AMPM");
const WorkstationFormats kDayFirst24 = Formats("dd.MM.yyyy", "HH:mm:ss");
const WorkstationFormats kYearFirst24 = Formats("yyyy-MM-dd", "HH:mm:ss");
// A single "t" shows a one-letter marker, and the clock is still a twelve-hour one.
const WorkstationFormats kShortMarker = Formats("M/d/yyyy", "h:mm:ss t");
// Markers before the hour and formats without seconds, as some workstations write them.
const WorkstationFormats kMarkerFirst = Formats("M/d/yyyy", "tt h:mm:ss");
const WorkstationFormats kNoSeconds12 = Formats("M/d/yyyy", "h:mm tt");
const WorkstationFormats kDotSeparated = [] {
  WorkstationFormats formats = Formats("dd.MM.yyyy", "H:mm:ss");
  // The clock separator is a dot here, yet the name still carries digits only.
  formats.time_separator = '.';
  return formats;
}();

struct NameCase {
  const char* pattern;
  WorkstationFormats formats;
  seconds time;
  const char* expected;
};

TEST(GeneratedFileNameTest, PatternsGiveDateAndTimeNames) {
  const seconds nine_oh_five = hours(9) + minutes(5) + seconds(7);
  const seconds afternoon = hours(14) + minutes(5) + seconds(7);
  // "*" on 8 March under M/d/yyyy gives GL + 03 08 26, and "+" at 09:05:07 gives GL + 09 05 07.
  // "*+" joins GL, 0308, T and 0905 into GL0308T0905, split eight and three as GL0308T0.905,
  // leaving no room for a "TXT" extension. Text after a single pattern becomes an extension cut to
  // three characters ("LOGFILE" to ".LOG"); text beginning with a dot gives none. On a twelve-hour
  // clock 14:05:07 shows hour 02 and midnight 12; on twenty-four hours midnight is 00.
  const NameCase cases[] = {
      {"*+", kMonthFirst12, nine_oh_five, "GL0308T0.905"},
      {"+*", kMonthFirst12, nine_oh_five, "GL0308T0.905"},
      {"*+TXT", kMonthFirst12, nine_oh_five, "GL0308T0.905"},
      {"*", kMonthFirst12, nine_oh_five, "GL030826"},
      {"+", kMonthFirst12, nine_oh_five, "GL090507"},
      {"*TXT", kMonthFirst12, nine_oh_five, "GL030826.TXT"},
      {"*.TXT", kMonthFirst12, nine_oh_five, "GL030826"},
      {"+LOGFILE", kMonthFirst12, nine_oh_five, "GL090507.LOG"},
      {"*T", kMonthFirst12, nine_oh_five, "GL030826.T"},
      // The date follows the workstation's order of parts.
      {"*", kDayFirst24, nine_oh_five, "GL080326"},
      {"*+", kDayFirst24, nine_oh_five, "GL0803T0.905"},
      {"*", kYearFirst24, nine_oh_five, "GL260308"},
      // The hour follows the workstation's clock.
      {"+", kDayFirst24, afternoon, "GL140507"},
      {"+", kMonthFirst12, afternoon, "GL020507"},
      {"+", kMonthFirst12, seconds(0), "GL120000"},
      {"+", kDayFirst24, seconds(0), "GL000000"},
      {"*+", kDayFirst24, afternoon, "GL0803T1.405"},
      // The time reads as the workstation shows it, whatever marks the afternoon.
      {"+", kShortMarker, hours(15) + minutes(5) + seconds(7), "GL030507"},
      {"*+", kShortMarker, hours(15) + minutes(5) + seconds(7), "GL0308T0.305"},
      {"+", kShortMarker, seconds(0), "GL120000"},
      {"+", kDotSeparated, nine_oh_five, "GL090507"},
      // Only the hour, minutes and seconds go into the name: never the marker.
      {"+", kMarkerFirst, hours(15) + minutes(5) + seconds(7), "GL030507"},
      {"*+", kMarkerFirst, hours(15) + minutes(5) + seconds(7), "GL0308T0.305"},
      {"+", kNoSeconds12, hours(15) + minutes(5) + seconds(7), "GL0305"},
      {"+TXT", kNoSeconds12, hours(15) + minutes(5) + seconds(7), "GL0305.TXT"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.formats.short_date_format + " " +
                 c.formats.long_time_format);
    // The time is given as seconds since midnight beside the working date.
    EXPECT_EQ(GeneratedFileName(c.pattern, "GL", {kWorkingDate, c.time}, c.formats), c.expected);
  }
}

TEST(GeneratedFileNameTest, OnlyPatternsAndKnownReportsAreAccepted) {
  // A pattern must begin with "*" or "+"; an empty one or one beginning with a letter is refused.
  EXPECT_TRUE(IsFileNamePattern("*"));
  EXPECT_TRUE(IsFileNamePattern("+X"));
  EXPECT_FALSE(IsFileNamePattern(""));
  EXPECT_FALSE(IsFileNamePattern("A*"));
  // A fixed name is not a pattern, so GeneratedFileName throws.
  EXPECT_THROW(GeneratedFileName("REPORT", "GL", {kWorkingDate, seconds(0)}, kMonthFirst12),
               std::invalid_argument);

  // Only known report numbers have a prefix; any other number throws.
  EXPECT_EQ(ReportFilePrefix(63), "GL");
  EXPECT_THROW(ReportFilePrefix(10), std::invalid_argument);
}

}  // namespace
}  // namespace cw
