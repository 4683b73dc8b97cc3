/*
 * Implements the field descriptors. The base class keeps a name, a kind, a position counted from 1
 * and a raw value. SetSize and SetRawValue pad or cut that raw value to exactly size() bytes. Its
 * conversions read as an empty text, 0 or today, and its writes throw SilentAbort. Text
 * descriptors hand the raw value straight through. Packed-decimal descriptors convert it with the
 * packed-decimal codec at their fixed number of decimals. Every write ends in SetRawValue, so the
 * size rule holds whatever a conversion produces.
 */
#include "records/FieldInfo.h"

#include <stdexcept>

#include "platform/DateText.h"
#include "records/FieldCodecs.h"
#include "records/PackedDecimal.h"
#include "records/SilentAbort.h"

namespace cw {

// size_ starts at 0 and takes its value only in SetSize, after the position check. Because the raw
// value starts empty, a field of size 5 begins as five spaces.
TFieldInfo::TFieldInfo(std::string name, DescriptorKind kind, int position, int size)
    : name_(std::move(name)), kind_(kind), size_(0), position_(position) {
  if (position < 1)
    throw std::invalid_argument("field " + name_ + " at position " + std::to_string(position));
  // Qualified so that the base sizing rule is the one that runs during construction.
  TFieldInfo::SetSize(size);
}

std::int64_t TFieldInfo::AsScaledInteger() const {
  return 0;
}

void TFieldInfo::SetSize(int size) {
  if (size < 0)
    throw std::invalid_argument("field " + name_ + " of " + std::to_string(size) + " bytes");
  size_ = size;
  // Shrinking keeps the leading bytes and growing appends spaces, so an existing value survives a
  // resize as far as it fits.
  raw_value_ = PadText(raw_value_, static_cast<std::size_t>(size));
}

FieldVariant TFieldInfo::GetAsVariant() const {
  return std::string();
}

void TFieldInfo::SetAsVariant(const FieldVariant&) {
  throw SilentAbort("variant");
}

double TFieldInfo::GetAsFloat() const {
  return 0;
}

void TFieldInfo::SetAsFloat(double) {
  throw SilentAbort("float");
}

std::string TFieldInfo::GetAsString() const {
  return {};
}

void TFieldInfo::SetAsString(std::string_view) {
  throw SilentAbort("string");
}

std::chrono::year_month_day TFieldInfo::GetAsDate() const {
  return Today();
}

void TFieldInfo::SetAsDate(std::chrono::year_month_day) {
  throw SilentAbort("date");
}

void TFieldInfo::SetRawValue(std::string_view bytes) {
  raw_value_ = PadText(bytes, static_cast<std::size_t>(size_));
}

FieldVariant TStringFieldInfo::GetAsVariant() const {
  // The padded bytes are returned as stored; trailing spaces are not trimmed here.
  return raw_value();
}

void TStringFieldInfo::SetAsVariant(const FieldVariant& value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (text == nullptr) throw SilentAbort("variant");
  SetAsString(*text);
}

std::string TStringFieldInfo::GetAsString() const {
  return raw_value();
}

void TStringFieldInfo::SetAsString(std::string_view value) {
  SetRawValue(value);
}

TPacDecFieldInfo::TPacDecFieldInfo(std::string name, DescriptorKind kind, int position, int size,
                                   int decimals)
    : TFieldInfo(std::move(name), kind, position, size), decimals_(decimals) {
  // The base constructor has already padded the raw value with spaces; once the shape passes, the
  // packed zero below replaces them.
  if (!IsPackedDecimalShape(size, decimals))
    throw std::invalid_argument("packed decimal " + this->name() + " of " + std::to_string(size) +
                                " bytes with " + std::to_string(decimals) + " decimals");
  // A new field reads as zero rather than as the spaces of an empty text.
  SetRawValue(*PackScaled(0, size));
}

std::int64_t TPacDecFieldInfo::AsScaledInteger() const {
  const std::optional<std::int64_t> scaled = UnpackScaled(raw_value());
  // UnpackScaled gives no value for damaged digits, and every packed reader passes through here,
  // so all of them fail the same way.
  if (!scaled) throw SilentAbort("The field " + name() + " holds no packed decimal.");
  return *scaled;
}

FieldVariant TPacDecFieldInfo::GetAsVariant() const {
  // The variant holds a double. A damaged field therefore throws here too, through GetAsFloat and
  // AsScaledInteger.
  return GetAsFloat();
}

double TPacDecFieldInfo::GetAsFloat() const {
  return ScaledToDouble(AsScaledInteger(), decimals_);
}

void TPacDecFieldInfo::SetAsVariant(const FieldVariant& value) {
  const double* number = std::get_if<double>(&value);
  if (number == nullptr) throw SilentAbort("variant");
  SetAsFloat(*number);
}

void TPacDecFieldInfo::SetAsFloat(double value) {
  // PackValue rounds to decimals_ and gives no value when the number does not fit. SetRawValue
  // runs only after that check, so a refused value leaves the raw bytes as they were.
  const std::optional<std::string> packed = PackValue(value, size(), decimals_);
  if (!packed) throw SilentAbort(kValueExceedsRangeMessage);
  SetRawValue(*packed);
}

}  // namespace cw
