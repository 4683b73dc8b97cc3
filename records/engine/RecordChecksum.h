#pragma once

#include <cstdint>
#include <string_view>

namespace cw::recmgr {

// The checksum a record file keeps beside each record (see FileSchema.h):
// CRC-32C (Castagnoli) of the record's position, as 8 little-endian bytes,
// followed by its data. Covering the position as well catches a record's bytes
// that ended up in another row, not only bytes changed in place.
//
// Thread safety: a pure function; any thread.
uint32_t RecordChecksum(int64_t position, std::string_view data);

// CRC-32C of `bytes` continued from `crc` (0 to start), with the processor's
// CRC-32C instruction where it has one.
uint32_t Crc32c(uint32_t crc, std::string_view bytes);
// The same computed from tables, what Crc32c falls back to elsewhere.
uint32_t Crc32cPortable(uint32_t crc, std::string_view bytes);

}  // namespace cw::recmgr
