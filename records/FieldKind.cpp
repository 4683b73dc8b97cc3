/*
 * Gives each field kind a fixed lowercase name for diagnostics, and "unknown" for a value outside
 * the enumerators.
 */
#include "records/FieldKind.h"

namespace cw {

const char* ToString(FieldKind kind) {
  switch (kind) {
    case FieldKind::kText:
      return "text";
    case FieldKind::kAutoIncrement:
      return "auto-increment";
    case FieldKind::kPackedDecimal:
      return "packed decimal";
    case FieldKind::kEngineDate:
      return "engine date";
    case FieldKind::kInteger:
      return "integer";
  }
  // Reached only by a value cast from outside the five enumerators.
  return "unknown";
}

}  // namespace cw
