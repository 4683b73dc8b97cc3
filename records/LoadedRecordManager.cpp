/*
 * Forwards load, call and status-text requests to the loader, and remembers a successful load so
 * that later Load calls return at once.
 */
#include "records/LoadedRecordManager.h"

namespace cw {

LoadedRecordManager::LoadedRecordManager(RecordManagerLoader& loader,
                                         std::optional<RecordClientId> client)
    : loader_(loader), client_(client) {}

bool LoadedRecordManager::Load(std::string* message) {
  if (loaded_) return true;
  if (loader_.Load() != RM_STATUS_OK) {
    *message = loader_.LoadError();
    return false;
  }
  loaded_ = true;
  return true;
}

int LoadedRecordManager::Call(std::uint16_t operation, void* position_block, void* data,
                              std::uint16_t* data_length, void* key, std::uint8_t key_length,
                              std::int8_t key_number) {
  return loader_.Call(operation, position_block, data, data_length, key, key_length, key_number,
                      client_ ? &*client_ : nullptr);
}

std::string LoadedRecordManager::Describe(int status) {
  return loader_.StatusText(status);
}

}  // namespace cw
