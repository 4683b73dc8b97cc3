/*
 * Checks the conversions between six-digit file dates, calendar dates and display dates in the
 * workstation's short date format. Each conversion reports a failure by setting the global
 * FileDateError and returning a fixed default: 010101, 1 January 1981 or 01/01/81. Unless quiet is
 * passed, it also shows one plain OK message ending in the assistance trailer. The fixture pins
 * today to 15 June 2024 with a month-first format and scripts each expected message box. The case
 * loops set FileDateError to the opposite of the expected value before each call, so the
 * conversion itself must write the flag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateText.h"
#include "records/FileDates.h"
#include "tests/platform/DateTextScope.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using std::chrono::year_month_day;

// No check is made here, so impossible dates such as 2005-02-30 or month 13 can be built for the
// refusal cases.
year_month_day Ymd(int y, unsigned m, unsigned d) {
  return year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

std::string Show(year_month_day date) {
  // Dates are compared as text so that a failed expectation prints readable dates.
  return FormatDate(date, "yyyy-mm-dd", '-');
}

// Written out rather than built from the constant, so the trailer is checked too.
const std::string kEnding =
    "Date 01/01/1981 will be used. \r\rPlease call Norvane, Inc. for assistance.";

struct Format {
  const char* short_date_format;
  char separator;
};
// One format each for month-first, day-first and year-first order, each with its own separator.
constexpr Format kMonthFirst{"M/d/yyyy", '/'};
constexpr Format kDayFirst{"dd.MM.yyyy", '.'};
constexpr Format kYearFirst{"yyyy-MM-dd", '-'};

class FileDatesTest : public ::testing::Test {
 protected:
  FileDatesTest() { Use(kMonthFirst); }

  void Use(Format format) { scope_.UseFormat(format.short_date_format, format.separator); }
  void ExpectMessage(const std::string& text) {
    boxes_.Expect(MessageKind::kPlain, text, MessageButtons::kOk);
  }

  // The pinned today supplies the year of a display date written without one (2024, hence 44) and
  // the two-digit window in force before any conversion.
  testing::DateTextScope scope_{Ymd(2024, 6, 15)};
  testing::ScriptedMessageBox boxes_;
};

TEST_F(FileDatesTest, AssistanceTrailerIsTwoLineBreaksAndTheRequest) {
  EXPECT_EQ(std::string("\r\rPlease call Norvane, Inc. for assistance."), AssistanceTrailer);
}

TEST_F(FileDatesTest, DatesInRangeGetTheirSixDigits) {
  struct Case {
    year_month_day date;
    const char* file_date;
  };
  // The two year digits count from 1980, so 2005 gives 25, 1999 gives 19 and 2079 gives 99; month
  // and day follow as two digits each.
  const std::vector<Case> cases = {
      {Ymd(2005, 7, 5), "250705"},   {Ymd(1980, 1, 1), "000101"},  {Ymd(1981, 1, 1), "010101"},
      {Ymd(1999, 12, 31), "191231"}, {Ymd(2000, 3, 15), "200315"}, {Ymd(2079, 12, 31), "991231"},
      {Ymd(2024, 2, 29), "440229"},
  };
  for (const Case& c : cases) {
    // Setting the flag to true first means a passing conversion must clear it.
    FileDateError = true;
    // The second argument is the quiet switch; false lets a failure show its message.
    EXPECT_EQ(c.file_date, FileDateFromDate(c.date, false)) << Show(c.date);
    EXPECT_FALSE(FileDateError) << Show(c.date);
  }
}

TEST_F(FileDatesTest, DatesWithoutAFileFormAreRefused) {
  struct Case {
    year_month_day date;
    Format format;
    const char* shown;  // the date as the message prints it
  };
  // The message prints the date in the workstation's format. The two impossible dates show
  // unpadded under M/d/yyyy, as 2/30/2005 and 13/1/2005.
  const std::vector<Case> cases = {
      {Ymd(1979, 12, 31), kMonthFirst, "12/31/1979"}, {Ymd(1979, 1, 1), kDayFirst, "01.01.1979"},
      {Ymd(2080, 1, 1), kYearFirst, "2080-01-01"},    {Ymd(2005, 2, 30), kMonthFirst, "2/30/2005"},
      {Ymd(2005, 13, 1), kMonthFirst, "13/1/2005"},
  };
  for (const Case& c : cases) {
    Use(c.format);
    ExpectMessage(std::string("Invalid date (") + c.shown + ") cannot convert to CW file format. " +
                  kEnding);
    FileDateError = false;
    // A refused date yields the file date for 1 January 1981, not an empty string.
    EXPECT_EQ("010101", FileDateFromDate(c.date, false)) << c.shown;
    EXPECT_TRUE(FileDateError) << c.shown;
  }
}

TEST_F(FileDatesTest, FileDatesReadAsDatesByTheCenturyRule) {
  struct Case {
    const char* file_date;
    Format format;
    year_month_day date;
  };
  // The six digits are always year, month, day, whatever order the workstation uses.
  const std::vector<Case> cases = {
      {"010101", kMonthFirst, Ymd(1981, 1, 1)},
      {"000101", kMonthFirst, Ymd(1980, 1, 1)},
      {"191231", kMonthFirst, Ymd(1999, 12, 31)},
      {"200315", kMonthFirst, Ymd(2000, 3, 15)},
      {"430101", kMonthFirst, Ymd(2023, 1, 1)},
      {"991231", kMonthFirst, Ymd(2079, 12, 31)},
      {"000229", kMonthFirst, Ymd(1980, 2, 29)},
      {"250705", kDayFirst, Ymd(2005, 7, 5)},
      {"250705", kYearFirst, Ymd(2005, 7, 5)},
      // The padding of a record field is not part of the date.
      {"250705 ", kMonthFirst, Ymd(2005, 7, 5)},
      {"  250705", kMonthFirst, Ymd(2005, 7, 5)},
  };
  for (const Case& c : cases) {
    Use(c.format);
    FileDateError = true;
    EXPECT_EQ(Show(c.date), Show(DateFromFileDate(c.file_date, false))) << c.file_date;
    EXPECT_FALSE(FileDateError) << c.file_date;
  }
}

TEST_F(FileDatesTest, MalformedFileDatesReadAsTheDefaultDate) {
  struct Case {
    const char* file_date;
    Format format;
    std::string message;
  };
  // Each message names the check that failed: length, digits only, the workstation format, or the
  // calendar. For example, 250229 would be 29 February 2005, which is not a leap year. The format
  // and calendar messages have no space before the trailer, and the calendar one has two spaces
  // before the raw text, padding included.
  const std::vector<Case> cases = {
      {"25070", kMonthFirst, "Invalid date length - Must be 6 integers. (25070) " + kEnding},
      {"", kMonthFirst, "Invalid date length - Must be 6 integers. () " + kEnding},
      {"2507051", kMonthFirst, "Invalid date length - Must be 6 integers. (2507051) " + kEnding},
      // The length is checked before the format.
      {"25070", {"x", '/'}, "Invalid date length - Must be 6 integers. (25070) " + kEnding},
      {"25O705", kMonthFirst, "Invalid date - must be 6 integers. (25O705) " + kEnding},
      {"25 705", kMonthFirst, "Invalid date - must be 6 integers. (25 705) " + kEnding},
      // A sign would make a year before 1980.
      {"-10101", kMonthFirst, "Invalid date - must be 6 integers. (-10101) " + kEnding},
      {"+50705", kMonthFirst, "Invalid date - must be 6 integers. (+50705) " + kEnding},
      {"250705", {"x/d/y", '/'}, "Invalid global date format x/d/y" + kEnding},
      {"250705", {"", '/'}, "Invalid global date format " + kEnding},
      {"251332", kMonthFirst, "Invalid CW file date  251332" + kEnding},
      {"251332 ", kDayFirst, "Invalid CW file date  251332 " + kEnding},
      {"250229", kMonthFirst, "Invalid CW file date  250229" + kEnding},
      {"250431", kYearFirst, "Invalid CW file date  250431" + kEnding},
      {"250700", kMonthFirst, "Invalid CW file date  250700" + kEnding},
  };
  for (const Case& c : cases) {
    Use(c.format);
    ExpectMessage(c.message);
    FileDateError = false;
    EXPECT_EQ(Show(Ymd(1981, 1, 1)), Show(DateFromFileDate(c.file_date, false))) << c.file_date;
    EXPECT_TRUE(FileDateError) << c.file_date;
  }
}

TEST_F(FileDatesTest, FileDatesShowInTheWorkstationOrder) {
  struct Case {
    const char* file_date;
    Format format;
    const char* display;
  };
  // The display keeps the stored digits. It shows a four-digit year counted from 1980 even for a y
  // or Yy format, orders the parts by the format's first letter and joins them with the separator
  // given, not the one inside the format text.
  const std::vector<Case> cases = {
      {"250705", kMonthFirst, "07/05/2005"},
      {"250705", kDayFirst, "05.07.2005"},
      {"250705", kYearFirst, "2005-07-05"},
      {"250705", {"d/M/y", '/'}, "05/07/2005"},
      {"250705", {"Yy.M.d", ' '}, "2005 07 05"},
      {"000101", kMonthFirst, "01/01/1980"},
      {"991231", kMonthFirst, "12/31/2079"},
      {"250705 ", kMonthFirst, "07/05/2005"},
      {" 250705", kMonthFirst, "07/05/2005"},
      // Shown as stored, not checked.
      {"251332", {"dd/MM/yyyy", '/'}, "32/13/2005"},
      {"250000", kMonthFirst, "00/00/2005"},
  };
  for (const Case& c : cases) {
    Use(c.format);
    FileDateError = true;
    EXPECT_EQ(c.display, DisplayDateFromFileDate(c.file_date, false)) << c.file_date;
    EXPECT_FALSE(FileDateError) << c.file_date;
  }
}

TEST_F(FileDatesTest, FileDatesThatCannotBeShownGiveTheDefaultText) {
  struct Case {
    const char* file_date;
    Format format;
    std::string message;
  };
  // The default text comes back when the format's first letter is not an order letter, or when the
  // separator is the NUL character or a digit. The invalid-format message ends with two spaces
  // before the trailer.
  const std::vector<Case> cases = {
      {"2507", kMonthFirst,
       "Invalid CW file date length - Must be 6 integers. (2507)  Can't convert to CW display "
       "date. " +
           kEnding},
      {"2507051", kDayFirst,
       "Invalid CW file date length - Must be 6 integers. (2507051)  Can't convert to CW display "
       "date. " +
           kEnding},
      {"2507x5", kMonthFirst,
       "Invalid CW file date - must be 6 integers. (2507x5)  Can't convert to CW display date. " +
           kEnding},
      {"-10101", kMonthFirst,
       "Invalid CW file date - must be 6 integers. (-10101)  Can't convert to CW display date. " +
           kEnding},
      {"250705",
       {"x/d/y", '/'},
       "Invalid ShortDateFormat. Can't convert CW file date to CW display date. ShortDateFormat = "
       "x/d/y. CW file date = 250705.  " +
           kEnding},
      {"250705",
       {"M/d/yyyy", '\0'},
       "Can't convert CW file date to CW display date. ShortDateFormat = M/d/yyyy. CW file date = "
       "250705. " +
           kEnding},
      {"250705 ",
       {"M0d0yyyy", '0'},
       "Can't convert CW file date to CW display date. ShortDateFormat = M0d0yyyy. CW file date = "
       "250705 . " +
           kEnding},
  };
  for (const Case& c : cases) {
    Use(c.format);
    ExpectMessage(c.message);
    FileDateError = false;
    // The default display is 01/01/81 in every format, with a two-digit year, unlike a successful
    // display.
    EXPECT_EQ("01/01/81", DisplayDateFromFileDate(c.file_date, false)) << c.file_date;
    EXPECT_TRUE(FileDateError) << c.file_date;
  }
}

TEST_F(FileDatesTest, DisplayDatesBecomeFileDates) {
  struct Case {
    const char* display;
    Format format;
    const char* file_date;
  };
  // Two-digit years fall in 1980-2079 here, so 79 is 2079 and 80 is 1980. A missing year takes
  // today's, giving 7/5 as 2024-07-05.
  const std::vector<Case> cases = {
      {"7/5/2005", kMonthFirst, "250705"},   {"07/05/05", kMonthFirst, "250705"},
      {"1/2/79", kMonthFirst, "990102"},     {"1/2/80", kMonthFirst, "000102"},
      {"12/31/2079", kMonthFirst, "991231"}, {"05.07.2005", kDayFirst, "250705"},
      {"2005-07-05", kYearFirst, "250705"},  {"7/5", kMonthFirst, "440705"},
  };
  for (const Case& c : cases) {
    Use(c.format);
    FileDateError = true;
    EXPECT_EQ(c.file_date, FileDateFromDisplayDate(c.display, false)) << c.display;
    EXPECT_FALSE(FileDateError) << c.display;
  }
}

TEST_F(FileDatesTest, DisplayDatesThatAreNoDatesGiveTheDefaultFileDate) {
  struct Case {
    const char* display;
    Format format;
    std::string message;
  };
  // 07/05/2005 fails under dd.MM.yyyy only because that format's separator is a dot.
  const std::vector<Case> cases = {
      {"13/1/2005", kMonthFirst,
       "Invalid CW display date - date = 13/1/2005.  Can't convert to CW file date. " + kEnding},
      {"07/05/2005", kDayFirst,
       "Invalid CW display date - date = 07/05/2005.  Can't convert to CW file date. " + kEnding},
      {"", kMonthFirst,
       "Invalid CW display date - date = .  Can't convert to CW file date. " + kEnding},
      {" abc ", kMonthFirst,
       "Invalid CW display date - date =  abc .  Can't convert to CW file date. " + kEnding},
      // A real date outside the file years is refused by the file-date rule.
      {"1/2/1979", kMonthFirst,
       "Invalid date (1/2/1979) cannot convert to CW file format. " + kEnding},
      {"2080-01-01", kYearFirst,
       "Invalid date (2080-01-01) cannot convert to CW file format. " + kEnding},
  };
  for (const Case& c : cases) {
    Use(c.format);
    ExpectMessage(c.message);
    FileDateError = false;
    EXPECT_EQ("010101", FileDateFromDisplayDate(c.display, false)) << c.display;
    EXPECT_TRUE(FileDateError) << c.display;
  }
}

TEST_F(FileDatesTest, QuietFailuresShowNothingButFailAlike) {
  // Every failure with quiet set: no box (the scripted service fails on any), the
  // same failure result and the error flag left set.
  struct Case {
    const char* name;
    Format format;
    std::function<std::string()> convert;
    std::string result;
  };
  // Each failing call returns its function's default: 010101 for file dates, 1981-01-01 for dates
  // and 01/01/81 for display text.
  const std::vector<Case> cases = {
      {"date out of range", kMonthFirst, [] { return FileDateFromDate(Ymd(1979, 1, 1), true); },
       "010101"},
      {"short file date", kMonthFirst, [] { return Show(DateFromFileDate("2507", true)); },
       "1981-01-01"},
      {"letter in file date", kMonthFirst, [] { return Show(DateFromFileDate("25070x", true)); },
       "1981-01-01"},
      {"bad format",
       {"x", '/'},
       [] { return Show(DateFromFileDate("250705", true)); },
       "1981-01-01"},
      {"month 13", kMonthFirst, [] { return Show(DateFromFileDate("251301", true)); },
       "1981-01-01"},
      {"short file date shown", kMonthFirst, [] { return DisplayDateFromFileDate("2507", true); },
       "01/01/81"},
      {"letter shown", kMonthFirst, [] { return DisplayDateFromFileDate("25070x", true); },
       "01/01/81"},
      {"bad format shown",
       {"x", '/'},
       [] { return DisplayDateFromFileDate("250705", true); },
       "01/01/81"},
      {"bad separator shown",
       {"M/d/y", '\0'},
       [] { return DisplayDateFromFileDate("250705", true); },
       "01/01/81"},
      {"no display date", kMonthFirst, [] { return FileDateFromDisplayDate("13/13/13", true); },
       "010101"},
      {"display date out of range", kMonthFirst,
       [] { return FileDateFromDisplayDate("1/1/2080", true); }, "010101"},
  };
  for (const Case& c : cases) {
    Use(c.format);
    FileDateError = false;
    EXPECT_EQ(c.result, c.convert()) << c.name;
    EXPECT_TRUE(FileDateError) << c.name;
  }
  // The shown list stays empty only if no quiet failure asked for a message box.
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(FileDatesTest, ReadingAFileDateOrADisplayDateFixesTheWindowForEveryone) {
  // Before any conversion a two-digit year follows today's window: 1974-2073.
  ASSERT_EQ(Show(Ymd(1979, 1, 2)), Show(ParseDisplayDate("1/2/79").value()));
  const std::vector<std::pair<const char*, std::function<void()>>> conversions = {
      {"DateFromFileDate", [] { DateFromFileDate("250705", true); }},
      {"DateFromFileDate failing", [] { DateFromFileDate("bad", true); }},
      {"FileDateFromDisplayDate", [] { FileDateFromDisplayDate("7/5/2005", true); }},
      {"FileDateFromDisplayDate failing", [] { FileDateFromDisplayDate("bad", true); }},
  };
  for (const auto& [name, convert] : conversions) {
    // The window is reset before each conversion, so each one is shown to set 1980-2079 by itself,
    // whether it succeeds or fails.
    ResetTwoDigitYearWindow();
    convert();
    EXPECT_EQ(Show(Ymd(2079, 1, 2)), Show(ParseDisplayDate("1/2/79").value())) << name;
    EXPECT_EQ(Show(Ymd(1980, 1, 2)), Show(ParseDisplayDate("1/2/80").value())) << name;
  }
}

TEST_F(FileDatesTest, EveryFileDayRoundTripsInEveryOrder) {
  // The four formats cover month, day and year first, plus a space separator.
  for (Format format : {kMonthFirst, kDayFirst, kYearFirst, Format{"d M yyyy", ' '}}) {
    Use(format);
    // Every day from 1980-01-01 to 2079-12-31 is walked, 36,525 in all, through date to file date
    // to display and back both ways.
    for (std::chrono::sys_days day = std::chrono::sys_days{Ymd(1980, 1, 1)};
         day <= std::chrono::sys_days{Ymd(2079, 12, 31)}; day += std::chrono::days{1}) {
      const year_month_day date{day};
      const std::string file_date = FileDateFromDate(date, false);
      const std::string display = DisplayDateFromFileDate(file_date, false);
      // ASSERT stops at the first broken day instead of reporting thousands of failures.
      ASSERT_EQ(Show(date), Show(DateFromFileDate(file_date, false))) << file_date;
      ASSERT_EQ(file_date, FileDateFromDisplayDate(display, false)) << display;
      ASSERT_FALSE(FileDateError) << display;
    }
  }
}

}  // namespace
}  // namespace cw
