/*
 * Holds the process's date, time and decimal formats in one function-local static, replaced whole
 * by SetWorkstationFormats. ReadWorkstationFormats starts from the system locale's formats,
 * converted from C library notation, and overrides them with string values under
 * HKEY_CURRENT_USER\Control Panel\International.
 */
#include "platform/WorkstationFormats.h"

#include <langinfo.h>
#include <locale.h>

#include "platform/RegistryDocument.h"

namespace cw {
namespace {

WorkstationFormats& Current() {
  static WorkstationFormats formats;
  return formats;
}

// Rewrites a C library date or time format ("%m/%d/%y") in the notation of the
// settings ("MM/dd/yy").
std::string FromLibraryNotation(const std::string& format) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // A '%' at the very end has nothing to convert and is copied as it is.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    // Each conversion maps to its settings spelling, e.g. "%m/%d/%y" gives "MM/dd/yy"; any other,
    // '%%' included, adds nothing.
    switch (format[++i]) {
      case 'd':
        out += "dd";
        break;
      case 'e':
        out += "d";
        break;
      case 'm':
        out += "MM";
        break;
      case 'y':
        out += "yy";
        break;
      case 'Y':
        out += "yyyy";
        break;
      case 'D':
        out += "MM/dd/yy";
        break;
      case 'F':
        out += "yyyy-MM-dd";
        break;
      case 'H':
        out += "HH";
        break;
      case 'I':
        out += "hh";
        break;
      case 'M':
        out += "mm";
        break;
      case 'S':
        out += "ss";
        break;
      case 'p':
        out += "tt";
        break;
      case 'T':
        out += "HH:mm:ss";
        break;
      case 'r':
        out += "hh:mm:ss tt";
        break;
      default:
        break;  // parts the formats here never need (weekday names, time zones)
    }
  }
  return out;
}

// The first character of `format` that is neither a letter nor a blank.
char SeparatorOf(const std::string& format, char fallback) {
  for (char c : format) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Digits and punctuation both count: "MM/dd/yy" gives '/', "HH:mm:ss" gives ':', and a format
    // of letters and spaces only gives the fallback.
    if (!letter && c != ' ') return c;
  }
  return fallback;
}

}  // namespace

const WorkstationFormats& CurrentWorkstationFormats() {
  return Current();
}
void SetWorkstationFormats(const WorkstationFormats& formats) {
  Current() = formats;
}

WorkstationFormats SystemLocaleFormats() {
  WorkstationFormats formats;
  locale_t locale = ::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  // If the first locale cannot be created, the "C" locale is tried; if that fails too, the default
  // formats are returned.
  if (locale == static_cast<locale_t>(0)) locale = ::newlocale(LC_ALL_MASK, "C", locale);
  if (locale == static_cast<locale_t>(0)) return formats;
  // The strings are copied before freelocale, since nl_langinfo_l's results may belong to the
  // locale being freed.
  std::string date = FromLibraryNotation(::nl_langinfo_l(D_FMT, locale));
  std::string time = FromLibraryNotation(::nl_langinfo_l(T_FMT, locale));
  std::string radix = ::nl_langinfo_l(RADIXCHAR, locale);
  ::freelocale(locale);
  // An empty result keeps the default, both for the format and its separator.
  if (!date.empty()) {
    formats.short_date_format = date;
    formats.date_separator = SeparatorOf(date, formats.date_separator);
  }
  if (!time.empty()) {
    formats.long_time_format = time;
    formats.time_separator = SeparatorOf(time, formats.time_separator);
  }
  if (!radix.empty()) formats.decimal_separator = radix[0];
  return formats;
}

WorkstationFormats ReadWorkstationFormats(const RegistryDocument& settings) {
  WorkstationFormats formats = SystemLocaleFormats();
  const RegistryKey* international =
      settings.FindKey(RegistryHive::kCurrentUser, "\\Control Panel\\International");
  if (international == nullptr) return formats;
  auto text = [&](const char* name) -> const std::string* {
    const RegistryValue* value = international->Find(name);
    // Missing, non-string or empty values give null, so each [0] below reads a character that
    // exists.
    return value != nullptr && value->is_string && !value->text.empty() ? &value->text : nullptr;
  };
  if (auto* value = text("sShortDate")) formats.short_date_format = *value;
  // Separators take only the first character of their value.
  if (auto* value = text("sDate")) formats.date_separator = (*value)[0];
  if (auto* value = text("sLongTime")) formats.long_time_format = *value;
  if (auto* value = text("sTime")) formats.time_separator = (*value)[0];
  if (auto* value = text("sDecimal")) formats.decimal_separator = (*value)[0];
  return formats;
}

}  // namespace cw
