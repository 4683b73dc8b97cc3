#pragma once

#include <chrono>

#include "platform/DateText.h"
#include "platform/WorkstationFormats.h"

namespace cw::testing {

// Pins the process-wide date settings for one test: today's date, the
// workstation's date format and separator, and a two-digit-year window that
// follows today. Everything is put back on destruction, so a test that moves the
// window (as the file-date conversions do) cannot leak into the next one.
//
// Thread safety: tests' main thread only.
class DateTextScope {
 public:
  explicit DateTextScope(std::chrono::year_month_day today)
      : saved_formats_(CurrentWorkstationFormats()) {
    SetTodaySource([today] { return today; });
    ResetTwoDigitYearWindow();
  }
  ~DateTextScope() {
    SetWorkstationFormats(saved_formats_);
    ResetTwoDigitYearWindow();
    SetTodaySource(nullptr);
  }
  DateTextScope(const DateTextScope&) = delete;
  DateTextScope& operator=(const DateTextScope&) = delete;

  void UseFormat(const std::string& short_date_format, char date_separator) {
    WorkstationFormats formats = saved_formats_;
    formats.short_date_format = short_date_format;
    formats.date_separator = date_separator;
    SetWorkstationFormats(formats);
  }

 private:
  WorkstationFormats saved_formats_;
};

}  // namespace cw::testing
