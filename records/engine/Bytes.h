/*
 * Reads and writes 16- and 32-bit little-endian integers one byte at a time through untyped
 * pointers. Callers can therefore pack numbers at any offset of a record or data buffer, whatever
 * the host's alignment or byte order.
 */
#pragma once

#include <cstdint>

namespace cw::recmgr {

// Little-endian numbers in callers' buffers, which need not be aligned.
inline uint16_t Read16(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t Read32(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void Write16(uint16_t value, void* at) {
  auto* p = static_cast<uint8_t*>(at);
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

inline void Write32(uint32_t value, void* at) {
  auto* p = static_cast<uint8_t*>(at);
  // Byte i gets bits 8i to 8i+7, so 0x11223344 is stored as 44 33 22 11.
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace cw::recmgr
