/*
 * Turns the raw file specification a caller supplies into a FileLayout: record length, page size,
 * flags and keys built from segment specs. The raw key-spec bytes are kept so CreateBuffer can
 * hand the specification back. Each key's value is turned into a sortable byte string, so
 * comparing two such strings byte by byte gives the key order. Case-insensitive strings are
 * folded, and integers are reordered with the sign bit flipped. Small helpers read, write and
 * bound the single segment of an auto-increment key.
 */
#include "records/engine/FileLayout.h"

#include <array>
#include <cstring>

#include "records/RecordManagerApi.h"
#include "records/engine/Bytes.h"

namespace cw::recmgr {
namespace {

// A segment whose flags carry any bit outside this set makes the whole key spec invalid (27).
constexpr uint16_t kSupportedSegmentFlags = RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE | RM_KEY_BINARY |
                                            RM_KEY_SEGMENTED | RM_KEY_EXTENDED_TYPE |
                                            RM_KEY_CASE_INSENSITIVE;
// The only file flag accepted; any other bit in the file flags answers invalid operation.
constexpr uint16_t kKeyOnlyFile = 16;

// Upper case of each Windows-1252 character; the case-insensitive order.
constexpr std::array<uint8_t, 256> MakeFoldTable() {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c)
    table[c] = static_cast<uint8_t>(c - 32);
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7)  // the division sign has no case
      table[c] = static_cast<uint8_t>(c - 32);
  }
  table[0x9A] = 0x8A;  // s caron
  table[0x9C] = 0x8C;  // oe
  table[0x9E] = 0x8E;  // z caron
  table[0xFF] = 0x9F;  // y diaeresis
  return table;
}
constexpr std::array<uint8_t, 256> kFold = MakeFoldTable();

// The widths a signed or unsigned integer segment may have; auto-increment segments are narrower
// still, 2 or 4 bytes.
bool IsIntegerLength(uint16_t length) {
  return length == 1 || length == 2 || length == 4 || length == 8;
}

// Reads one segment specification; answers 0 or 27.
int ParseSegment(const uint8_t* spec, uint16_t recordLength, Segment* segment, uint16_t* flags) {
  // Positions in the spec are 1-based: position 1 with length 4 gives offset 0 and fits a 4-byte
  // record, since 0 + 4 is not above 4; position 0 is refused.
  uint16_t position = Read16(spec);
  segment->length = Read16(spec + 2);
  *flags = Read16(spec + 4);
  if (position == 0 || segment->length == 0 || position - 1 + segment->length > recordLength ||
      (*flags & ~kSupportedSegmentFlags) != 0)
    return RM_STATUS_INVALID_KEY_SPEC;
  segment->offset = static_cast<uint16_t>(position - 1);
  // Byte 10 of the spec is read only when the extended-type flag is set; otherwise the segment is
  // a string.
  uint8_t type = (*flags & RM_KEY_EXTENDED_TYPE) ? spec[10] : uint8_t{RM_TYPE_STRING};
  switch (type) {
    case RM_TYPE_STRING:
      segment->type = SegmentType::kString;
      break;
    case RM_TYPE_INTEGER:
      segment->type = SegmentType::kSigned;
      break;
    case RM_TYPE_UNSIGNED:
      segment->type = SegmentType::kUnsigned;
      break;
    case RM_TYPE_AUTOINCREMENT:
      segment->type = SegmentType::kAutoIncrement;
      break;
    default:
      return RM_STATUS_INVALID_KEY_SPEC;
  }
  segment->caseInsensitive = (*flags & RM_KEY_CASE_INSENSITIVE) != 0;
  // Numeric segments may not be case-insensitive, and their length must be one the integer readers
  // handle.
  if (segment->type != SegmentType::kString) {
    bool lengthFits = segment->type == SegmentType::kAutoIncrement
                          ? (segment->length == 2 || segment->length == 4)
                          : IsIntegerLength(segment->length);
    if (!lengthFits || segment->caseInsensitive) return RM_STATUS_INVALID_KEY_SPEC;
  }
  return RM_STATUS_OK;
}

// Writes the segment's sortable bytes (segment.length of them) at `out`.
void WriteSortable(const Segment& segment, const uint8_t* bytes, char* out) {
  // memcmp of the output follows key order; strings are copied or folded byte by byte.
  switch (segment.type) {
    case SegmentType::kString:
      if (segment.caseInsensitive) {
        for (uint16_t i = 0; i < segment.length; ++i)
          out[i] = static_cast<char>(kFold[bytes[i]]);
      } else {
        std::memcpy(out, bytes, segment.length);
      }
      return;
    case SegmentType::kSigned:
    case SegmentType::kAutoIncrement:
    case SegmentType::kUnsigned:
      // Integers are kept low byte first in the record, so reversing them puts the most
      // significant byte first. Flipping the top bit then puts negatives before positives: a
      // 2-byte -1 (FF FF) becomes 7F FF, and 1 (01 00) becomes 80 01, which sorts after it.
      for (uint16_t i = 0; i < segment.length; ++i)
        out[i] = static_cast<char>(bytes[segment.length - 1 - i]);
      if (segment.type != SegmentType::kUnsigned) out[0] = static_cast<char>(out[0] ^ 0x80);
      return;
  }
}

}  // namespace

// A 16-byte header (record length, page size, key count, and flags at offset 10, all other bytes
// zero) followed by the key specs exactly as ParseFileLayout copied them.
std::string FileLayout::CreateBuffer() const {
  std::string buffer(16, '\0');
  auto* p = reinterpret_cast<uint8_t*>(buffer.data());
  Write16(recordLength, p);
  Write16(pageSize, p + 2);
  Write16(static_cast<uint16_t>(keys.size()), p + 4);
  Write16(fileFlags, p + 10);
  return buffer + keySpecs;
}

int ParseFileLayout(const uint8_t* data, size_t length, FileLayout* layout) {
  *layout = FileLayout();
  if (data == nullptr || length < RM_FILE_SPEC_SIZE) return RM_STATUS_DATA_BUFFER_LENGTH;
  layout->recordLength = Read16(data);
  layout->pageSize = Read16(data + 2);
  uint16_t keyCount = Read16(data + 4);
  layout->fileFlags = Read16(data + 10);
  if (layout->recordLength == 0 || layout->recordLength > kMaxRecordLength)
    return RM_STATUS_INVALID_RECORD_LENGTH;
  // The page size must be a multiple of 512 from 512 to 16384: 4096 is accepted, 1000 is refused.
  if (layout->pageSize < 512 || layout->pageSize > 16384 || layout->pageSize % 512 != 0)
    return RM_STATUS_INVALID_PAGE_SIZE;
  if (keyCount == 0 || keyCount > kMaxSegments) return RM_STATUS_INVALID_KEY_COUNT;
  if ((layout->fileFlags & ~kKeyOnlyFile) != 0) return RM_STATUS_INVALID_OPERATION;

  size_t offset = RM_FILE_SPEC_SIZE;
  for (uint16_t k = 0; k < keyCount; ++k) {
    KeyDefinition key;
    for (bool more = true; more;) {
      // Checked before each segment is read, counting this key's segments together with layout's
      // SegmentCount().
      if (key.segments.size() + layout->SegmentCount() >= kMaxSegments)
        return RM_STATUS_INVALID_KEY_SPEC;
      // offset only advances after passing this check, so it never exceeds length and the unsigned
      // subtraction cannot wrap.
      if (length - offset < RM_KEY_SPEC_SIZE) return RM_STATUS_DATA_BUFFER_LENGTH;
      Segment segment;
      uint16_t flags = 0;
      if (int status = ParseSegment(data + offset, layout->recordLength, &segment, &flags))
        return status;
      // Duplicates and modifiable are taken from a key's first segment only; the same bits on its
      // later segments are ignored.
      if (key.segments.empty()) {
        key.duplicates = (flags & RM_KEY_DUPLICATES) != 0;
        key.modifiable = (flags & RM_KEY_MODIFIABLE) != 0;
      }
      // The segmented flag chains the next spec into the same key; without it, the key ends here.
      more = (flags & RM_KEY_SEGMENTED) != 0;
      if (segment.type == SegmentType::kAutoIncrement) {
        // An auto-increment value is a key on its own.
        if (!key.segments.empty() || more) return RM_STATUS_INVALID_KEY_SPEC;
        key.autoIncrement = true;
      }
      key.segments.push_back(segment);
      key.length = static_cast<uint16_t>(key.length + segment.length);
      if (key.length > kMaxKeyLength) return RM_STATUS_INVALID_KEY_SPEC;
      offset += RM_KEY_SPEC_SIZE;
    }
    // This key's segment specs are the last ones read, just before offset, and are copied byte for
    // byte.
    layout->keySpecs.append(
        reinterpret_cast<const char*>(data) + offset - key.segments.size() * RM_KEY_SPEC_SIZE,
        key.segments.size() * RM_KEY_SPEC_SIZE);
    layout->keys.push_back(std::move(key));
  }
  return RM_STATUS_OK;
}

// out must have room for key.length bytes; the segments are laid end to end in key order.
void ExtractKeyValue(const KeyDefinition& key, const uint8_t* record, uint8_t* out) {
  for (const Segment& segment : key.segments) {
    std::memcpy(out, record + segment.offset, segment.length);
    out += segment.length;
  }
}

// Works on a key value already laid end to end; for the same record, SortableKeyOfRecord gives the
// same string from the record's own offsets.
void SortableKey(const KeyDefinition& key, const uint8_t* keyValue, std::string* out) {
  out->resize(key.length);
  char* at = out->data();
  for (const Segment& segment : key.segments) {
    WriteSortable(segment, keyValue, at);
    keyValue += segment.length;
    at += segment.length;
  }
}

void SortableKeyOfRecord(const KeyDefinition& key, const uint8_t* record, std::string* out) {
  out->resize(key.length);
  char* at = out->data();
  for (const Segment& segment : key.segments) {
    WriteSortable(segment, record + segment.offset, at);
    at += segment.length;
  }
}

// Sign-extended from the segment's 2 or 4 bytes, so a 2-byte value stored as FF FF reads as -1.
int64_t AutoIncrementValue(const KeyDefinition& key, const uint8_t* record) {
  const Segment& segment = key.segments.front();
  const uint8_t* p = record + segment.offset;
  if (segment.length == 2) return static_cast<int16_t>(Read16(p));
  return static_cast<int32_t>(Read32(p));
}

void SetAutoIncrementValue(const KeyDefinition& key, int64_t value, uint8_t* record) {
  const Segment& segment = key.segments.front();
  // Written low byte first, and only the segment's length in bytes, so the value must already be
  // within AutoIncrementLimit.
  auto bits = static_cast<uint64_t>(value);
  for (uint16_t i = 0; i < segment.length; ++i)
    record[segment.offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Undoes WriteSortable for the key's one segment: a 2-byte sortable 80 05 gives 5, and 7F FF gives
// -1. Reading stops at the shorter of the segment and the string.
int64_t AutoIncrementFromSortable(const KeyDefinition& key, std::string_view sortable) {
  const Segment& segment = key.segments.front();
  uint64_t bits = 0;
  for (uint16_t i = 0; i < segment.length && i < sortable.size(); ++i) {
    auto byte = static_cast<uint8_t>(sortable[i]);
    if (i == 0) byte ^= 0x80;
    bits = (bits << 8) | byte;
  }
  if (segment.length == 2) return static_cast<int16_t>(bits);
  return static_cast<int32_t>(bits);
}

int64_t AutoIncrementLimit(const KeyDefinition& key) {
  // Insert answers duplicate key rather than assign a value above this.
  return key.segments.front().length == 2 ? INT16_MAX : INT32_MAX;
}

}  // namespace cw::recmgr
