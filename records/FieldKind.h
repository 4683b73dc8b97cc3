#pragma once

namespace cw {

// How a field of a record file stores its value. Fields follow one another with
// no gaps; every layout starts with an auto-increment field.
enum class FieldKind {
  kText,           // fixed-length single-byte characters, left-aligned, space-padded
  kAutoIncrement,  // 32-bit little-endian integer, assigned by the record manager
  kPackedDecimal,  // binary-coded decimal with a sign nibble (records/PackedDecimal.h)
  kEngineDate,     // day, month, 16-bit little-endian year
  kInteger,        // 16-bit signed little-endian integer
};

// "text", "auto-increment", ... for diagnostics.
const char* ToString(FieldKind kind);

}  // namespace cw
