/*
 * Helpers shared by the fuzzers: a private scratch folder, whole-file byte reads and writes,
 * removal of a record file with its SQLite side files, a BTRCALL wrapper with a zero-padded key
 * buffer, and ReadEverything, which drives bounded reads over every key.
 */
#include "fuzz/FuzzFiles.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "records/RecordManagerApi.h"

namespace cw::fuzzing {

const std::string& WorkFolder() {
  // The lambda runs once per process; mkdtemp fills in the X's of the pattern in place and makes
  // the folder.
  static const std::string folder = [] {
    std::string pattern = "/tmp/recmgr-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) abort();
    return pattern;
  }();
  return folder;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

void RemoveRecordFile(const std::string& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    ::unlink((path + suffix).c_str());
}

int Call(uint16_t operation, uint8_t* positionBlock, std::string* data, const std::string& key,
         int8_t keyNumber, uint16_t* returned) {
  char keyBuffer[RM_KEY_BUFFER_SIZE] = {};
  // Copies at most one byte less than the buffer, so the key always ends in a zero byte.
  std::memcpy(keyBuffer, key.data(), std::min(key.size(), sizeof keyBuffer - 1));
  uint16_t length = static_cast<uint16_t>(data ? data->size() : 0);
  int status = BTRCALL(operation, positionBlock, data ? data->data() : nullptr, &length, keyBuffer,
                       255, keyNumber);
  if (returned != nullptr) *returned = length;
  return status;
}

void ReadEverything(uint8_t* positionBlock, const std::string& probe) {
  std::string stat(RM_STAT_BUFFER_SIZE, '\0');
  if (Call(RM_STAT, positionBlock, &stat, "", 0) != RM_STATUS_OK) return;
  // The key count is the little-endian 16-bit value at bytes 4 and 5 of the statistics.
  int keys = static_cast<uint8_t>(stat[4]) | (static_cast<uint8_t>(stat[5]) << 8);
  std::string record(8192, '\0');
  // At most 8 keys and 200 steps each way, so that a damaged file cannot make one input run long.
  for (int8_t key = 0; key < keys && key < 8; ++key) {
    for (auto [first, step] :
         {std::pair{RM_GET_FIRST, RM_GET_NEXT}, std::pair{RM_GET_LAST, RM_GET_PREVIOUS}}) {
      int status = Call(first, positionBlock, &record, "", key);
      for (int steps = 0; status == RM_STATUS_OK && steps < 200; ++steps)
        status = Call(step, positionBlock, &record, "", key);
    }
    for (uint16_t seek : {RM_GET_EQUAL, RM_GET_GREATER, RM_GET_LESS_OR_EQUAL})
      Call(seek, positionBlock, &record, probe, key);
    // A probe shorter than 4 bytes gives a shorter buffer: "ab" yields 8190 bytes.
    std::string position = probe.substr(0, 4) + std::string(8188, '\0');
    Call(RM_GET_DIRECT, positionBlock, &position, "", key);
  }
}

}  // namespace cw::fuzzing
