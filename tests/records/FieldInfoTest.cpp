/*
 * Exercises the field descriptors through their shared getters and setters: the base kind, text,
 * packed decimal and date. The fixture pins today's date and restores the workstation date format,
 * separator and two-digit year window after each test, because the date descriptor reads through
 * that global state. A refused write is caught as SilentAbort and compared by its text. That text
 * is the setter's type word for a wrong kind of value, or a full message for a value out of range
 * or unreadable.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/DateText.h"
#include "platform/WorkstationFormats.h"
#include "records/DateFieldInfo.h"
#include "records/FieldInfo.h"
#include "records/PackedDecimal.h"
#include "records/SilentAbort.h"
#include "tests/records/ByteText.h"

namespace cw {
namespace {

using namespace std::chrono;
using testing::FromHex;
using testing::ToHex;

constexpr year_month_day kToday = 2024y / March / 9d;

// Pins today's date and restores the workstation's formats after each test.
class DescriptorTest : public ::testing::Test {
 protected:
  // Saving at construction lets UseDateFormat change the global formats freely. The destructor
  // writes them back and clears the today source and the year window, so no test depends on the
  // order of the others.
  DescriptorTest() : saved_formats_(CurrentWorkstationFormats()) {
    SetTodaySource([] { return kToday; });
  }
  ~DescriptorTest() override {
    SetTodaySource({});
    SetWorkstationFormats(saved_formats_);
    ResetTwoDigitYearWindow();
  }

  static void UseDateFormat(std::string format, char separator) {
    WorkstationFormats formats = CurrentWorkstationFormats();
    formats.short_date_format = std::move(format);
    formats.date_separator = separator;
    SetWorkstationFormats(formats);
  }

 private:
  WorkstationFormats saved_formats_;
};

// The one word a refused operation fails with; empty when it did not fail.
std::string FailureOf(const std::function<void()>& operation) {
  // Only SilentAbort is caught here; any other exception escapes into the test body and fails the
  // test.
  try {
    operation();
  } catch (const SilentAbort& abort) {
    return abort.text();
  }
  return {};
}

TEST_F(DescriptorTest, BaseDescriptorReadsNothingAndRefusesEveryWrite) {
  TFieldInfo field("Auto", DescriptorKind::kOther, 1, 4);
  // With no value to read, the base descriptor answers zero, an empty string and the pinned today.
  EXPECT_EQ(0, field.AsScaledInteger());
  EXPECT_EQ(FieldVariant(std::string()), field.GetAsVariant());
  EXPECT_EQ(0.0, field.GetAsFloat());
  EXPECT_EQ("", field.GetAsString());
  EXPECT_EQ(kToday, field.GetAsDate());
  EXPECT_EQ("variant", FailureOf([&] { field.SetAsVariant(1.0); }));
  EXPECT_EQ("float", FailureOf([&] { field.SetAsFloat(1); }));
  EXPECT_EQ("string", FailureOf([&] { field.SetAsString("x"); }));
  EXPECT_EQ("date", FailureOf([&] { field.SetAsDate(kToday); }));
  EXPECT_EQ(4u, field.raw_value().size());
}

TEST_F(DescriptorTest, SizeAndRawValueStayTogether) {
  TStringFieldInfo field("City", DescriptorKind::kText, 268, 5);
  field.SetAsString("Paris");
  // Shrinking cuts the raw value and growing pads it with spaces, so the raw value's length always
  // matches the size.
  field.SetSize(3);
  EXPECT_EQ("Par", field.raw_value());
  field.SetSize(6);
  EXPECT_EQ("Par   ", field.raw_value());
  EXPECT_THROW(TStringFieldInfo("Bad", DescriptorKind::kText, 0, 1), std::invalid_argument);
}

TEST_F(DescriptorTest, TextDescriptorStoresTextAtItsSize) {
  TStringFieldInfo field("Code", DescriptorKind::kText, 5, 7);
  field.SetAsString("AB12");
  EXPECT_EQ("AB12   ", field.GetAsString());
  field.SetAsString("ABCDEFGHIJ");
  EXPECT_EQ("ABCDEFG", field.raw_value());
  field.SetAsVariant(std::string("X"));
  // A string variant is stored as text, so the variant read back carries the padding to seven
  // characters.
  EXPECT_EQ(FieldVariant(std::string("X      ")), field.GetAsVariant());
  EXPECT_EQ("variant", FailureOf([&] { field.SetAsVariant(2.5); }));
  EXPECT_EQ("float", FailureOf([&] { field.SetAsFloat(2.5); }));
  EXPECT_EQ("date", FailureOf([&] { field.SetAsDate(kToday); }));
  EXPECT_EQ(0.0, field.GetAsFloat());
}

TEST_F(DescriptorTest, PackedDescriptorConvertsNumbers) {
  TPacDecFieldInfo field("ActAmt", DescriptorKind::kPackedDecimal, 45, 4, 2);
  EXPECT_EQ(0.0, field.GetAsFloat());  // a new field holds zero

  field.SetAsFloat(-1234.5);
  // -1234.5 at two decimals is 123450, packed as the digits 0 1 2 3 4 5 with the sign nibble D in
  // the last byte.
  EXPECT_EQ("01 23 45 0D", ToHex(field.raw_value()));
  EXPECT_EQ(-1234.5, field.GetAsFloat());
  EXPECT_EQ(-123450, field.AsScaledInteger());
  EXPECT_EQ(FieldVariant(-1234.5), field.GetAsVariant());

  field.SetAsVariant(7.25);
  EXPECT_EQ(725, field.AsScaledInteger());
  EXPECT_EQ("variant", FailureOf([&] { field.SetAsVariant(std::string("7")); }));
  EXPECT_EQ("string", FailureOf([&] { field.SetAsString("7"); }));
  EXPECT_EQ("date", FailureOf([&] { field.SetAsDate(kToday); }));

  // A refused value leaves the field as it was.
  EXPECT_EQ(kValueExceedsRangeMessage, FailureOf([&] { field.SetAsFloat(100000); }));
  // The out-of-range write threw before touching the bytes, so 7.25 is still held.
  EXPECT_EQ(725, field.AsScaledInteger());

  field.SetRawValue(FromHex("00 00 00 00"));
  EXPECT_EQ(0.0, field.GetAsFloat());
  field.SetRawValue(FromHex("FF FF FF FF"));  // digit nibbles above 9
  EXPECT_EQ("The field ActAmt holds no packed decimal.", FailureOf([&] { field.GetAsFloat(); }));

  EXPECT_THROW(TPacDecFieldInfo("Bad", DescriptorKind::kPackedDecimal, 1, 7, 2),
               std::invalid_argument);
}

TEST_F(DescriptorTest, PackedDescriptorToleratesOnlyFourThousandths) {
  TPacDecFieldInfo field("BilAmt", DescriptorKind::kPackedDecimal, 59, 6, 2);
  field.SetAsFloat(999999999.994);
  // Six bytes hold eleven digits. 999999999.994 rounds to 99999999999 hundredths, the largest that
  // fits, while .995 would round up to twelve digits.
  EXPECT_EQ("99 99 99 99 99 9F", ToHex(field.raw_value()));
  EXPECT_EQ(kValueExceedsRangeMessage, FailureOf([&] { field.SetAsFloat(999999999.995); }));
}

struct DateCase {
  const char* format;
  char separator;
  const char* raw;
  const char* display;
  year_month_day date;
};

TEST_F(DescriptorTest, DateDescriptorReadsThroughTheWorkstationFormat) {
  const DateCase cases[] = {
      {"dd/MM/yy", '/', "250705", "05/07/05", 2005y / July / 5d},
      {"M/d/yyyy", '/', "250705", "07/05/2005", 2005y / July / 5d},
      {"yyyy-MM-dd", '-', "250705", "2005-07-05", 2005y / July / 5d},
      {"dd.MM.yy", '.', "000101", "01.01.80", 1980y / January / 1d},
      // Two-digit years land in 1980-2079, whatever the window was before.
      {"dd/MM/yy", '/', "991231", "31/12/79", 2079y / December / 31d},
      {"d/M/yy", '/', "010101", "01/01/81", 1981y / January / 1d},
      // A format that starts with another letter reads day first.
      {"xx/MM/yy", '/', "250705", "05/07/05", kToday},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.format);
    UseDateFormat(c.format, c.separator);
    // A window starting at 1950 is set before each read. The expected years, all within 1980-2079,
    // show that the descriptor reads the raw text by the file-date rule, where 250705 is year 25
    // counted from 1980, month 07, day 05.
    SetTwoDigitYearWindowStart(1950);
    TDateFieldInfo field("TrDate", DescriptorKind::kDate, 20, 6);
    field.SetAsString(c.raw);
    EXPECT_EQ(c.date, field.GetAsDate());
    // The display uses a two- or four-digit year as the format asks, so dd.MM.yy shows 1980 as 80.
    EXPECT_EQ(c.display, field.display_text());
    EXPECT_EQ(FieldVariant(c.date), field.GetAsVariant());
  }
}

TEST_F(DescriptorTest, DateDescriptorReadsTodayForWhatIsNoDate) {
  UseDateFormat("M/d/yyyy", '/');
  TDateFieldInfo field("EntryDate", DescriptorKind::kDate, 31, 6);
  // order_letter is the format's first letter, and the yyyy in M/d/yyyy makes four_digit_year
  // true.
  EXPECT_EQ('M', field.order_letter());
  EXPECT_TRUE(field.four_digit_year());
  // Blanks, letters, month 13, 30 February, a short text and trailing letters all read as the
  // pinned today.
  for (const char* raw : {"      ", "AB0101", "251332", "250230", "2507", "2507XY"}) {
    SCOPED_TRACE(raw);
    field.SetAsString(raw);
    EXPECT_EQ(kToday, field.GetAsDate());
  }
}

TEST_F(DescriptorTest, DateDescriptorWritesFileDates) {
  TDateFieldInfo field("TrDate", DescriptorKind::kDate, 20, 6);
  field.SetAsDate(2005y / July / 5d);
  EXPECT_EQ("250705", field.RawText());
  // GetAsString gives an empty string for a date descriptor even while the raw text holds 250705.
  EXPECT_EQ("", field.GetAsString());
  field.SetAsVariant(1980y / January / 1d);
  EXPECT_EQ("000101", field.RawText());

  // No calendar date: left as it was, without a word.
  field.SetAsDate(2005y / February / 31d);
  EXPECT_EQ("000101", field.RawText());
  // Outside 1980-2079 there is no file date: refused, left as it was.
  EXPECT_EQ("date", FailureOf([&] { field.SetAsDate(1979y / December / 31d); }));
  EXPECT_EQ("date", FailureOf([&] { field.SetAsDate(2080y / January / 1d); }));
  EXPECT_EQ("000101", field.RawText());
  // Only a date variant is taken; a string variant is refused even when it spells a file date.
  EXPECT_EQ("variant", FailureOf([&] { field.SetAsVariant(std::string("250705")); }));
}

}  // namespace
}  // namespace cw
