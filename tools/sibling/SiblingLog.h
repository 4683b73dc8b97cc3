#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"

namespace cw {

// The stand-in's record of what happened to it, one line per event, appended so
// that several stand-ins may share one file. A line is the program name, the
// event and the event's fields, separated by tabs; every byte outside printable
// ASCII, and the backslash, is written as "\xHH", so a line shows exactly the
// bytes that arrived and never breaks.
//
// Thread safety: any thread; each line is written in one append.
class SiblingLog {
 public:
  SiblingLog(std::string path, std::string program);

  // The log file: $CASEWRIGHT_SIBLING_LOG, else "<program>.log" in `runtimeFolder`.
  static std::string DefaultPath(const std::string& runtimeFolder, const std::string& program);

  Status Write(std::string_view event, const std::vector<std::string>& fields);

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string program_;
};

// `bytes` with every byte outside 0x20..0x7E, and the backslash, as "\xHH".
std::string EscapeLogField(std::string_view bytes);

}  // namespace cw
