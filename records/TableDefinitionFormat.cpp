/*
 * Turns table definitions into and out of their binary form. Encoding hands a string sized by
 * EncodedSize to the constexpr EncodeTableDefinitionInto. Decoding walks a Reader over the bytes,
 * which advances only after checking that enough bytes remain. The order is name, version, then
 * one entry per field until the end mark, and the end mark must be the last five bytes. Each entry
 * is checked against the kind table and against the fields before it. Every refusal becomes
 * Corruption naming the table and the byte position where reading stopped.
 */
#include "records/TableDefinitionFormat.h"

#include <optional>

#include "records/FieldCodecs.h"
#include "records/PackedDecimal.h"

namespace cw {
namespace {

// Only the first 31 characters of a field name count.
constexpr std::size_t kSignificantNameLength = 31;

// Reads forward through the bytes; every read checks that the bytes are there.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  // Only Bytes advances position_, and only after its check, so position_ never passes the size
  // and AtEnd means every byte was consumed.
  bool AtEnd() const { return position_ == bytes_.size(); }
  // Looks ahead without consuming, so the loop can test for the end mark before reading an entry.
  bool Next(std::string_view expected) const {
    return bytes_.substr(position_).starts_with(expected);
  }

  // The subtraction cannot wrap because position_ never exceeds the size. On a short read neither
  // position_ nor *out changes.
  bool Bytes(std::size_t count, std::string_view* out) {
    if (bytes_.size() - position_ < count) return false;
    *out = bytes_.substr(position_, count);
    position_ += count;
    return true;
  }
  // The cast through unsigned char makes a byte 0xFF read as 255 rather than a negative value
  // where char is signed.
  bool Byte8(unsigned* out) {
    std::string_view byte;
    if (!Bytes(1, &byte)) return false;
    *out = static_cast<unsigned char>(byte[0]);
    return true;
  }
  // Little-endian: bytes 0x89 0x01 give 0x0189 = 393.
  bool Word(int* out) {
    std::string_view word;
    if (!Bytes(2, &word)) return false;
    *out = static_cast<unsigned char>(word[0]) | (static_cast<unsigned char>(word[1]) << 8);
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// The raw words of one entry. name views the input bytes and is copied into a std::string before
// the entry goes out of scope.
struct Entry {
  int number = 0;
  std::string_view name;
  int logical_type = 0;
  int subtype = 0;
  int logical_size = 0;
  int decimals = 0;
  int offset = 0;
  int length = 0;
  int manager_type = 0;
  int manager_length = 0;
};

// Reads in the header's entry order, 19 fixed bytes plus the name. The && chain stops at the first
// short read, leaving the entry partly filled.
bool ReadEntry(Reader& reader, Entry* entry) {
  unsigned name_length = 0;
  return reader.Word(&entry->number) && reader.Byte8(&name_length) &&
         reader.Bytes(name_length, &entry->name) && reader.Word(&entry->logical_type) &&
         reader.Word(&entry->subtype) && reader.Word(&entry->logical_size) &&
         reader.Word(&entry->decimals) && reader.Word(&entry->offset) &&
         reader.Word(&entry->length) && reader.Word(&entry->manager_type) &&
         reader.Word(&entry->manager_length);
}

// The three words must match one row exactly. For example, 7,0,5 gives packed decimal, while a mix
// such as 1,0,5 matches no row and gives nullopt.
std::optional<FieldKind> KindOf(const Entry& entry) {
  for (FieldKind kind : {FieldKind::kText, FieldKind::kAutoIncrement, FieldKind::kPackedDecimal,
                         FieldKind::kEngineDate, FieldKind::kInteger}) {
    const definition_format::KindWords words = definition_format::WordsOf(kind);
    if (entry.logical_type == words.logical_type && entry.subtype == words.subtype &&
        entry.manager_type == words.manager_type)
      return kind;
  }
  return std::nullopt;
}

// Empty when the length and decimals suit the kind, else what is wrong.
std::string CheckShape(FieldKind kind, int length, int decimals) {
  // Packed decimal returns straight away, being the only kind allowed decimals. Every other kind
  // falls through to the decimals check. Text accepts any length here, so zero is caught by the
  // caller.
  switch (kind) {
    case FieldKind::kText:
      break;
    case FieldKind::kAutoIncrement:
      if (length != static_cast<int>(kAutoIncrementLength))
        return "an auto-increment field must be 4 bytes long";
      break;
    case FieldKind::kEngineDate:
      if (length != static_cast<int>(kEngineDateLength))
        return "an engine date field must be 4 bytes long";
      break;
    case FieldKind::kInteger:
      if (length != static_cast<int>(kIntegerLength))
        return "an integer field must be 2 bytes long";
      break;
    case FieldKind::kPackedDecimal:
      if (!IsPackedDecimalShape(length, decimals))
        return "a packed decimal of " + std::to_string(length) + " bytes cannot have " +
               std::to_string(decimals) + " decimals";
      return {};
  }
  if (decimals != 0) return "only a packed decimal has decimals";
  return {};
}

// Reads the version: a zero-terminated decimal text in its 5 bytes.
std::optional<int> ReadVersion(Reader& reader) {
  std::string_view area;
  // Always consumes all five bytes. The zero must be present and not first, so "0002\0" gives 2.
  // At most four digits fit before it, so the value stays under 10000, and bytes after the zero
  // are not examined.
  if (!reader.Bytes(definition_format::kVersion.size(), &area)) return std::nullopt;
  const std::size_t end = area.find('\0');
  if (end == 0 || end == std::string_view::npos) return std::nullopt;
  int version = 0;
  for (char c : area.substr(0, end)) {
    if (c < '0' || c > '9') return std::nullopt;
    version = version * 10 + (c - '0');
  }
  return version;
}

}  // namespace

std::string EncodeTableDefinition(const TableLayout& layout) {
  std::string bytes(EncodedSize(layout), '\0');
  EncodeTableDefinitionInto(layout, bytes.data());
  return bytes;
}

Status DecodeTableDefinition(std::string_view bytes, TableDefinition* definition) {
  Reader reader(bytes);
  // Stays generic until the name is read. The lambda captures by reference, so later messages
  // carry the real name and the current position.
  std::string table_name = "table definition";
  auto malformed = [&](const std::string& problem) {
    return Status::Corruption(table_name + ": " + problem + " (at byte " +
                              std::to_string(reader.position()) + ")");
  };

  unsigned name_length = 0;
  std::string_view name;
  if (!reader.Byte8(&name_length) || !reader.Bytes(name_length, &name))
    return malformed("the table name is cut short");
  if (name.empty()) return malformed("the table name is empty");
  table_name = "Table definition " + std::string(name);

  const std::optional<int> version = ReadVersion(reader);
  if (!version) return malformed("the version is not a zero-terminated number");
  if (*version != 2) return malformed("version " + std::to_string(*version) + " is not supported");

  TableDefinition result;
  result.name = name;
  // Checks run in a fixed order, so the first fault in an entry is the one reported.
  while (!reader.Next(definition_format::kEndMark)) {
    // Numbers start at 1, so after two fields the next entry must carry 3.
    const int expected_number = static_cast<int>(result.fields.size()) + 1;
    const std::string where = "field " + std::to_string(expected_number);
    Entry entry;
    // Running out exactly between entries means the end mark never came, which is reported apart
    // from an entry cut short.
    if (reader.AtEnd()) return malformed("the end mark is missing");
    if (!ReadEntry(reader, &entry)) return malformed(where + " is cut short");
    if (entry.number != expected_number)
      return malformed(where + " is numbered " + std::to_string(entry.number));
    if (entry.name.empty()) return malformed(where + " has no name");
    const std::optional<FieldKind> kind = KindOf(entry);
    if (!kind) return malformed(where + " has an unknown kind");
    if (entry.logical_size != entry.length || entry.manager_length != entry.length)
      return malformed(where + " has sizes that disagree");
    if (const std::string problem = CheckShape(*kind, entry.length, entry.decimals);
        !problem.empty())
      return malformed(where + ": " + problem);
    // A text field of length 0 passes CheckShape and is refused here.
    if (entry.length == 0) return malformed(where + " is empty");
    // The first field must sit at 0. After fields at 0+4 and 4+7, the next must start at 11, so
    // both gaps and overlaps fail.
    if (entry.offset != result.RecordLength())
      return malformed(where + " does not follow the field before it");
    TableField field;
    field.number = entry.number;
    field.name = entry.name.substr(0, kSignificantNameLength);
    field.kind = *kind;
    field.offset = entry.offset;
    field.length = entry.length;
    field.decimals = entry.decimals;
    result.fields.push_back(std::move(field));
  }
  if (result.fields.empty()) return malformed("there are no fields");
  std::string_view end_mark;
  // Next already saw these five bytes, so this read cannot fail.
  reader.Bytes(definition_format::kEndMark.size(), &end_mark);
  if (!reader.AtEnd()) return malformed("bytes follow the end mark");
  *definition = std::move(result);
  return Status::Ok();
}

}  // namespace cw
