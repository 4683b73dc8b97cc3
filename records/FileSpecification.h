#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cw {

// One key segment of a new record file. Segments of one key are adjacent and
// carry the same key number; key number 255 on the first segment means key 0
// without an auto-increment key.
struct KeySegment {
  std::uint8_t key_number = 0;
  int position = 0;  // first byte in the record, counted from 1
  int length = 0;
  bool duplicates = false;
  bool modifiable = false;
  bool auto_increment = false;
  // Text compared without regard to case (the key's order folds letters to
  // upper case); for name keys. Each segment says so for itself.
  bool case_insensitive = false;
};

// Checks a new file's record length and key segments and builds what the record
// manager's Create takes: a 16-byte file specification (record length, page size
// 4096, number of keys, a key-only flag) and one 16-byte specification per
// segment (position, length, flags, extended type: 15 for the auto-increment
// segment, 0 for text). A case-insensitive segment adds 1024 to its flags.
//
// Unless its key number is 255, the first segment is the auto-increment key 0:
// it must be marked so, its length becomes 4 and it has no further segments. A
// later segment of the same key takes over the duplicates and modifiable flags of
// the one before. The auto-increment segment cannot ignore case.
//
// Returns the refusal, with segments counted from 1 ("Record length exceeds
// maximum of 3000", "Zero key length is invalid!", ...), or an empty text with
// `*specification` filled (16 bytes per segment and 16 more, at most 816).
//
// Thread safety: plain function without state.
std::string BuildFileSpecification(int record_length, bool key_only,
                                   const std::vector<KeySegment>& segments,
                                   std::string* specification);

}  // namespace cw
