#pragma once

#include <cstdint>
#include <string>

namespace cw::fuzzing {

// A folder of this fuzzing process's own, made on first use.
const std::string& WorkFolder();

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
// Removes `path` and the journals SQLite could have left beside it.
void RemoveRecordFile(const std::string& path);

// A record manager call for the default client with a 256-byte key buffer
// holding `key` (zero-padded). `data` keeps its size; the length the call
// answers goes to `returned` when given.
int Call(uint16_t operation, uint8_t* positionBlock, std::string* data, const std::string& key,
         int8_t keyNumber, uint16_t* returned = nullptr);

// Reads whatever an open file will give: its statistics, every key's order
// both ways, key and position look-ups with values from `probe`. A library
// fault shows as a crash or a sanitizer report.
void ReadEverything(uint8_t* positionBlock, const std::string& probe);

}  // namespace cw::fuzzing
