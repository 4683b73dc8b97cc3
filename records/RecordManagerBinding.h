#pragma once

#include <cstdint>
#include <string>

namespace cw {

// The record manager as the record-file layer (records/RecordFileLayer.h) calls
// it: loaded once, then one call per operation, each answering a status
// (0 = success). The program's binding goes through the loaded record manager
// library (records/LoadedRecordManager.h); tests may put a scripted one in its place.
//
// Thread safety: user-interface thread only.
class RecordManagerBinding {
 public:
  virtual ~RecordManagerBinding() = default;

  // Loads the record manager if it is not loaded yet. False, with the reason in
  // `message`, when it cannot be loaded; a later call may try again.
  virtual bool Load(std::string* message) = 0;
  virtual bool IsLoaded() const = 0;

  // One operation. `position_block` is the file's 128 bytes, `key` its 256 bytes.
  // REQUIRES: IsLoaded().
  virtual int Call(std::uint16_t operation, void* position_block, void* data,
                   std::uint16_t* data_length, void* key, std::uint8_t key_length,
                   std::int8_t key_number) = 0;

  // The record manager's one-sentence description of `status`.
  virtual std::string Describe(int status) = 0;
};

}  // namespace cw
