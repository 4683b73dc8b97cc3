/*
 * Converts between the six-character file date stored in the field and a calendar date by way of a
 * display text laid out like the workstation's short date. The order letter and the
 * four-digit-year flag are fixed when the field is constructed, from the formats passed in; the
 * separator and the parsing use the formats current at each read. Writing goes through
 * FileDateFromDate, whose failure is signalled by FileDateError and turned into a SilentAbort.
 */
#include "records/DateFieldInfo.h"

#include <cctype>

#include "platform/DateText.h"
#include "platform/TextUtil.h"
#include "records/FileDates.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

constexpr int kFirstFileYear = 1980;

// Only the first character decides: "yyyy-MM-dd" gives 'Y', "MM/dd/yy" gives 'M', and an empty
// format, "dd.MM.yyyy" or any other first letter gives 'D'.
char OrderLetter(const std::string& short_date_format) {
  const char first =
      short_date_format.empty()
          ? 'D'
          : static_cast<char>(std::toupper(static_cast<unsigned char>(short_date_format.front())));
  return first == 'M' || first == 'Y' ? first : 'D';
}

bool IsTwoDigits(std::string_view text) {
  return text.size() == 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
         std::isdigit(static_cast<unsigned char>(text[1]));
}

// Keeps only the tens and units digits, so 7 gives "07"; callers pass a value from 0 to 99.
std::string TwoDigitText(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

TDateFieldInfo::TDateFieldInfo(std::string name, DescriptorKind kind, int position, int size,
                               const WorkstationFormats& formats)
    : TFieldInfo(std::move(name), kind, position, size),
      order_letter_(OrderLetter(formats.short_date_format)),
      four_digit_year_(ToUpperAscii(formats.short_date_format).find("YYYY") != std::string::npos) {}

FieldVariant TDateFieldInfo::GetAsVariant() const {
  return GetAsDate();
}

void TDateFieldInfo::SetAsVariant(const FieldVariant& value) {
  const auto* date = std::get_if<std::chrono::year_month_day>(&value);
  if (date == nullptr) throw SilentAbort("variant");
  SetAsDate(*date);
}

void TDateFieldInfo::SetAsString(std::string_view value) {
  SetRawValue(value);
}

std::chrono::year_month_day TDateFieldInfo::GetAsDate() const {
  // Must come before ParseDisplayDate, which reads back the two-digit year text built below.
  SetTwoDigitYearWindowStart(kFirstFileYear);
  const std::string_view raw = raw_value();
  // Only the year digits are checked here; a non-numeric or impossible month or day makes the
  // parse fail, and the date read is then today.
  if (raw.size() < 6 || !IsTwoDigits(raw.substr(0, 2))) return Today();
  // Example: raw "450312" gives year 1980 + 45 = 2025, so the year text is "2025" with a
  // four-digit format and "25" otherwise.
  const int year = kFirstFileYear + (raw[0] - '0') * 10 + (raw[1] - '0');
  const std::string year_text = four_digit_year_ ? std::to_string(year) : TwoDigitText(year % 100);
  const std::string month(raw.substr(2, 2));
  const std::string day(raw.substr(4, 2));
  const WorkstationFormats& formats = CurrentWorkstationFormats();
  const std::string separator(1, formats.date_separator);
  // With order 'D' and separator '.', "450312" becomes "12.03.2025".
  switch (order_letter_) {
    case 'M':
      display_text_ = month + separator + day + separator + year_text;
      break;
    case 'Y':
      display_text_ = year_text + separator + month + separator + day;
      break;
    default:
      display_text_ = day + separator + month + separator + year_text;
      break;
  }
  // display_text_ keeps the built text even when parsing fails and today is returned.
  return ParseDisplayDate(display_text_, formats).value_or(Today());
}

void TDateFieldInfo::SetAsDate(std::chrono::year_month_day date) {
  if (!date.ok()) return;
  const std::string file_date = FileDateFromDate(date, /*quiet=*/true);
  // FileDateError is checked right after the quiet call, which reports failure only through it.
  if (FileDateError) throw SilentAbort("date");
  SetRawValue(file_date);
}

}  // namespace cw
