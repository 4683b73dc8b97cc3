/*
 * Renders a Status as its kind followed by the message, e.g. "Busy: " plus the text; a success
 * prints "OK" alone.
 */
#include "platform/Status.h"

namespace cw {

std::string Status::ToString() const {
  switch (code_) {
    case Code::kOk:
      return "OK";
    case Code::kNotFound:
      return "Not found: " + message_;
    case Code::kAlreadyExists:
      return "Already exists: " + message_;
    case Code::kIOError:
      return "I/O error: " + message_;
    case Code::kCorruption:
      return "Corruption: " + message_;
    case Code::kBusy:
      return "Busy: " + message_;
    case Code::kInvalidArgument:
      return "Invalid argument: " + message_;
  }
  // Reached only for a code outside the enumerators.
  return "Unknown status: " + message_;
}

}  // namespace cw
