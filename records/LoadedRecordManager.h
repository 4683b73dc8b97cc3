#pragma once

#include <optional>
#include <string>

#include "records/RecordManagerBinding.h"
#include "records/RecordManagerLoader.h"

namespace cw {

// The record manager binding of the program: the record manager library loaded
// by `loader` (by default the process's loader), acting as the process's default
// client or as `client`. It counts as loaded only once Load has succeeded, so an
// operation before the first open fails as "not loaded", never loads on the side.
//
// Requires: `loader` outlives the binding.
// Thread safety: user-interface thread only, as the layer that uses it.
class LoadedRecordManager final : public RecordManagerBinding {
 public:
  explicit LoadedRecordManager(RecordManagerLoader& loader = RecordManagerLoader::Instance(),
                               std::optional<RecordClientId> client = std::nullopt);

  bool Load(std::string* message) override;
  bool IsLoaded() const override { return loaded_; }
  int Call(std::uint16_t operation, void* position_block, void* data, std::uint16_t* data_length,
           void* key, std::uint8_t key_length, std::int8_t key_number) override;
  std::string Describe(int status) override;

 private:
  RecordManagerLoader& loader_;
  std::optional<RecordClientId> client_;
  bool loaded_ = false;
};

}  // namespace cw
