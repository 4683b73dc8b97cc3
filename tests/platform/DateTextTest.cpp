/*
 * Tests two-digit-year expansion, the today source, choosing day/month/year order from a format,
 * parsing display dates and formatting dates. Every test runs under a DateTextScope that pins
 * today's year to 2024. Under that pin the default window starts in 1974, and parsed dates without
 * a year fall in 2024. The scope puts back the formats, window and today source after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/DateText.h"
#include "tests/platform/DateTextScope.h"

namespace cw {
namespace {

using std::chrono::year_month_day;

// Builds the value without checking it, so the formatting cases can also pass impossible dates
// such as month 13 or February 30.
year_month_day Ymd(int y, unsigned m, unsigned d) {
  return year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

// Turns an optional date into fixed text, or "(none)", so comparisons of absent and present
// results print readably when they fail.
std::string Show(const std::optional<year_month_day>& date) {
  return date ? FormatDate(*date, "yyyy-mm-dd", '-') : "(none)";
}

constexpr year_month_day kPinnedToday{std::chrono::year{2024}, std::chrono::June,
                                      std::chrono::day{15}};

class DateTextTest : public ::testing::Test {
 protected:
  // Built before and destroyed after each test body, so a test may call SetTodaySource or
  // SetTwoDigitYearWindowStart freely without affecting the next test.
  testing::DateTextScope scope_{kPinnedToday};
};

TEST_F(DateTextTest, TwoDigitYearsLandInTheWindow) {
  struct Case {
    std::optional<int> start;  // absent: the window follows today
    int two_digits;
    int year;
  };
  // The default window starts 50 years before today's year and spans a hundred years: 2024 - 50 =
  // 1974 gives 1974 to 2073. A fixed start of 1980 gives 1980 to 2079, so 79 maps to 2079 and 80
  // maps to 1980.
  const std::vector<Case> cases = {
      // Today is 2024: the window starts in 1974.
      {std::nullopt, 74, 1974},
      {std::nullopt, 73, 2073},
      {std::nullopt, 0, 2000},
      {std::nullopt, 99, 1999},
      // The file-date window, 1980 to 2079.
      {1980, 79, 2079},
      {1980, 80, 1980},
      {1980, 0, 2000},
      {1980, 99, 1999},
      // A window starting on a century's first year keeps that century.
      {2000, 0, 2000},
      {2000, 99, 2099},
  };
  for (const Case& c : cases) {
    // Each case sets its own window, either fixed or reset to follow today, so no case depends on
    // the window the case before it left.
    if (c.start) {
      SetTwoDigitYearWindowStart(*c.start);
    } else {
      ResetTwoDigitYearWindow();
    }
    EXPECT_EQ(c.year, ExpandTwoDigitYear(c.two_digits))
        << "start " << TwoDigitYearWindowStart() << ", year " << c.two_digits;
  }
}

// The start tracks today's year minus 50: 2030 gives 1980. Once a fixed start is set, a later
// change of today no longer moves the window.
TEST_F(DateTextTest, DefaultWindowMovesWithToday) {
  EXPECT_EQ(1974, TwoDigitYearWindowStart());
  SetTodaySource([] { return Ymd(2030, 1, 1); });
  EXPECT_EQ(1980, TwoDigitYearWindowStart());
  SetTwoDigitYearWindowStart(1900);
  SetTodaySource([] { return Ymd(2090, 1, 1); });
  EXPECT_EQ(1900, TwoDigitYearWindowStart()) << "a fixed window does not follow today";
}

TEST_F(DateTextTest, TodayComesFromTheClockUnlessPinned) {
  EXPECT_EQ(kPinnedToday, Today());
  // With the source cleared, Today falls back to the system clock. The result can only be checked
  // for being a valid date not earlier than 2024.
  SetTodaySource(nullptr);
  year_month_day clock = Today();
  EXPECT_TRUE(clock.ok());
  EXPECT_GE(static_cast<int>(clock.year()), 2024);
}

// Only the first character decides the order, in either case: m, d or y. So "ddd" still means day
// first, while an empty format, a leading space or any other letter gives no order.
TEST_F(DateTextTest, DateOrderFollowsTheFirstLetter) {
  struct Case {
    const char* format;
    std::optional<DateOrder> order;
  };
  const std::vector<Case> cases = {
      {"M/d/yyyy", DateOrder::kMonthDayYear},
      {"mm/dd/yy", DateOrder::kMonthDayYear},
      {"dd.MM.yyyy", DateOrder::kDayMonthYear},
      {"D/M/Y", DateOrder::kDayMonthYear},
      {"yyyy-MM-dd", DateOrder::kYearMonthDay},
      {"", std::nullopt},
      {" M/d/yyyy", std::nullopt},
      {"ddd", DateOrder::kDayMonthYear},
      {"x", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.order, DateOrderOf(c.format)) << '"' << c.format << '"';
  }
}

TEST_F(DateTextTest, ParsesDisplayDatesInTheWorkstationOrder) {
  // Fixes the window at 1980 to 2079, so the short years below expand the same way whatever today
  // is.
  SetTwoDigitYearWindowStart(1980);
  struct Case {
    const char* format;
    char separator;
    const char* text;
    std::optional<year_month_day> date;
  };
  // The text must be two or three numbers split by the separator, with spaces allowed around each
  // number. Numbers are placed in the order the format names. A missing year takes today's year,
  // 2024. A one- or two-digit year goes through the window, so "0" becomes 2000, while "1979" is
  // kept as written. Year 0000, a five-digit year and any stray character are refused.
  const std::vector<Case> cases = {
      {"M/d/yyyy", '/', "7/5/2005", Ymd(2005, 7, 5)},
      {"M/d/yyyy", '/', "07/05/2005", Ymd(2005, 7, 5)},
      {"M/d/yyyy", '/', "  7 / 5 / 2005 ", Ymd(2005, 7, 5)},
      {"M/d/yyyy", '/', "1/2/79", Ymd(2079, 1, 2)},
      {"M/d/yyyy", '/', "1/2/80", Ymd(1980, 1, 2)},
      {"M/d/yyyy", '/', "1/2/0", Ymd(2000, 1, 2)},
      {"M/d/yyyy", '/', "1/2/1979", Ymd(1979, 1, 2)},
      {"M/d/yyyy", '/', "7/5", Ymd(2024, 7, 5)},
      {"M/d/yyyy", '/', "2/29/2024", Ymd(2024, 2, 29)},
      {"dd.MM.yyyy", '.', "05.07.2005", Ymd(2005, 7, 5)},
      {"dd.MM.yyyy", '.', "5.7", Ymd(2024, 7, 5)},
      {"yyyy-MM-dd", '-', "2005-07-05", Ymd(2005, 7, 5)},
      {"yyyy-MM-dd", '-', "05-07-05", Ymd(2005, 7, 5)},
      {"yyyy-MM-dd", '-', "7-5", Ymd(2024, 7, 5)},
      {"d M yyyy", ' ', "5 7 2005", Ymd(2005, 7, 5)},
      {"d M yyyy", ' ', " 5  7 2005 ", Ymd(2005, 7, 5)},
      {"d M yyyy", ' ', "5 7", Ymd(2024, 7, 5)},
      {"d M yyyy", ' ', "5 7 2005 1", std::nullopt},
      {"d M yyyy", ' ', "5 7/2005", std::nullopt},
      // No real calendar date.
      {"M/d/yyyy", '/', "2/29/2023", std::nullopt},
      {"M/d/yyyy", '/', "13/1/2005", std::nullopt},
      {"M/d/yyyy", '/', "0/1/2005", std::nullopt},
      {"M/d/yyyy", '/', "1/0/2005", std::nullopt},
      {"dd.MM.yyyy", '.', "31.04.2005", std::nullopt},
      {"M/d/yyyy", '/', "1/2/0000", std::nullopt},
      // Not two or three numbers joined by the separator.
      {"M/d/yyyy", '/', "", std::nullopt},
      {"M/d/yyyy", '/', "7", std::nullopt},
      {"M/d/yyyy", '/', "7/5/", std::nullopt},
      {"M/d/yyyy", '/', "/7/5", std::nullopt},
      {"M/d/yyyy", '/', "7//5", std::nullopt},
      {"M/d/yyyy", '/', "7/5/2005/1", std::nullopt},
      {"M/d/yyyy", '/', "7-5-2005", std::nullopt},
      {"M/d/yyyy", '/', "7/5/2005x", std::nullopt},
      {"M/d/yyyy", '/', "+7/5/2005", std::nullopt},
      {"M/d/yyyy", '/', "7/5/20055", std::nullopt},
      {"M/d/yyyy", '/', "7 5/2005", std::nullopt},
      // A format no display date can be read in.
      {"x/d/yyyy", '/', "7/5/2005", std::nullopt},
      {"M/d/yyyy", '\0', "7/5/2005", std::nullopt},
      {"M1d1yyyy", '1', "715112005", std::nullopt},
  };
  // Each case passes its own formats explicitly, leaving the process-wide formats that the scope
  // saved untouched.
  for (const Case& c : cases) {
    WorkstationFormats formats;
    formats.short_date_format = c.format;
    formats.date_separator = c.separator;
    EXPECT_EQ(Show(c.date), Show(ParseDisplayDate(c.text, formats)))
        << '"' << c.text << "\" in " << c.format;
  }
}

TEST_F(DateTextTest, ParsesWithTheCurrentFormatsByDefault) {
  // UseFormat changes the formats ParseDisplayDate reads when none are passed. Under it,
  // "07/05/2005" fails because '/' is no longer the separator.
  scope_.UseFormat("dd.MM.yyyy", '.');
  EXPECT_EQ(Show(Ymd(2005, 7, 5)), Show(ParseDisplayDate("05.07.2005")));
  EXPECT_EQ(std::nullopt, ParseDisplayDate("07/05/2005"));
}

TEST_F(DateTextTest, FormatsDatesTokenByToken) {
  struct Case {
    year_month_day date;
    const char* format;
    char separator;
    const char* text;
  };
  // Letters are read case-insensitively in runs. d and dd give the day number, ddd the short
  // weekday and dddd the full weekday. M and MM give the month number, MMM the short month name,
  // and MMMM or longer the full name. One or two y give year mod 100, three or more give four
  // digits. A '/' in the format prints as the separator; other punctuation stays as written.
  // Quoted text is copied as is, and an unclosed quote runs to the end. Name tokens on invalid
  // fields print the number instead. Example: year -3 prints as -0003, with short year 97.
  const std::vector<Case> cases = {
      {Ymd(2005, 7, 5), "M/d/yyyy", '/', "7/5/2005"},
      {Ymd(2005, 7, 5), "MM/dd/yy", '/', "07/05/05"},
      {Ymd(2005, 7, 5), "yyyy/mm/dd", '-', "2005-07-05"},
      {Ymd(2005, 7, 5), "DD/MM/YYYY", '.', "05.07.2005"},
      {Ymd(2005, 7, 5), "dd.MM.y", '/', "05.07.05"},
      {Ymd(2005, 12, 25), "d/M/yyy", '/', "25/12/2005"},
      {Ymd(2005, 7, 5), "dd-MMM-yy", '/', "05-Jul-05"},
      {Ymd(2005, 7, 5), "dddd, MMMM d, yyyy", '/', "Tuesday, July 5, 2005"},
      {Ymd(2005, 7, 5), "ddd MMMMM", '/', "Tue July"},
      {Ymd(2005, 7, 5), "d 'de' MMMM", '/', "5 de July"},
      {Ymd(2005, 7, 5), "\"d/m\" d/m", '/', "d/m 5/7"},
      {Ymd(2005, 7, 5), "d 'open", '/', "5 open"},
      {Ymd(2079, 12, 31), "M/d/yy", '/', "12/31/79"},
      {Ymd(2000, 1, 1), "yy", '/', "00"},
      {Ymd(5, 1, 1), "yyyy", '/', "0005"},
      {Ymd(-3, 1, 1), "yyyy yy", '/', "-0003 97"},
      // Invalid dates print their fields as they are.
      {Ymd(2005, 2, 30), "M/d/yyyy", '/', "2/30/2005"},
      {Ymd(2005, 2, 30), "ddd", '/', "30"},
      {Ymd(2005, 13, 1), "MMM", '/', "13"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, FormatDate(c.date, c.format, c.separator)) << c.format;
  }
}

}  // namespace
}  // namespace cw
