/*
 * Forwards each record manager call unchanged and latches a flag when any call answers the
 * disk-full status; once set, the flag stays set for the wrapper's lifetime.
 */
#include "tools/setup/DiskFullWatch.h"

#include "records/RecordManagerApi.h"

namespace cw::setup {

int DiskFullWatch::Call(std::uint16_t operation, void* position_block, void* data,
                        std::uint16_t* data_length, void* key, std::uint8_t key_length,
                        std::int8_t key_number) {
  const int status =
      inner_.Call(operation, position_block, data, data_length, key, key_length, key_number);
  if (status == RM_STATUS_DISK_FULL) saw_disk_full_ = true;
  return status;
}

}  // namespace cw::setup
