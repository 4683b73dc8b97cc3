#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/WorkstationFormats.h"
#include "records/FieldInfo.h"

namespace cw {

// A date field: six characters YYMMDD, a file date (records/FileDates.h), whose
// year digits count the years since 1980.
//
// Reading builds a display text from the digits in the order of the short date
// format the workstation had when the descriptor was made (day first unless the
// format starts with M or Y), with a four-digit year when that format contains
// "yyyy" and the last two digits otherwise, joined by the current date separator;
// it then reads that text as the user's date would be read, with two-digit years
// in 1980-2079. A blank, non-numeric or impossible value reads as today, without
// a message.
//
// Thread safety: user-interface thread only (reading fixes the process-wide
// two-digit-year window).
class TDateFieldInfo : public TFieldInfo {
 public:
  TDateFieldInfo(std::string name, DescriptorKind kind, int position, int size,
                 const WorkstationFormats& formats = CurrentWorkstationFormats());

  // The stored characters, unchanged (GetAsString gives an empty text).
  std::string RawText() const { return raw_value(); }
  // The text the last GetAsDate built, empty before the first.
  const std::string& display_text() const { return display_text_; }
  // 'D', 'M' or 'Y'.
  char order_letter() const { return order_letter_; }
  bool four_digit_year() const { return four_digit_year_; }

  FieldVariant GetAsVariant() const override;
  // Only a date is accepted; any other value fails with "variant".
  void SetAsVariant(const FieldVariant& value) override;
  // Stores `value` cut or padded with spaces to the field's size.
  void SetAsString(std::string_view value) override;
  std::chrono::year_month_day GetAsDate() const override;
  // Stores the file date of `date`. A date that is no calendar date leaves the
  // value as it was; one outside 1980-2079, which has no file date, fails with
  // "date" and leaves it too.
  void SetAsDate(std::chrono::year_month_day date) override;

 private:
  mutable std::string display_text_;
  char order_letter_;
  bool four_digit_year_;
};

}  // namespace cw
