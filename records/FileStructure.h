#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "records/FieldInfo.h"

namespace cw {

class RecordFileLayer;

// A record structure: typed, named access to the bytes of one record of a file
// opened through the record-file layer. It owns the record buffer the layer reads
// into and writes from, and up to 256 field descriptors in slots, in field order.
//
// Packing copies the descriptors' raw values one after another from the first
// byte of the buffer, in slot order (positions are not consulted, so the fields
// must be contiguous); unpacking gives each descriptor the bytes of the buffer at
// its position. With unpack-on-read set, every successful FindRecord and
// NextRecord unpacks the record read.
//
// The layer attaches a structure to the file it opens with a structure code
// (records/StructureCodes.h); FindRecord, NextRecord and the bookmarks work on
// that file and fail with SilentAbort like the layer's operations.
//
// Thread safety: user-interface thread only.
class TCWFileStructure {
 public:
  static constexpr int kMaxFields = 256;

  TCWFileStructure();
  ~TCWFileStructure();
  TCWFileStructure(const TCWFileStructure&) = delete;
  TCWFileStructure& operator=(const TCWFileStructure&) = delete;

  // Puts `field` in `slot` (replacing what was there), makes the slot the current
  // index, raises the field count to at least slot + 1 and adds the field's size
  // to the record length.
  // REQUIRES: 0 <= slot < kMaxFields, field not null; throws std::invalid_argument.
  void AddField(int slot, std::unique_ptr<TFieldInfo> field);
  // The record buffer becomes record_length() bytes long.
  void SizeBuffer();
  // The record buffer becomes `length` bytes long (zero bytes added).
  void SetBufferLength(int length);
  // Fills the buffer from the descriptors; grows it when they need more room.
  void PackFields();
  // Fills the descriptors from the buffer.
  // REQUIRES: every field lies inside the buffer; throws std::out_of_range.
  void UnpackFields();
  // A copy of the record buffer.
  std::string CopyBuffer() const { return buffer_; }

  // LocateRecord on the attached file with `search_mode` (0 equal, 1 greater,
  // 2 less, 3 greater or equal, 4 less or equal); unpacks a found record when
  // unpack-on-read is set. Returns found.
  bool FindRecord(std::string_view key, int search_mode);
  // ReadNext without lock on the attached file; unpacks the record when
  // unpack-on-read is set. Past the last record EndOfFile() turns true and the
  // descriptors keep the last record's values.
  void NextRecord();
  // GetFileBookmark / GotoFileBookmark of the attached file with this buffer.
  std::uint32_t GetBookmark();
  void GotoBookmark();
  bool EndOfFile() const { return end_of_file_; }
  void SetUnpackOnRead(bool on) { unpack_on_read_ = on; }
  bool unpack_on_read() const { return unpack_on_read_; }

  std::string& buffer() { return buffer_; }
  const std::string& buffer() const { return buffer_; }
  // One more than the highest slot used.
  int field_count() const { return field_count_; }
  // The sum of the sizes of the fields added.
  int record_length() const { return record_length_; }
  // The slot last added.
  int current_index() const { return current_index_; }

  // The descriptor in `slot`; null for an empty or out-of-range slot.
  TFieldInfo* Field(int slot) const;
  // The descriptor of the lowest slot called `name` (exactly; several fields may
  // share a name and are then told apart by slot).
  // Throws std::out_of_range when no field has that name.
  TFieldInfo& FieldByName(std::string_view name) const;

  // Set by the layer when it attaches the structure to a file.
  void AttachTo(RecordFileLayer* layer, int file_number);
  int file_number() const { return file_number_; }

 private:
  RecordFileLayer& Layer() const;

  std::string buffer_;
  int field_count_ = 0;
  int record_length_ = 0;
  int current_index_ = 0;
  std::array<std::unique_ptr<TFieldInfo>, kMaxFields> fields_;
  int file_number_ = 0;
  bool end_of_file_ = false;
  bool unpack_on_read_ = false;
  RecordFileLayer* layer_ = nullptr;
};

// Makes a descriptor with its name, position (from 1), size and kind byte and
// adds it to `structure` at slot `index`.
void AddTextField(TCWFileStructure& structure, std::string name, int index, DescriptorKind kind,
                  int position, int size);
void AddPackedField(TCWFileStructure& structure, std::string name, int index, DescriptorKind kind,
                    int decimals, int position, int size);
void AddDateField(TCWFileStructure& structure, std::string name, int index, DescriptorKind kind,
                  int position, int size);

}  // namespace cw
