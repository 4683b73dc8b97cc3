#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/Cp1252.h"

namespace cw {

// Record text (Windows-1252) as the screen shows it, and typed text back as
// record text: the one crossing between the two.
inline QString ScreenText(std::string_view record_text) {
  return QString::fromStdString(Cp1252ToUtf8(record_text));
}
inline std::string RecordText(const QString& screen_text) {
  return Utf8ToCp1252(screen_text.toStdString());
}

}  // namespace cw
