// Fuzzes Create: any create buffer either makes a file that then works, or is
// refused with nothing left behind.
//
// Input: one byte of choices (bit 0: replace an existing file; bit 1: insert
// records and read them back), then the create buffer; the buffer's bytes
// also fill the records inserted.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "records/RecordManagerApi.h"

using namespace cw::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 1) return 0;
  const std::string path = WorkFolder() + "/created.lf";
  bool replace = input[0] & 1;
  bool exercise = input[0] & 2;
  std::string buffer(reinterpret_cast<const char*>(input + 1), size - 1);
  if (buffer.size() > 4096) return 0;
  uint8_t unused[RM_POSITION_BLOCK_SIZE] = {};
  std::string data = buffer;
  int created =
      Call(RM_CREATE, unused, &data, path, replace ? RM_CREATE_REPLACE : RM_CREATE_FAIL_IF_EXISTS);
  if (created != RM_STATUS_OK) {
    if (Exists(path)) __builtin_trap();  // a refused create left a file
    return 0;
  }
  uint8_t block[RM_POSITION_BLOCK_SIZE] = {};
  if (Call(RM_OPEN, block, nullptr, path, 0) != RM_STATUS_OK)
    __builtin_trap();  // a file it made itself does not open
  std::string stat(RM_STAT_BUFFER_SIZE, '\0');
  uint16_t statLength = 0;
  if (Call(RM_STAT, block, &stat, "", 0, &statLength) != RM_STATUS_OK || statLength < 16 ||
      statLength > buffer.size() ||
      stat.compare(16, statLength - 16, buffer, 16, statLength - 16) != 0)
    __builtin_trap();  // the key specifications did not come back as given
  if (exercise) {
    size_t recordLength = static_cast<uint8_t>(stat[0]) | (static_cast<uint8_t>(stat[1]) << 8);
    for (size_t i = 0; i < 6; ++i) {
      std::string record;
      for (size_t j = 0; j < recordLength; ++j)
        record += buffer.empty() ? '\0' : buffer[(i * 7 + j) % buffer.size()];
      Call(RM_INSERT, block, &record, "", 0);
      if (i % 2 == 1) Call(RM_UPDATE, block, &record, "", static_cast<int8_t>(i % 3));
    }
    ReadEverything(block, buffer);
    std::string record(recordLength, '\0');
    if (Call(RM_GET_FIRST, block, &record, "", 0) == RM_STATUS_OK)
      Call(RM_DELETE, block, nullptr, "", 0);
  }
  if (Call(RM_CLOSE, block, nullptr, "", 0) != RM_STATUS_OK) __builtin_trap();
  RemoveRecordFile(path);
  return 0;
}
