#pragma once

#include <string>

namespace cw {

class RegistryDocument;

// How this workstation writes dates, times and numbers, as its user set them.
// Dates use only the short date format's first letter (D, M or Y: the order of
// the parts) and the date separator; the format string itself is also used to
// print a date value in messages.
struct WorkstationFormats {
  std::string short_date_format = "M/d/yyyy";  // e.g. "M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd"
  char date_separator = '/';
  std::string long_time_format = "h:mm:ss AMPM";
  char time_separator = ':';
  char decimal_separator = '.';

  bool operator==(const WorkstationFormats&) const = default;
};

// The formats in force for the whole process. Until SetWorkstationFormats is
// called they are the defaults above.
// Thread safety: set once at start-up (or by a test) before other threads read them.
const WorkstationFormats& CurrentWorkstationFormats();
void SetWorkstationFormats(const WorkstationFormats& formats);

// The user's formats: the values sShortDate, sDate, sLongTime, sTime and sDecimal
// of HKEY_CURRENT_USER\Control Panel\International where present, the system
// locale's for the others.
WorkstationFormats ReadWorkstationFormats(const RegistryDocument& settings);

// The system locale's formats, written the way the settings write them
// ("MM/dd/yy", "HH:mm:ss").
WorkstationFormats SystemLocaleFormats();

}  // namespace cw
