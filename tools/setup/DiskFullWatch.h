#pragma once

#include <cstdint>
#include <string>

#include "records/RecordManagerBinding.h"

namespace cw::setup {

// Passes every call to another record manager and remembers whether one of
// them found the disk full, so that a failure can be put in words the person
// at the console acts on; the record manager's own message only gives its
// status number.
//
// Requires: `inner` outlives it. Thread safety: as the manager it wraps.
class DiskFullWatch final : public RecordManagerBinding {
 public:
  explicit DiskFullWatch(RecordManagerBinding& inner) : inner_(inner) {}

  bool Load(std::string* message) override { return inner_.Load(message); }
  bool IsLoaded() const override { return inner_.IsLoaded(); }
  int Call(std::uint16_t operation, void* position_block, void* data, std::uint16_t* data_length,
           void* key, std::uint8_t key_length, std::int8_t key_number) override;
  std::string Describe(int status) override { return inner_.Describe(status); }

  bool SawDiskFull() const { return saw_disk_full_; }

 private:
  RecordManagerBinding& inner_;
  bool saw_disk_full_ = false;
};

}  // namespace cw::setup
