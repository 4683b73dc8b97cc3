/*
 * Builds the byte images of records that the setup tool writes. RecordImage holds a fixed-length
 * string and checks every write against its range, counted from 1. LayoutRecord and
 * StructureRecord turn a field name into a position and length, taken from a TableLayout or from a
 * TCWFileStructure built for a structure code, and then call RecordImage's setters. LayoutRecord
 * blanks each field by its kind once, in its constructor. StructureRecord keeps a blank image
 * whose packed decimals are zero and copies it back in Clear, so one object can build many records
 * in turn. A wrong name or kind throws std::invalid_argument; a value that does not fit passes
 * RecordImage's std::out_of_range through.
 */
#include "tools/setup/RecordImage.h"

#include <stdexcept>

#include "records/FieldCodecs.h"
#include "records/FieldInfo.h"
#include "records/FileStructure.h"
#include "records/PackedDecimal.h"
#include "records/StructureDefinitions.h"

namespace cw::setup {

RecordImage::RecordImage(int length) {
  // A length shorter than the auto-increment field is refused, so every image begins with that
  // whole field zeroed.
  if (length < static_cast<int>(kAutoIncrementLength))
    throw std::invalid_argument("a record of " + std::to_string(length) + " bytes");
  // Spaces first; the replace then zeroes the leading kAutoIncrementLength bytes and leaves the
  // length unchanged.
  bytes_.assign(static_cast<std::size_t>(length), ' ');
  bytes_.replace(0, kAutoIncrementLength, kAutoIncrementLength, '\0');
}

void RecordImage::CheckRange(int position, std::size_t length) const {
  // Position 1 is the first byte. The `position < 1` test runs first, so a negative value is never
  // mixed into the unsigned sum. Example: in a 10-byte record, position 8 with length 3 gives 7 +
  // 3 = 10 and fits; length 4 gives 11 and throws.
  if (position < 1 || position - 1 + length > bytes_.size())
    throw std::out_of_range("a field at " + std::to_string(position) + " of " +
                            std::to_string(length) + " bytes in a record of " +
                            std::to_string(bytes_.size()));
}

void RecordImage::PutText(int position, int length, std::string_view text) {
  // The length is checked before padding, so text is never cut to fit its field.
  if (text.size() > static_cast<std::size_t>(length))
    throw std::out_of_range("\"" + std::string(text) + "\" is longer than its field of " +
                            std::to_string(length));
  PutBytes(position, PadText(text, static_cast<std::size_t>(length)));
}

void RecordImage::PutRightAligned(int position, int length, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(length))
    throw std::out_of_range("\"" + std::string(text) + "\" is longer than its field of " +
                            std::to_string(length));
  // Spaces fill the front. Example: length 5 and "42" give "   42".
  PutBytes(position,
           std::string(static_cast<std::size_t>(length) - text.size(), ' ') + std::string(text));
}

void RecordImage::PutPacked(int position, int length, std::int64_t scaled) {
  // A length that IsPackedDecimalShape rejects is refused before any packing is attempted.
  if (!IsPackedDecimalShape(length, 0))
    throw std::out_of_range("a packed decimal of " + std::to_string(length) + " bytes");
  std::optional<std::string> packed = PackScaled(scaled, length);
  // PackScaled returns nothing when the value needs more bytes than `length`; this is reported
  // rather than truncated.
  if (!packed)
    throw std::out_of_range(std::to_string(scaled) + " does not fit a packed decimal of " +
                            std::to_string(length) + " bytes");
  PutBytes(position, *packed);
}

void RecordImage::PutBytes(int position, std::string_view bytes) {
  CheckRange(position, bytes.size());
  // The replacement has the same size as the bytes it covers, so the record length never changes.
  bytes_.replace(static_cast<std::size_t>(position - 1), bytes.size(), bytes);
}

// ---- LayoutRecord -------------------------------------------------------------

LayoutRecord::LayoutRecord(const TableLayout& layout)
    : layout_(layout), image_(layout.RecordLength()) {
  // The constructor has already filled the image with spaces; this loop only overwrites the fields
  // that must not be spaces. Layout offsets count from 0, hence the + 1.
  for (const LayoutField& field : layout_.fields) {
    const int position = field.offset + 1;
    switch (field.kind) {
      case FieldKind::kText:
        break;  // already spaces
      case FieldKind::kPackedDecimal:
        // Zero is stored as PackScaled encodes it, so a packed field that is never set still holds
        // a valid number.
        image_.PutPacked(position, field.length, 0);
        break;
      case FieldKind::kAutoIncrement:
      case FieldKind::kInteger:
      case FieldKind::kEngineDate:
        // Auto-increment, integer and engine-date fields all start as zero bytes of their own
        // length.
        image_.PutBytes(position, std::string(static_cast<std::size_t>(field.length), '\0'));
        break;
    }
  }
}

// Linear search by name, where the first field with that name wins. A name that matches with the
// wrong kind throws at once rather than looking further.
const LayoutField& LayoutRecord::Field(std::string_view name, FieldKind kind) const {
  for (const LayoutField& field : layout_.fields) {
    if (field.name != name) continue;
    if (field.kind != kind)
      throw std::invalid_argument(std::string(layout_.name) + "." + std::string(name) + " is " +
                                  ToString(field.kind) + ", not " + ToString(kind));
    return field;
  }
  throw std::invalid_argument(std::string(layout_.name) + " has no field " + std::string(name));
}

LayoutRecord& LayoutRecord::Text(std::string_view field, std::string_view value) {
  const LayoutField& f = Field(field, FieldKind::kText);
  image_.PutText(f.offset + 1, f.length, value);
  return *this;
}

LayoutRecord& LayoutRecord::Packed(std::string_view field, std::int64_t scaled) {
  const LayoutField& f = Field(field, FieldKind::kPackedDecimal);
  image_.PutPacked(f.offset + 1, f.length, scaled);
  return *this;
}

LayoutRecord& LayoutRecord::Integer(std::string_view field, std::int16_t value) {
  const LayoutField& f = Field(field, FieldKind::kInteger);
  image_.PutBytes(f.offset + 1, EncodeInteger(value));
  return *this;
}

LayoutRecord& LayoutRecord::EngineDate(std::string_view field, std::chrono::year_month_day date) {
  const LayoutField& f = Field(field, FieldKind::kEngineDate);
  image_.PutBytes(f.offset + 1, EncodeEngineDate(cw::EngineDate::FromDate(date)));
  return *this;
}

// ---- StructureRecord ----------------------------------------------------------

namespace {

// BuildDefinedStructure gives null for a code without a field list; throwing here makes the
// StructureRecord constructor fail before any image is made.
std::unique_ptr<TCWFileStructure> DefinedStructure(std::string_view code) {
  std::unique_ptr<TCWFileStructure> structure = BuildDefinedStructure(code);
  if (structure == nullptr)
    throw std::invalid_argument("no field list for the structure code " + std::string(code));
  return structure;
}

// FieldByName's std::out_of_range for an unknown name becomes std::invalid_argument. That keeps
// name errors apart from the std::out_of_range that RecordImage throws for values that do not fit.
TFieldInfo& NamedField(const TCWFileStructure& structure, std::string_view name) {
  try {
    return structure.FieldByName(name);
  } catch (const std::out_of_range&) {
    throw std::invalid_argument("no structure field " + std::string(name));
  }
}

}  // namespace

// structure_ is declared before blank_ and image_, so it is built first and its record length is
// ready for both.
StructureRecord::StructureRecord(std::string_view code)
    : structure_(DefinedStructure(code)),
      blank_(structure_->record_length()),
      image_(structure_->record_length()) {
  for (int slot = 0; slot < structure_->field_count(); ++slot) {
    // Empty slots are skipped. Only packed decimals need a value other than spaces in the blank
    // image.
    if (const TFieldInfo* field = structure_->Field(slot);
        field != nullptr && field->kind() == DescriptorKind::kPackedDecimal) {
      // The structure's position() is passed as it stands, counted from 1, with no offset added as
      // in LayoutRecord.
      blank_.PutPacked(field->position(), field->size(), 0);
    }
  }
  // image_ starts as a copy of the blank image that was just completed.
  image_ = blank_;
}

StructureRecord::~StructureRecord() = default;

StructureRecord& StructureRecord::Text(std::string_view field, std::string_view value) {
  const TFieldInfo& f = NamedField(*structure_, field);
  image_.PutText(f.position(), f.size(), value);
  return *this;
}

StructureRecord& StructureRecord::RightAligned(std::string_view field, std::string_view value) {
  const TFieldInfo& f = NamedField(*structure_, field);
  image_.PutRightAligned(f.position(), f.size(), value);
  return *this;
}

StructureRecord& StructureRecord::Packed(std::string_view field, std::int64_t scaled) {
  const TFieldInfo& f = NamedField(*structure_, field);
  // Only Packed checks the field's kind; Text and RightAligned write spaces-padded text into a
  // field of any kind.
  if (f.kind() != DescriptorKind::kPackedDecimal)
    throw std::invalid_argument("structure field " + std::string(field) +
                                " is not a packed decimal");
  image_.PutPacked(f.position(), f.size(), scaled);
  return *this;
}

void StructureRecord::Clear() {
  // This also restores the zeroed auto-increment bytes, so the next record is numbered anew on
  // insert.
  image_ = blank_;
}

}  // namespace cw::setup
