#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cw::recmgr {

// Limits of what a record file may declare.
inline constexpr uint16_t kMaxRecordLength = 8192;
inline constexpr uint16_t kMaxKeyLength = 255;
inline constexpr size_t kMaxSegments = 119;  // what fits a 1920-byte Stat buffer

enum class SegmentType : uint8_t { kString, kSigned, kUnsigned, kAutoIncrement };

struct Segment {
  uint16_t offset = 0;  // from the start of the record, counted from 0
  uint16_t length = 0;
  SegmentType type = SegmentType::kString;
  bool caseInsensitive = false;
  bool operator==(const Segment&) const = default;
};

struct KeyDefinition {
  std::vector<Segment> segments;
  uint16_t length = 0;  // the key value's length: the sum of the segment lengths
  bool duplicates = false;
  bool modifiable = false;
  bool autoIncrement = false;  // a single auto-increment segment
  bool operator==(const KeyDefinition&) const = default;
};

// The shape of a record file, read from the buffer a caller passes to Create
// (and kept in the file): a 16-byte file specification followed by one 16-byte
// specification per key segment, the segments of one key adjacent.
//
// Thread safety: a plain value.
struct FileLayout {
  uint16_t recordLength = 0;
  uint16_t pageSize = 0;
  uint16_t fileFlags = 0;
  std::vector<KeyDefinition> keys;
  std::string keySpecs;  // the segment specifications exactly as given, 16 bytes each

  size_t SegmentCount() const { return keySpecs.size() / 16; }
  // The bytes of the create buffer this layout was read from (file flags kept,
  // bytes 6 to 9 and 12 to 15 zero).
  std::string CreateBuffer() const;
  bool operator==(const FileLayout&) const = default;
};

// Reads and checks a create buffer of `length` bytes. Answers a status: 0, or
// 22 (too short for the keys it declares), 24 (page size), 26 (key count),
// 27 (a segment), 28 (record length), 1 (file flags this library does not keep).
int ParseFileLayout(const uint8_t* data, size_t length, FileLayout* layout);

// The key value as callers see it: the key's segments copied one after another
// from `record` into `out` (key.length bytes).
void ExtractKeyValue(const KeyDefinition& key, const uint8_t* record, uint8_t* out);

// A byte string that orders (byte by byte) as the key orders: strings as they
// are, case-folded for case-insensitive segments, integers big-endian with the
// sign bit flipped for signed ones. From a key value (key.length bytes).
void SortableKey(const KeyDefinition& key, const uint8_t* keyValue, std::string* out);
// The same from a whole record.
void SortableKeyOfRecord(const KeyDefinition& key, const uint8_t* record, std::string* out);

// The auto-increment value of a record, and writing one into it.
// REQUIRES: key.autoIncrement.
int64_t AutoIncrementValue(const KeyDefinition& key, const uint8_t* record);
void SetAutoIncrementValue(const KeyDefinition& key, int64_t value, uint8_t* record);
// The auto-increment value a sortable key stands for. REQUIRES: key.autoIncrement.
int64_t AutoIncrementFromSortable(const KeyDefinition& key, std::string_view sortable);
// The largest value the key's segment holds.
int64_t AutoIncrementLimit(const KeyDefinition& key);

}  // namespace cw::recmgr
