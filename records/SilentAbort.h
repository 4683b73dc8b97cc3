#pragma once

#include <stdexcept>
#include <string>

namespace cw {

// The failure of a record-file operation: it ends the operation that met it and
// carries the text the user may be shown. The program's top-level handler never
// shows it; the caller that knows what the user was doing catches it and shows or
// rewords the text.
//
// Thread safety: a plain value.
class SilentAbort : public std::runtime_error {
 public:
  explicit SilentAbort(const std::string& text) : std::runtime_error(text) {}

  // The message, record text ("\r" is a line break).
  std::string text() const { return what(); }
};

}  // namespace cw
