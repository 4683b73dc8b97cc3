#pragma once

#include <cstdint>
#include <string>

#include "records/RecordManagerBinding.h"

namespace cw::testing {

// Passes every call to the real record manager until told to fail them all, as a
// file server that went away would.
//
// Requires: `inner` outlives it. Thread safety: as the manager it wraps.
class BreakableManager final : public RecordManagerBinding {
 public:
  explicit BreakableManager(RecordManagerBinding& inner) : inner_(inner) {}
  bool Load(std::string* message) override { return inner_.Load(message); }
  bool IsLoaded() const override { return inner_.IsLoaded(); }
  int Call(std::uint16_t operation, void* position_block, void* data, std::uint16_t* data_length,
           void* key, std::uint8_t key_length, std::int8_t key_number) override {
    if (broken) return 2;
    return inner_.Call(operation, position_block, data, data_length, key, key_length, key_number);
  }
  std::string Describe(int status) override { return inner_.Describe(status); }

  bool broken = false;

 private:
  RecordManagerBinding& inner_;
};

}  // namespace cw::testing
