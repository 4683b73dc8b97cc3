#pragma once

#include <QDateEdit>

namespace cw {

// The full year a two-digit year stands for, counted from `century_base`:
// with 1950, "50" to "99" are 1950 to 1999 and "00" to "49" are 2000 to 2049.
// REQUIRES: 0 <= two_digit_year <= 99.
int YearOfTwoDigits(int two_digit_year, int century_base = 1950);

// A date picker that shows and reads dates with two-digit years ("03/08/26"),
// the years read with the century base 1950.
// Thread safety: user-interface thread only.
class TwoDigitYearDateEdit : public QDateEdit {
  Q_OBJECT

 public:
  explicit TwoDigitYearDateEdit(QWidget* parent = nullptr);

 protected:
  QDateTime dateTimeFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& position) const override;
};

}  // namespace cw
