#pragma once

#include <stdexcept>
#include <string>

namespace cw {

// A failure of a data table operation: the record manager's answer to it
// (a lock held by another workstation, a record changed by another workstation
// since it was read, a duplicate key, a missing file), or a table that cannot be
// opened as asked. Nothing is retried at this level; the screen that asked
// decides what to tell the user.
//
// Thread safety: a plain value.
class DataError : public std::runtime_error {
 public:
  // `status` 0 means the failure did not come from the record manager.
  DataError(int status, const std::string& message)
      : std::runtime_error(message), status_(status) {}

  int status() const { return status_; }
  // Another workstation holds the record or the file.
  bool IsLock() const { return status_ == 84 || status_ == 85; }

 private:
  int status_;
};

}  // namespace cw
