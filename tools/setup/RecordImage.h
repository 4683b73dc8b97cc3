#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "records/TableLayouts.h"

namespace cw {
class TCWFileStructure;
}

namespace cw::setup {

// The bytes of one record put together field by field, for the files the setup
// tool writes. Positions count from 1, as the record layouts are documented.
//
// A new image is all spaces except its first four bytes, the auto-increment
// field, which are zero so that the record manager numbers the record on insert.
// Every setter refuses a field that does not lie inside the record, and a value
// its field cannot hold, with std::out_of_range: the tool's own data must never
// be cut or wrapped silently.
//
// Thread safety: a plain value.
class RecordImage {
 public:
  // REQUIRES: length >= 4.
  explicit RecordImage(int length);

  // `text` left-aligned and padded with spaces to `length`; longer text is refused.
  void PutText(int position, int length, std::string_view text);
  // `text` right-aligned in `length`, spaces in front.
  void PutRightAligned(int position, int length, std::string_view text);
  // A packed decimal of `length` bytes holding `scaled` (the value times ten to
  // the power of the field's decimals).
  void PutPacked(int position, int length, std::int64_t scaled);
  // `bytes` as they are.
  void PutBytes(int position, std::string_view bytes);

  const std::string& bytes() const { return bytes_; }

 private:
  void CheckRange(int position, std::size_t length) const;

  std::string bytes_;
};

// A record of one of the seven table layouts (records/TableLayouts.h), its fields
// set by their layout names. It starts blank: text fields spaces, packed
// decimals zero with the positive sign, integers, engine dates and the
// auto-increment field zero.
//
// A name the layout does not have, or a setter of the wrong kind for the field,
// throws std::invalid_argument; a value that does not fit, std::out_of_range.
//
// Thread safety: a plain value; `layout` is constant data.
class LayoutRecord {
 public:
  explicit LayoutRecord(const TableLayout& layout);

  LayoutRecord& Text(std::string_view field, std::string_view value);
  // A packed decimal; `scaled` is the value times ten to the field's decimals.
  LayoutRecord& Packed(std::string_view field, std::int64_t scaled);
  LayoutRecord& Integer(std::string_view field, std::int16_t value);
  LayoutRecord& EngineDate(std::string_view field, std::chrono::year_month_day date);

  const std::string& bytes() const { return image_.bytes(); }
  // For the few records whose bytes other programs read outside the layout.
  RecordImage& image() { return image_; }

 private:
  const LayoutField& Field(std::string_view name, FieldKind kind) const;

  const TableLayout& layout_;
  RecordImage image_;
};

// A record of a structure with a field list (the codes CL, CA, FE, HF of
// records/StructureDefinitions.h), its fields set by their structure names. It
// starts as RecordImage does, with every packed-decimal field zero.
//
// Thread safety: a plain value.
class StructureRecord {
 public:
  // REQUIRES: a code with a field list; std::invalid_argument otherwise.
  explicit StructureRecord(std::string_view code);
  ~StructureRecord();
  StructureRecord(const StructureRecord&) = delete;
  StructureRecord& operator=(const StructureRecord&) = delete;

  StructureRecord& Text(std::string_view field, std::string_view value);
  StructureRecord& RightAligned(std::string_view field, std::string_view value);
  StructureRecord& Packed(std::string_view field, std::int64_t scaled);
  // Every field back to blank, ready for the next record.
  void Clear();

  const std::string& bytes() const { return image_.bytes(); }

 private:
  std::unique_ptr<TCWFileStructure> structure_;
  RecordImage blank_;
  RecordImage image_;
};

}  // namespace cw::setup
