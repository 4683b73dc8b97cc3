#pragma once

#include <string>
#include <utility>

namespace cw {

// The outcome of a platform operation: success, or a failure kind and a readable
// description. Platform services return a Status where a failure is an expected
// answer (a missing file, a held lock); they throw only for programming errors.
//
// Thread safety: a Status is a plain value.
class Status {
 public:
  enum class Code {
    kOk,
    kNotFound,
    kAlreadyExists,
    kIOError,
    kCorruption,
    kBusy,
    kInvalidArgument
  };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status NotFound(std::string message) {
    return Status(Code::kNotFound, std::move(message));
  }
  static Status AlreadyExists(std::string message) {
    return Status(Code::kAlreadyExists, std::move(message));
  }
  static Status IOError(std::string message) { return Status(Code::kIOError, std::move(message)); }
  static Status Corruption(std::string message) {
    return Status(Code::kCorruption, std::move(message));
  }
  static Status Busy(std::string message) { return Status(Code::kBusy, std::move(message)); }
  static Status InvalidArgument(std::string message) {
    return Status(Code::kInvalidArgument, std::move(message));
  }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  bool IsNotFound() const { return code_ == Code::kNotFound; }
  bool IsBusy() const { return code_ == Code::kBusy; }
  bool IsCorruption() const { return code_ == Code::kCorruption; }
  const std::string& message() const { return message_; }

  // "OK", or the kind and the message, for logs and test failures.
  std::string ToString() const;

 private:
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}

  Code code_ = Code::kOk;
  std::string message_;
};

}  // namespace cw
