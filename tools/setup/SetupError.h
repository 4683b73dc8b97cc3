#pragma once

#include <stdexcept>
#include <string>

namespace cw::setup {

// A failure of the setup tool that ends the command: the text says what could
// not be done and why, for the person at the console.
class SetupError : public std::runtime_error {
 public:
  explicit SetupError(const std::string& what) : std::runtime_error(what) {}
};

// A request the tool refuses before doing anything: a bad option or value.
class UsageError : public SetupError {
 public:
  explicit UsageError(const std::string& what) : SetupError(what) {}
};

}  // namespace cw::setup
