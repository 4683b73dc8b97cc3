/*
 * A date box that shows and reads dates as MM/dd/yy with 1950 as the century base. It replaces the
 * base class's text parsing and validation so that years such as "26" are read as 2026, and it
 * keeps the selectable range within the hundred years that two digits can name.
 */
#include "reports/ui/TwoDigitYearDateEdit.h"

#include <QRegularExpression>

namespace cw {
namespace {

constexpr char kDisplayFormat[] = "MM/dd/yy";

// The date of "MM/dd/yy"; invalid when the text is no such date.
QDate ReadDate(const QString& text) {
  // The month and day take one or two digits and the year exactly two; blanks around the date are
  // allowed. "02/30/26" matches but gives an invalid QDate.
  static const QRegularExpression form(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2})\s*$)");
  const QRegularExpressionMatch parts = form.match(text);
  if (!parts.hasMatch()) return {};
  return QDate(YearOfTwoDigits(parts.captured(3).toInt()), parts.captured(1).toInt(),
               parts.captured(2).toInt());
}

}  // namespace

int YearOfTwoDigits(int two_digit_year, int century_base) {
  const int century = century_base / 100 * 100;
  const int year = century + two_digit_year;
  // With base 1950, the century is 1900. "26" gives 1926, below 1950, so it becomes 2026; "75"
  // gives 1975 and stays.
  return year < century_base ? year + 100 : year;
}

TwoDigitYearDateEdit::TwoDigitYearDateEdit(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(kDisplayFormat);
  setCalendarPopup(true);
  // The range is exactly the years that YearOfTwoDigits can return with base 1950.
  setDateRange(QDate(1950, 1, 1), QDate(2049, 12, 31));
}

QDateTime TwoDigitYearDateEdit::dateTimeFromText(const QString& text) const {
  const QDate date = ReadDate(text);
  return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateEdit::dateTimeFromText(text);
}

QValidator::State TwoDigitYearDateEdit::validate(QString& input, int& position) const {
  // The base class would read "49" as 1949, outside the range, and refuse it.
  if (ReadDate(input).isValid()) return QValidator::Acceptable;
  const QValidator::State state = QDateEdit::validate(input, position);
  // Only text that ReadDate accepts can be final; the base class's Acceptable is lowered to
  // Intermediate, while Invalid and Intermediate pass through unchanged.
  return state == QValidator::Acceptable ? QValidator::Intermediate : state;
}

}  // namespace cw
