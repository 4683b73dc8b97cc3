/*
 * Keeps field descriptors in numbered slots, together with a record buffer that the record layer
 * reads into and writes from. FindRecord and NextRecord fill buffer_ through the attached layer.
 * When unpack_on_read_ is set, they then copy each field's bytes out by its position. PackFields
 * writes the raw values back into the buffer. AttachTo must come before any layer call, or Layer()
 * throws SilentAbort. SizeBuffer, called after the fields are added, gives a buffer of their total
 * size.
 */
#include "records/FileStructure.h"

#include <stdexcept>

#include "records/DateFieldInfo.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"

namespace cw {

TCWFileStructure::TCWFileStructure() = default;
TCWFileStructure::~TCWFileStructure() = default;

void TCWFileStructure::AddField(int slot, std::unique_ptr<TFieldInfo> field) {
  if (slot < 0 || slot >= kMaxFields || field == nullptr)
    throw std::invalid_argument("no field for slot " + std::to_string(slot));
  std::unique_ptr<TFieldInfo>& place = fields_[static_cast<std::size_t>(slot)];
  // Replacing a slot first takes off the old field's size, so record_length_ stays the sum of the
  // sizes of the fields present.
  if (place != nullptr) record_length_ -= place->size();
  record_length_ += field->size();
  place = std::move(field);
  current_index_ = slot;
  // field_count_ is one past the highest filled slot. Empty slots below it are skipped by every
  // loop.
  if (field_count_ < slot + 1) field_count_ = slot + 1;
}

void TCWFileStructure::SizeBuffer() {
  SetBufferLength(record_length_);
}

void TCWFileStructure::SetBufferLength(int length) {
  if (length < 0)
    throw std::invalid_argument("record buffer of " + std::to_string(length) + " bytes");
  // Added bytes are zero, and shrinking drops the tail.
  buffer_.resize(static_cast<std::size_t>(length), '\0');
}

void TCWFileStructure::PackFields() {
  // The raw values are written back to back from byte 0 in slot order, without reading position().
  // The result lines up with UnpackFields only while fields follow one another with no gaps in
  // slot order.
  std::size_t at = 0;
  for (int slot = 0; slot < field_count_; ++slot) {
    const TFieldInfo* field = Field(slot);
    if (field == nullptr) continue;
    const std::string& raw = field->raw_value();
    if (buffer_.size() < at + raw.size()) buffer_.resize(at + raw.size(), '\0');
    buffer_.replace(at, raw.size(), raw);
    at += raw.size();
  }
}

void TCWFileStructure::UnpackFields() {
  for (int slot = 0; slot < field_count_; ++slot) {
    TFieldInfo* field = Field(slot);
    if (field == nullptr) continue;
    const std::size_t start = static_cast<std::size_t>(field->position() - 1);
    const std::size_t size = static_cast<std::size_t>(field->size());
    // Fields before the failing one have already taken their new values when this throws.
    if (start + size > buffer_.size())
      throw std::out_of_range("field " + field->name() + " lies beyond the record buffer");
    field->SetRawValue(std::string_view(buffer_).substr(start, size));
  }
}

bool TCWFileStructure::FindRecord(std::string_view key, int search_mode) {
  // Layer() throws before the call when nothing is attached; search_mode is passed to the layer as
  // it is.
  const bool found = Layer().LocateRecord(file_number_, key, buffer_, &end_of_file_, search_mode);
  if (found && unpack_on_read_) UnpackFields();
  return found;
}

void TCWFileStructure::NextRecord() {
  Layer().ReadNext(file_number_, buffer_, &end_of_file_, 0);
  // Past the end the buffer holds nothing new: keep the last record's values.
  if (unpack_on_read_ && !end_of_file_) UnpackFields();
}

std::uint32_t TCWFileStructure::GetBookmark() {
  return Layer().GetFileBookmark(file_number_, buffer_);
}

void TCWFileStructure::GotoBookmark() {
  Layer().GotoFileBookmark(file_number_, buffer_);
}

TFieldInfo* TCWFileStructure::Field(int slot) const {
  if (slot < 0 || slot >= kMaxFields) return nullptr;
  return fields_[static_cast<std::size_t>(slot)].get();
}

TFieldInfo& TCWFileStructure::FieldByName(std::string_view name) const {
  for (int slot = 0; slot < field_count_; ++slot) {
    TFieldInfo* field = Field(slot);
    if (field != nullptr && field->name() == name) return *field;
  }
  // Names are compared exactly, and the first match in slot order wins.
  throw std::out_of_range("no field is called " + std::string(name));
}

void TCWFileStructure::AttachTo(RecordFileLayer* layer, int file_number) {
  layer_ = layer;
  file_number_ = file_number;
}

RecordFileLayer& TCWFileStructure::Layer() const {
  if (layer_ == nullptr) throw SilentAbort(kInvalidFileNumberMessage);
  return *layer_;
}

void AddTextField(TCWFileStructure& structure, std::string name, int index, DescriptorKind kind,
                  int position, int size) {
  structure.AddField(index,
                     std::make_unique<TStringFieldInfo>(std::move(name), kind, position, size));
}

// Takes decimals before position and size, unlike the other two helpers.
void AddPackedField(TCWFileStructure& structure, std::string name, int index, DescriptorKind kind,
                    int decimals, int position, int size) {
  structure.AddField(
      index, std::make_unique<TPacDecFieldInfo>(std::move(name), kind, position, size, decimals));
}

void AddDateField(TCWFileStructure& structure, std::string name, int index, DescriptorKind kind,
                  int position, int size) {
  structure.AddField(index,
                     std::make_unique<TDateFieldInfo>(std::move(name), kind, position, size));
}

}  // namespace cw
