/*
 * Checks the record length and then each key segment in a fixed order, returning the first refusal
 * text. It then writes the header and segment blocks into a zero-filled buffer, low byte first.
 * The checks work on a copy, so the caller's segments stay untouched. That copy carries the forced
 * auto-increment length and the inherited flags into the encoding. *specification is assigned only
 * on success.
 */
#include "records/FileSpecification.h"

#include <algorithm>

namespace cw {
namespace {

constexpr int kMaxKeySegments = 50;
constexpr int kMaxRecordLength = 3000;
constexpr int kPageSize = 4096;
constexpr std::size_t kSpecSize = 16;
constexpr int kAutoIncrementLength = 4;
constexpr std::uint8_t kKeyNumberWithoutAutoIncrement = 255;
// 1024 seen as the high byte of a two-byte flags word: 4.
constexpr int kCaseInsensitiveHigh = 1024 >> 8;

void PutWord(std::string& bytes, std::size_t at, int value) {
  // Low byte first: 4096 is stored as 0x00 then 0x10.
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string BuildFileSpecification(int record_length, bool key_only,
                                   const std::vector<KeySegment>& segments,
                                   std::string* specification) {
  // The whole-request limits come before any segment is examined. An empty list with record length
  // 5000 therefore gets the record-length refusal.
  if (static_cast<int>(segments.size()) > kMaxKeySegments)
    return "Number of key segments exceeds 50.  This is not allowed.";
  if (record_length > kMaxRecordLength) return "Record length exceeds maximum of 3000";
  if (segments.empty()) return "This function does not support non-keyed files.";
  if (record_length < 1) return "Record length must be at least 1";

  // Checked and completed copies of the segments; numbers in messages count from 1.
  std::vector<KeySegment> keys = segments;
  const bool first_is_auto = keys[0].key_number != kKeyNumberWithoutAutoIncrement;
  if (!first_is_auto) keys[0].auto_increment = false;  // key 255 is key 0 without auto-increment
  int key_count = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    KeySegment& segment = keys[i];
    const std::string number = std::to_string(i + 1);
    // Compared with the previous segment as already adjusted, so inherited flags pass down a whole
    // chain of segments.
    const bool continues_key = i > 0 && keys[i - 1].key_number == segment.key_number;
    if (segment.length == 0) return "Zero key length is invalid!";
    if (i == 0 && first_is_auto) {
      if (!segment.auto_increment) return "First key (key 0) must be autoincrement";
      // Forced after the zero-length check, so any nonzero length given becomes 4.
      segment.length = kAutoIncrementLength;
      if (keys.size() > 1 && keys[1].key_number == segment.key_number)
        return "AutoIncrement key may not have segments.";
    }
    if (segment.position <= 0)
      return "Invalid specification for keys. One or more segments undefined.\r(Key position "
             "for key " +
             number + " is less than or equal to zero.)\r\rThe file will not be created.";
    if (continues_key) {
      // Inherited before the fit check, so a later segment's own duplicates and modifiable
      // settings are ignored.
      segment.duplicates = keys[i - 1].duplicates;
      segment.modifiable = keys[i - 1].modifiable;
    }
    // With record length 20, position 15 and length 6 ends on byte 20 and fits (21 > 21 is false).
    // Position 16 and length 6 is refused.
    if (segment.length < 0 || segment.position + segment.length > record_length + 1)
      return "Key segment " + number + " does not fit within record length";
    if (i > 0 && segment.auto_increment) return "Only the first key (key 0) may be autoincrement.";
    if (i == 0 && first_is_auto && segment.case_insensitive)
      return "The autoincrement key cannot ignore case.";
    if (!continues_key) {
      // A key number that reappears after another key's segments is refused. key_count counts each
      // key once, at its first segment, and this includes a first segment numbered 255.
      const bool seen_before = std::any_of(
          keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i),
          [&](const KeySegment& earlier) { return earlier.key_number == segment.key_number; });
      if (seen_before)
        return "Key segment " + number + " is separated from the other segments of key " +
               std::to_string(segment.key_number) + ".";
      ++key_count;
    }
  }

  // A 16-byte header plus 16 bytes per segment; every byte not written below stays zero.
  std::string bytes(kSpecSize * (1 + keys.size()), '\0');
  PutWord(bytes, 0, record_length);
  PutWord(bytes, 2, kPageSize);
  bytes[4] = static_cast<char>(key_count);
  bytes[9] = 1;
  bytes[10] = key_only ? 16 : 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const KeySegment& segment = keys[i];
    const std::size_t at = kSpecSize * (1 + i);
    const bool auto_increment = i == 0 && first_is_auto;
    const bool next_same_key = i + 1 < keys.size() && keys[i + 1].key_number == segment.key_number;
    int flags = 0;
    // The auto-increment segment gets neither flag. For key 1 in two segments with duplicates, the
    // first gets 1 + 16 = 17 and the second, inheriting duplicates, gets 1.
    if (!auto_increment) flags = (segment.duplicates ? 1 : 0) + (segment.modifiable ? 2 : 0);
    if (next_same_key) flags += 16;
    PutWord(bytes, at, segment.position);
    PutWord(bytes, at + 2, segment.length);
    bytes[at + 4] = static_cast<char>(flags);
    // High byte of the flags: 1 marks the type byte below as an extended type,
    // 4 (flag 1024) a case-insensitive text segment.
    bytes[at + 5] = static_cast<char>(1 + (segment.case_insensitive ? kCaseInsensitiveHigh : 0));
    // The extended type: 15 for the auto-increment segment, 0 for every other segment.
    bytes[at + 10] = static_cast<char>(auto_increment ? 15 : 0);
  }

  *specification = std::move(bytes);
  return {};
}

}  // namespace cw
