#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Status.h"
#include "records/TableDefinition.h"
#include "records/TableLayouts.h"

namespace cw {

// The binary form of a table definition, as the program carries it for the
// layouts of records/TableLayouts.h. Numbers are 16-bit little-endian.
//
//   1 byte    n, the length of the table name
//   n bytes   table name
//   5 bytes   version: "0002" and a zero byte
//   entries   one per field, in field-number order:
//               field number, 1 byte m, m bytes field name, logical type,
//               logical subtype, logical size, decimals, offset, length,
//               record manager type, record manager length
//   5 bytes   end mark: "ABCD" and a zero byte
//
// The kind of a field is spelt by three of its words:
//
//   kind            logical type  subtype  manager type  length
//   text                 1           0          0         any
//   auto-increment       6          29         15          4
//   packed decimal       7           0          5         1 to 6
//   engine date          2           0          3          4
//   integer              5           0          1          2
//
// The logical size, the length and the record manager length are always equal.
//
// Thread safety: plain functions without state.

namespace definition_format {

inline constexpr std::string_view kVersion{"0002\0", 5};
inline constexpr std::string_view kEndMark{"ABCD\0", 5};
inline constexpr std::size_t kFixedEntryBytes = 2 + 1 + 8 * 2;

struct KindWords {
  std::uint16_t logical_type;
  std::uint16_t subtype;
  std::uint16_t manager_type;
};

constexpr KindWords WordsOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::kText:
      return {1, 0, 0};
    case FieldKind::kAutoIncrement:
      return {6, 29, 15};
    case FieldKind::kPackedDecimal:
      return {7, 0, 5};
    case FieldKind::kEngineDate:
      return {2, 0, 3};
    case FieldKind::kInteger:
      return {5, 0, 1};
  }
  throw std::invalid_argument("unknown field kind");
}

// Writes bytes one after another into a buffer that the caller sized with
// EncodedSize; used at compile time for the resources the program carries.
template <typename Byte>
class Writer {
 public:
  constexpr explicit Writer(Byte* out) : out_(out) {}
  constexpr void Byte8(unsigned value) {
    if (value > 0xFF) throw std::invalid_argument("value does not fit a byte");
    *out_++ = static_cast<Byte>(value);
  }
  constexpr void Word(int value) {
    if (value < 0 || value > 0xFFFF)
      throw std::invalid_argument("value does not fit a 16-bit word");
    Byte8(static_cast<unsigned>(value) & 0xFF);
    Byte8(static_cast<unsigned>(value) >> 8);
  }
  constexpr void Text(std::string_view text) {
    for (char c : text)
      Byte8(static_cast<unsigned char>(c));
  }

 private:
  Byte* out_;
};

}  // namespace definition_format

// The number of bytes EncodeTableDefinitionInto writes for `layout`.
constexpr std::size_t EncodedSize(const TableLayout& layout) {
  std::size_t size = 1 + layout.name.size() + definition_format::kVersion.size() +
                     definition_format::kEndMark.size();
  for (const LayoutField& field : layout.fields)
    size += definition_format::kFixedEntryBytes + field.name.size();
  return size;
}

// Writes the binary form of `layout` to `out`, EncodedSize(layout) bytes.
// Throws std::invalid_argument when a name or number does not fit its place.
template <typename Byte>
constexpr void EncodeTableDefinitionInto(const TableLayout& layout, Byte* out) {
  definition_format::Writer<Byte> writer(out);
  writer.Byte8(static_cast<unsigned>(layout.name.size()));
  writer.Text(layout.name);
  writer.Text(definition_format::kVersion);
  int number = 0;
  for (const LayoutField& field : layout.fields) {
    const definition_format::KindWords words = definition_format::WordsOf(field.kind);
    writer.Word(++number);
    writer.Byte8(static_cast<unsigned>(field.name.size()));
    writer.Text(field.name);
    writer.Word(words.logical_type);
    writer.Word(words.subtype);
    writer.Word(field.length);
    writer.Word(field.decimals);
    writer.Word(field.offset);
    writer.Word(field.length);
    writer.Word(words.manager_type);
    writer.Word(field.length);
  }
  writer.Text(definition_format::kEndMark);
}

// The binary form of `layout` as record bytes.
std::string EncodeTableDefinition(const TableLayout& layout);

// Reads a binary table definition. Accepts only version 2; refuses with
// Corruption, naming the place, anything malformed: bytes missing anywhere, a
// version text that is not a number, an unknown kind, sizes that disagree or do
// not suit the kind, decimals on a field that is no packed decimal, field
// numbers that do not rise by one, fields that leave a gap or overlap, no
// fields, bytes after the end mark. Never reads outside `bytes`.
Status DecodeTableDefinition(std::string_view bytes, TableDefinition* definition);

}  // namespace cw
