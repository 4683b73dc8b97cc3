/*
 * Feeds FormatTimeOfDay a time since midnight, a format and a separator character, and compares
 * the text it returns. The cases cover hours with and without leading zeros in 12- and 24-hour
 * form, the AM/PM marker spellings, quoted literal text, the separator replacing each colon, and
 * times of a day or more.
 */
#include <gtest/gtest.h>

#include "reports/TimeOfDayText.h"

namespace cw {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

struct TimeCase {
  const char* name;
  seconds time;
  const char* format;
  char separator;
  const char* expected;
};

class FormatTimeOfDayTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FormatTimeOfDayTest, PrintsTheTimeInTheFormat) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(c.expected, FormatTimeOfDay(c.time, c.format, c.separator));
}

// 9:05:07 has a one-digit hour, minute and second, which shows where leading zeros are added;
// 14:30 is past noon, which shows the 12-hour conversion.
constexpr seconds kMorning = hours(9) + minutes(5) + seconds(7);
constexpr seconds kAfternoon = hours(14) + minutes(30) + seconds(0);

// Midnight shows as 12 AM in 12-hour form but as 0 with H, and 24 hours plus kMorning prints as
// kMorning alone.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTimeOfDayTest,
    ::testing::Values(
        TimeCase{"DefaultMorning", kMorning, "h:mm:ss AMPM", ':', "9:05:07 AM"},
        TimeCase{"DefaultAfternoon", kAfternoon, "h:mm:ss AMPM", ':', "2:30:00 PM"},
        TimeCase{"Midnight", seconds(0), "h:mm:ss AMPM", ':', "12:00:00 AM"},
        TimeCase{"Noon", hours(12), "h:mm:ss AMPM", ':', "12:00:00 PM"},
        TimeCase{"TwentyFourHour", kAfternoon, "HH:mm:ss", ':', "14:30:00"},
        TimeCase{"TwentyFourHourMidnight", seconds(0), "H:mm:ss", ':', "0:00:00"},
        TimeCase{"LeadingZeroHour", kMorning, "hh:nn:ss", ':', "09:05:07"},
        TimeCase{"NoLeadingZeros", kMorning, "h:m:s", ':', "9:5:7"},
        TimeCase{"SeparatorReplacesColon", kMorning, "HH:mm:ss", '.', "09.05.07"},
        TimeCase{"MarkerTt", kAfternoon, "h:mm:ss tt", ':', "2:30:00 PM"},
        TimeCase{"MarkerT", kMorning, "h:mm t", ':', "9:05 A"},
        TimeCase{"LowerAmPmKeepsCase", kAfternoon, "h:mm am/pm", ':', "2:30 pm"},
        TimeCase{"UpperAP", kAfternoon, "h:mm A/P", ':', "2:30 P"},
        TimeCase{"QuotedTextIsLiteral", kAfternoon, "HH'h'mm \"Uhr\"", ':', "14h30 Uhr"},
        TimeCase{"QuotedMarkerLetterKeeps24Hours", kAfternoon, "HH:mm 'time'", ':', "14:30 time"},
        TimeCase{"WholeDaysDropped", hours(24) + kMorning, "HH:mm:ss", ':', "09:05:07"},
        TimeCase{"EmptyFormat", kMorning, "", ':', ""}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cw
