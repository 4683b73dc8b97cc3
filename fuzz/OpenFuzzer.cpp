// Fuzzes Open and the reads after it on damaged, truncated and foreign files:
// every call answers a status, and a file refused is left as it was.
//
// Input: one byte of choices, then bytes. Choice below 128: the bytes are
// damage to a good record file (pairs of a 3-byte offset and a byte to put
// there; a leading 4-byte length truncates it first). Otherwise the bytes are
// the whole file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "records/RecordManagerApi.h"

using namespace cw::fuzzing;

namespace {

// A good record file with a few keys and records, made once.
const std::string& GoodFile() {
  static const std::string bytes = [] {
    const std::string path = WorkFolder() + "/good.lf";
    // 24-byte records: unsigned 4-byte key; case-insensitive 8-byte key with
    // duplicates; signed 2-byte key segmented with a 4-byte string.
    std::string layout =
        std::string("\x18\x00\x00\x10\x03\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00", 16);
    auto segment = [](uint16_t position, uint16_t length, uint16_t flags, uint8_t type) {
      std::string s(16, '\0');
      s[0] = static_cast<char>(position);
      s[2] = static_cast<char>(length);
      s[4] = static_cast<char>(flags & 0xFF);
      s[5] = static_cast<char>((flags | RM_KEY_EXTENDED_TYPE) >> 8);
      s[10] = static_cast<char>(type);
      return s;
    };
    layout += segment(1, 4, 0, RM_TYPE_UNSIGNED);
    layout += segment(5, 8, RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE | RM_KEY_CASE_INSENSITIVE,
                      RM_TYPE_STRING);
    layout += segment(13, 2, RM_KEY_SEGMENTED | RM_KEY_DUPLICATES, RM_TYPE_INTEGER);
    layout += segment(15, 4, RM_KEY_DUPLICATES, RM_TYPE_STRING);
    uint8_t block[RM_POSITION_BLOCK_SIZE] = {};
    if (Call(RM_CREATE, block, &layout, path, RM_CREATE_REPLACE) != RM_STATUS_OK ||
        Call(RM_OPEN, block, nullptr, path, 0) != RM_STATUS_OK)
      __builtin_trap();
    for (int i = 0; i < 300; ++i) {
      std::string record(24, ' ');
      record[0] = static_cast<char>(i);
      record[1] = static_cast<char>(i >> 8);
      record.replace(4, 8, "name" + std::to_string(i % 17));
      record[12] = static_cast<char>(i * 7);
      record.replace(14, 4, std::to_string(i % 5));
      record.resize(24, 'x');
      if (Call(RM_INSERT, block, &record, "", 0) != RM_STATUS_OK) __builtin_trap();
    }
    Call(RM_CLOSE, block, nullptr, "", 0);
    std::string good = ReadBytes(path);
    RemoveRecordFile(path);
    return good;
  }();
  return bytes;
}

std::string FileFrom(const uint8_t* input, size_t size) {
  if (input[0] >= 128) return std::string(reinterpret_cast<const char*>(input + 1), size - 1);
  std::string file = GoodFile();
  size_t at = 1;
  if (input[0] & 1 && size >= at + 4) {
    size_t length = input[at] | (input[at + 1] << 8) | (input[at + 2] << 16);
    file.resize(std::min(file.size(), length));
    at += 4;
  }
  for (; at + 4 <= size && !file.empty(); at += 4) {
    size_t offset = (input[at] | (input[at + 1] << 8) | (input[at + 2] << 16)) % file.size();
    file[offset] = static_cast<char>(input[at + 3]);
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 1) return 0;
  const std::string path = WorkFolder() + "/fuzzed.lf";
  std::string file = FileFrom(input, size);
  WriteBytes(path, file);
  uint8_t block[RM_POSITION_BLOCK_SIZE] = {};
  int8_t mode = static_cast<int8_t>(-(input[0] % 5));
  int opened = Call(RM_OPEN, block, nullptr, path, mode == -1 ? int8_t{-2} : mode);
  if (opened == RM_STATUS_OK) {
    std::string probe(reinterpret_cast<const char*>(input), std::min<size_t>(size, 64));
    ReadEverything(block, probe);
    if (Call(RM_CLOSE, block, nullptr, "", 0) != RM_STATUS_OK) __builtin_trap();
  }
  // Reading never writes: a refused or damaged file is left exactly as it was.
  if (ReadBytes(path) != file || Exists(path + "-wal") || Exists(path + "-shm")) __builtin_trap();
  RemoveRecordFile(path);
  return 0;
}
