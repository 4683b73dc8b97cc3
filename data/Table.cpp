/*
 * Implements a table over a record manager binding. Open loads the table definition, opens the
 * file, reads its key layout and builds DataField objects for stored and calculated fields, then
 * moves to the first record. Every read goes through Fetch, which asks the record manager for a
 * record into record_, skips records the filter rejects and restores the previous record when none
 * qualifies. A stored DataField reads and writes a slice of the shared record_ buffer at its
 * definition offset, while a calculated field keeps its own value_, computed from the table on
 * demand. Edit or Insert must come before any field store, Post or Cancel returns the table to
 * browsing, and observers hear every state change and record change.
 */
#include "data/Table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/DateText.h"
#include "platform/FileNames.h"
#include "platform/TextUtil.h"
#include "platform/WorkstationFormats.h"
#include "records/DefinitionResources.h"
#include "records/FieldCodecs.h"
#include "records/PackedDecimal.h"
#include "records/RecordManagerApi.h"

namespace cw {
namespace {

// Record manager operations and answers the table uses (records/RecordManagerApi.h).
constexpr std::uint16_t kOpen = RM_OPEN, kClose = RM_CLOSE, kInsert = RM_INSERT,
                        kUpdate = RM_UPDATE, kDelete = RM_DELETE, kGetNext = RM_GET_NEXT,
                        kGetPrevious = RM_GET_PREVIOUS,
                        kGetGreaterOrEqual = RM_GET_GREATER_OR_EQUAL, kGetFirst = RM_GET_FIRST,
                        kGetLast = RM_GET_LAST, kStat = RM_STAT, kGetPosition = RM_GET_POSITION,
                        kGetDirect = RM_GET_DIRECT;
constexpr int kStatusKeyNotFound = RM_STATUS_KEY_NOT_FOUND;
constexpr int kStatusEndOfFile = RM_STATUS_END_OF_FILE;
constexpr int kStatBufferSize = RM_STAT_BUFFER_SIZE;
constexpr int kKeySegmentFlag = RM_KEY_SEGMENTED;
constexpr int kCaseInsensitiveFlag = RM_KEY_CASE_INSENSITIVE;

// Reads a little-endian 16-bit word from the two bytes at `at`, so bytes {0x34, 0x12} give 0x1234;
// the caller keeps at + 1 inside the string.
std::uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// Compares key bytes the way a key segment does: case-insensitive segments compare through
// EqualsIgnoringCase, others byte for byte.
bool SameBytes(std::string_view a, std::string_view b, bool ignore_case) {
  return ignore_case ? EqualsIgnoringCase(a, b) : a == b;
}

// Plain decimal text of a scaled integer: -12345 with 2 decimals is "-123.45".
std::string ScaledText(std::int64_t scaled, int decimals) {
  // The sign is handled separately, so padding and the decimal point work on the magnitude only.
  const bool negative = scaled < 0;
  std::string digits = std::to_string(negative ? -scaled : scaled);
  if (decimals > 0) {
    // Too few digits for the decimals get leading zeros so that one digit stays before the point:
    // 5 with 2 decimals becomes "005", then "0.05".
    if (static_cast<int>(digits.size()) <= decimals) {
      digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - decimals, ".");
  }
  return (negative ? "-" : "") + digits;
}

// Blank or all-space text counts as zero, so clearing a number field stores 0. Text that
// from_chars cannot read as a whole yields nothing, and so do infinity and NaN.
std::optional<double> ParseDecimal(std::string_view text) {
  text = TrimAscii(text);
  if (text.empty()) return 0.0;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters after the number, as in "12abc", leave `end` short of the text and make
  // the whole value invalid.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// The final return covers a value outside the four enumerators, which a switch without a default
// does not reject.
const char* ToString(TableState state) {
  switch (state) {
    case TableState::kClosed:
      return "closed";
    case TableState::kBrowse:
      return "browse";
    case TableState::kEdit:
      return "edit";
    case TableState::kInsert:
      return "insert";
  }
  return "?";
}

// ---- DataField --------------------------------------------------------------

std::string_view DataField::Bytes() const {
  // A calculated field (no stored definition) returns its cached value_, computing it first when
  // DeferFields marked it pending. A stored field is a view into the table's record_, valid only
  // until record_ changes.
  if (stored_ == nullptr) {
    if (pending_) table_->ComputeField(*this);
    return value_;
  }
  return std::string_view(table_->record_).substr(stored_->offset, stored_->length);
}

std::string DataField::RawText() const {
  return std::string(Bytes());
}

std::string DataField::AsString() const {
  // Calculated fields are read as text, with trailing spaces removed.
  if (stored_ == nullptr) return std::string(TrimTrailingSpaces(Bytes()));
  switch (stored_->kind) {
    case FieldKind::kText:
      return std::string(TrimTrailingSpaces(Bytes()));
    case FieldKind::kPackedDecimal: {
      // A packed value that does not unpack gives an empty string rather than an error.
      std::optional<std::int64_t> scaled = UnpackScaled(Bytes());
      return scaled ? ScaledText(*scaled, stored_->decimals) : "";
    }
    case FieldKind::kAutoIncrement:
    case FieldKind::kInteger:
      return std::to_string(AsInteger());
    case FieldKind::kEngineDate: {
      std::optional<std::chrono::year_month_day> date = AsDate();
      const WorkstationFormats& formats = CurrentWorkstationFormats();
      // Dates follow the workstation's short date format and separator; a value that gives no
      // calendar date shows as an empty string.
      return date ? FormatDate(*date, formats.short_date_format, formats.date_separator) : "";
    }
  }
  return "";
}

double DataField::AsFloat() const {
  // Only packed decimals keep their fraction; every other kind goes through AsInteger, which
  // throws for text, date and calculated fields.
  if (stored_ != nullptr && stored_->kind == FieldKind::kPackedDecimal) {
    std::optional<std::int64_t> scaled = UnpackScaled(Bytes());
    return scaled ? ScaledToDouble(*scaled, stored_->decimals) : 0.0;
  }
  return static_cast<double>(AsInteger());
}

std::int64_t DataField::AsInteger() const {
  if (stored_ == nullptr) throw std::logic_error("Field " + name_ + " is not a number field");
  switch (stored_->kind) {
    case FieldKind::kAutoIncrement:
      return DecodeAutoIncrement(Bytes());
    case FieldKind::kInteger:
      return DecodeInteger(Bytes());
    case FieldKind::kPackedDecimal:
      // Packed values are rounded to the nearest integer through AsFloat, halves away from zero,
      // so 12.50 gives 13.
      return std::llround(AsFloat());
    default:
      throw std::logic_error("Field " + name_ + " is not a number field");
  }
}

std::optional<std::chrono::year_month_day> DataField::AsDate() const {
  if (stored_ == nullptr || stored_->kind != FieldKind::kEngineDate) {
    throw std::logic_error("Field " + name_ + " is not a date field");
  }
  // An engine value that ToDate cannot turn into a calendar date gives an empty optional.
  return DecodeEngineDate(Bytes()).ToDate();
}

// Every stored write ends here: it requires Edit or Insert and overwrites the field's slice of
// record_ in place. The caller must supply exactly stored_->length bytes, since a replacement of
// another size would shift the rest of the record.
void DataField::Store(const std::string& bytes) {
  table_->RequireEditing();
  if (stored_ == nullptr) throw std::logic_error("Field " + name_ + " is not stored");
  table_->record_.replace(stored_->offset, stored_->length, bytes);
}

void DataField::SetAsString(const std::string& text) {
  // Any non-text stored field is parsed as a decimal and goes through SetAsFloat, which ends in a
  // logic_error for date fields. Text and calculated fields are padded to size_, and Store throws
  // for a calculated one.
  if (stored_ != nullptr && stored_->kind != FieldKind::kText) {
    std::optional<double> value = ParseDecimal(text);
    if (!value) throw DataError(0, "'" + text + "' is not a valid number for " + name_ + ".");
    SetAsFloat(*value);
    return;
  }
  Store(PadText(text, static_cast<size_t>(size_)));
}

void DataField::SetAsFloat(double value) {
  if (stored_ == nullptr) throw std::logic_error("Field " + name_ + " is not stored");
  switch (stored_->kind) {
    case FieldKind::kPackedDecimal: {
      // PackValue gives nothing when the value does not fit the field's length and decimals, which
      // is reported as a range error.
      std::optional<std::string> packed = PackValue(value, stored_->length, stored_->decimals);
      if (!packed) throw DataError(0, kValueExceedsRangeMessage);
      Store(*packed);
      return;
    }
    case FieldKind::kText:
      // A number put into a text field is written with two decimals: 3.14159 becomes
      // llround(314.159) = 314, then "3.14", padded to the field size.
      Store(PadText(ScaledText(std::llround(value * 100), 2), static_cast<size_t>(size_)));
      return;
    default:
      SetAsInteger(std::llround(value));
  }
}

void DataField::SetAsInteger(std::int64_t value) {
  if (stored_ == nullptr) throw std::logic_error("Field " + name_ + " is not stored");
  switch (stored_->kind) {
    case FieldKind::kAutoIncrement:
      Store(EncodeAutoIncrement(static_cast<std::int32_t>(value)));
      return;
    case FieldKind::kInteger:
      // Integer fields hold 16 bits, so 40000 is refused with the range message rather than
      // wrapped.
      if (value < INT16_MIN || value > INT16_MAX) throw DataError(0, kValueExceedsRangeMessage);
      Store(EncodeInteger(static_cast<std::int16_t>(value)));
      return;
    case FieldKind::kPackedDecimal:
      SetAsFloat(static_cast<double>(value));
      return;
    case FieldKind::kText:
      Store(PadText(std::to_string(value), static_cast<size_t>(size_)));
      return;
    case FieldKind::kEngineDate:
      throw std::logic_error("Field " + name_ + " is a date field");
  }
}

void DataField::SetAsDate(std::chrono::year_month_day date) {
  if (stored_ == nullptr || stored_->kind != FieldKind::kEngineDate) {
    throw std::logic_error("Field " + name_ + " is not a date field");
  }
  Store(EncodeEngineDate(EngineDate::FromDate(date)));
}

// Entry point for text a user typed. It returns false only when a picture mask rejects the text,
// so the caller can keep the user in the field. A field marked to discard typed text accepts and
// ignores anything. Otherwise the mask's fitted form, with letters in the mask's case, is what
// gets stored.
bool DataField::SetTypedText(const std::string& text) {
  table_->RequireEditing();
  if (discard_typed_text_) return true;
  std::string taken = text;
  if (mask_) {
    std::optional<std::string> fitted = mask_->Apply(text);
    if (!fitted) return false;
    taken = *fitted;
  }
  SetAsString(taken);
  return true;
}

// ---- Table: set up ------------------------------------------------------------

Table::Table(RecordManagerBinding& manager, Env& env) : manager_(manager), env_(env) {}

Table::~Table() {
  try {
    Close();
  } catch (const DataError&) {
    // A table going away cannot report a failed close; the record manager
    // closes the file at the end of the process in any case.
  }
}

void Table::SetTableName(std::string table_name) {
  // Open builds fields_ from the name, the field list and the calculated fields, so changing any
  // of them on an open table would leave fields_ out of step.
  if (IsOpen()) throw std::logic_error("SetTableName on an open table");
  table_name_ = std::move(table_name);
}

void Table::SetFieldNames(std::vector<std::string> names) {
  if (IsOpen()) throw std::logic_error("SetFieldNames on an open table");
  field_names_ = std::move(names);
}

void Table::AddCalculatedField(std::string name, int size, Calculation calculate) {
  if (IsOpen()) throw std::logic_error("AddCalculatedField on an open table");
  // name_parts starts empty; SetNameParts fills it in afterwards.
  derived_.push_back({std::move(name), size, std::move(calculate), std::nullopt});
}

void Table::SetNameParts(const std::string& name, std::string last_field, std::string first_field) {
  if (IsOpen()) throw std::logic_error("SetNameParts on an open table");
  // Calculated field names match without regard to case, as field lookups do throughout the table.
  auto derived = std::find_if(derived_.begin(), derived_.end(),
                              [&](const Derived& d) { return EqualsIgnoringCase(d.name, name); });
  if (derived == derived_.end()) {
    throw std::logic_error("Table " + table_name_ + " has no calculated field " + name);
  }
  derived->name_parts = NameParts{std::move(last_field), std::move(first_field)};
}

std::optional<Table::NameParts> Table::NamePartsOf(const std::string& name) const {
  for (const Derived& derived : derived_) {
    // Gives the parts of the first calculated field with that name, which stay empty when
    // SetNameParts was never called for it; an unknown name also gives nothing.
    if (EqualsIgnoringCase(derived.name, name)) return derived.name_parts;
  }
  return std::nullopt;
}

void Table::AddLookupField(std::string name, int size, Table* lookup, std::string key_field,
                           std::string result_field) {
  // The reading cursor lives in a shared pointer captured by the calculation. Every copy of the
  // calculation, including those made by Clone, therefore shares one cursor, which is created on
  // first use.
  auto cursor = std::make_shared<std::unique_ptr<Table>>();
  AddCalculatedField(std::move(name), size,
                     [lookup, cursor, key_field = std::move(key_field),
                      result_field = std::move(result_field)](const Table& self) -> std::string {
                       // A lookup table with no name yields an empty result instead of failing to
                       // open.
                       if (lookup->table_name().empty()) return "";
                       // The clone is opened lazily and without a filter, so the lookup sees every
                       // record. It then switches to the key whose first segment is the key field,
                       // and KeyLeadBy throws if there is none.
                       if (!*cursor) {
                         *cursor = lookup->Clone();
                         (*cursor)->SetFilter(nullptr);
                         (*cursor)->Open();
                         (*cursor)->SetKeyNumber((*cursor)->KeyLeadBy(key_field));
                       }
                       Table& reader = **cursor;
                       // The key value is the raw stored text of this table's key field; when no
                       // record matches, the result is an empty string.
                       if (!reader.FindKey({self.FieldByName(key_field).RawText()})) return "";
                       return reader.FieldByName(result_field).AsString();
                     });
}

void Table::SetPictureMask(const std::string& field_name, const std::string& mask) {
  PictureMask checked(mask);  // a malformed mask fails here, where it was written
  // Masks are kept as text and applied to fields only by Open, which ignores names the open table
  // does not show.
  masks_.emplace_back(field_name, mask);
}

// Kept by name and applied at Open, as masks are.
void Table::SetDiscardTypedText(const std::string& field_name) {
  discarded_.push_back(field_name);
}

// Copies the configuration only. The clone is closed, has no fields or record, and shares the
// manager binding and environment, so it must be opened before use. Observers are not copied.
std::unique_ptr<Table> Table::Clone() const {
  auto clone = std::make_unique<Table>(manager_, env_);
  clone->table_name_ = table_name_;
  clone->field_names_ = field_names_;
  clone->derived_ = derived_;
  clone->masks_ = masks_;
  clone->discarded_ = discarded_;
  clone->key_number_ = key_number_;
  clone->filter_ = filter_;
  clone->filter_text_ = filter_text_;
  return clone;
}

// ---- Table: open and close --------------------------------------------------

int Table::Call(std::uint16_t operation, std::string* data, std::uint16_t length, int key_number) {
  // Every record manager request goes through here with the table's position block and key buffer.
  // The length is a local copy, so anything the record manager writes back to it is dropped.
  return manager_.Call(operation, position_block_.data(), data ? data->data() : nullptr, &length,
                       key_buffer_.data(), 255, static_cast<std::int8_t>(key_number));
}

// Throws in every case, with the caller's text, the numeric status and the manager's description
// of it, separated by carriage returns.
void Table::Fail(int status, const std::string& what) {
  throw DataError(status, what + "\rBtrieve status " + std::to_string(status) + ".\r" +
                              manager_.Describe(status));
}

void Table::Open() {
  if (IsOpen()) return;
  // The table name must map to a definition resource, or the table cannot be opened.
  std::optional<std::string_view> definition_name = DefinitionNameOfTable(table_name_);
  if (!definition_name) {
    throw DataError(0, "The table name " + table_name_ + " names no table definition.");
  }
  Status loaded = LoadTableDefinition(*definition_name, &definition_);
  if (!loaded.ok())
    throw DataError(0, "Table definition of " + table_name_ + ": " + loaded.ToString());
  std::string message;
  // The record manager binding is loaded on each open, and its failure message becomes the error.
  if (!manager_.Load(&message)) throw DataError(20, message);

  // Only the part of the table name before the first ';' names the file, which is resolved against
  // the environment.
  path_ = ResolvePath(env_, table_name_.substr(0, table_name_.find(';')));
  // The path is copied into the key buffer followed by a zero byte, so it must be at least one
  // byte shorter than the buffer.
  if (path_.size() >= key_buffer_.size()) throw DataError(0, "The path " + path_ + " is too long.");
  key_buffer_.fill(0);
  std::memcpy(key_buffer_.data(), path_.data(), path_.size());
  std::string owner;
  const int status = Call(kOpen, &owner, 0, 0);
  if (status != 0) Fail(status, "The table " + path_ + " could not be opened.");
  state_ = TableState::kBrowse;  // closed again below if anything else fails
  try {
    // The key layout comes from the file itself, and a key number chosen before opening is checked
    // here against the keys the file has.
    LearnKeys();
    if (key_number_ >= static_cast<int>(keys_.size()))
      Fail(6, "Key " + std::to_string(key_number_) + " of " + path_);
    fields_.clear();
    std::vector<std::string> names = field_names_;
    // Without an explicit field list, the table shows every stored field in definition order,
    // followed by every calculated field.
    if (names.empty()) {
      for (const TableField& field : definition_.fields)
        names.push_back(field.name);
      for (const Derived& derived : derived_)
        names.push_back(derived.name);
    }
    // A calculated field name takes precedence over a stored field of the same name. An unknown
    // name throws, which closes the file again.
    for (const std::string& name : names) {
      auto derived = std::find_if(derived_.begin(), derived_.end(), [&](const Derived& d) {
        return EqualsIgnoringCase(d.name, name);
      });
      if (derived != derived_.end()) {
        fields_.emplace_back(new DataField(this, derived->name, DataField::Source::kCalculated,
                                           nullptr, derived->size));
        // The index into derived_ lets ComputeField find the calculation, and it stays valid
        // because derived_ cannot change while the table is open.
        fields_.back()->derived_ = static_cast<size_t>(derived - derived_.begin());
        continue;
      }
      const TableField* stored = definition_.FindField(name);
      if (stored == nullptr)
        throw std::invalid_argument("Table " + table_name_ + " has no field " + name);
      fields_.emplace_back(
          new DataField(this, stored->name, DataField::Source::kStored, stored, stored->length));
    }
    // Field rules apply to the fields this table shows; a narrower copy of a
    // table (a drop-down list) simply has fewer of them.
    for (const auto& [field_name, mask] : masks_) {
      if (DataField* field = FindField(field_name)) field->mask_.emplace(mask);
    }
    for (const std::string& field_name : discarded_) {
      if (DataField* field = FindField(field_name)) field->discard_typed_text_ = true;
    }
  } catch (...) {
    // Any failure after the file opened, including a bad field name, closes the file and rethrows,
    // leaving the table closed. The close status is ignored, so the first error is the one
    // reported.
    state_ = TableState::kClosed;
    Call(kClose, nullptr, 0, 0);
    throw;
  }
  // The record buffer takes the definition's length, which LearnKeys has just confirmed against
  // the file. SetState tells observers about browsing before First fetches the first record.
  record_.assign(definition_.RecordLength(), '\0');
  SetState(TableState::kBrowse);
  First();
}

// Fills keys_ from the file statistics, with one list of segments per key. The code takes the
// record length from the first word and the key count from the word at offset 4. Segment
// descriptors start at offset 16 and take 16 bytes each, holding a one-based position, a length
// and flags. A segment whose flags carry the segmented bit is followed by another segment of the
// same key.
void Table::LearnKeys() {
  std::string stat(kStatBufferSize, '\0');
  const int status = Call(kStat, &stat, kStatBufferSize, 0);
  if (status != 0) Fail(status, "The keys of " + path_ + " could not be read.");
  if (Word(stat, 0) != definition_.RecordLength()) {
    Fail(2, "The records of " + path_ + " are " + std::to_string(Word(stat, 0)) +
                " bytes long, not the " + std::to_string(definition_.RecordLength()) +
                " bytes of " + definition_.name + ".");
  }
  const int key_count = Word(stat, 4);
  keys_.assign(key_count, {});
  size_t at = 16;
  for (int key = 0; key < key_count; ++key) {
    for (;;) {
      // Running past the buffer ends the read with an error rather than reading beyond it.
      if (at + 16 > stat.size()) Fail(2, "The keys of " + path_ + " could not be read.");
      const int flags = Word(stat, at + 4);
      // Positions are one-based in the descriptor, so position 1 becomes offset 0 in record_.
      keys_[key].push_back(
          {Word(stat, at) - 1, Word(stat, at + 2), (flags & kCaseInsensitiveFlag) != 0});
      at += 16;
      if ((flags & kKeySegmentFlag) == 0) break;
    }
  }
}

// The state becomes closed before the close request, so even a failing close leaves the table
// closed, and observers hear of it before the error is thrown.
void Table::Close() {
  if (!IsOpen()) return;
  state_ = TableState::kClosed;
  has_record_ = false;
  bof_ = eof_ = true;
  current_position_.reset();
  const int status = Call(kClose, nullptr, 0, 0);
  SetState(TableState::kClosed);
  if (status != 0) Fail(status, "The table " + path_ + " could not be closed.");
}

// On an open table, changing the key repositions on that key's first record. On a closed table the
// number is only stored, and Open checks it later.
void Table::SetKeyNumber(int key_number) {
  if (state_ == TableState::kEdit || state_ == TableState::kInsert) {
    throw std::logic_error("SetKeyNumber while editing");
  }
  if (IsOpen() && (key_number < 0 || key_number >= static_cast<int>(keys_.size()))) {
    Fail(6, "Unable to select key " + std::to_string(key_number) + " of " + path_ + ".");
  }
  key_number_ = key_number;
  if (IsOpen()) First();
}

// Finds the lowest-numbered key whose first segment starts at the field's offset; the segment
// length is not compared. An unknown field, or a field that leads no key, throws.
int Table::KeyLeadBy(const std::string& field_name) const {
  const TableField* field = definition_.FindField(field_name);
  if (field != nullptr) {
    for (size_t key = 0; key < keys_.size(); ++key) {
      if (!keys_[key].empty() && keys_[key].front().offset == field->offset) {
        return static_cast<int>(key);
      }
    }
  }
  throw DataError(6, "No key of " + path_ + " begins with " + field_name + ".");
}

std::vector<std::string> Table::KeyFields() const {
  if (!IsOpen()) throw std::logic_error("KeyFields on a closed table");
  std::vector<std::string> names;
  // A segment that matches no whole field (same offset and length) gives an empty name.
  for (const KeySegmentInfo& segment : keys_.at(key_number_)) {
    const TableField* field = SegmentField(segment);
    names.push_back(field != nullptr ? field->name : std::string());
  }
  return names;
}

int Table::KeyCount() {
  if (!IsOpen()) throw std::logic_error("KeyCount on a closed table");
  return static_cast<int>(keys_.size());
}

std::int64_t Table::RecordCount() {
  if (!IsOpen()) throw std::logic_error("RecordCount on a closed table");
  std::string stat(kStatBufferSize, '\0');
  const int status = Call(kStat, &stat, kStatBufferSize, 0);
  if (status != 0) Fail(status, "The record count of " + path_ + " could not be read.");
  // The record count is read as two words at offsets 6 and 8, low word first: words 1 and 2 give
  // 0x20001, which is 131073.
  return static_cast<std::int64_t>(Word(stat, 6)) | static_cast<std::int64_t>(Word(stat, 8)) << 16;
}

// ---- Table: moving ----------------------------------------------------------

void Table::RequireEditing() const {
  if (!IsEditing()) throw std::logic_error("Table " + table_name_ + " is not being edited");
}

// The central read path. It issues `operation`, then repeats `step` until a record passes the
// filter, and returns true with that record current. It stops without a match on key-not-found or
// end-of-file, or when still_in_range reports that the record has left the wanted range; in those
// cases the previous record and position are restored. Any other status restores the previous
// record and throws.
bool Table::Fetch(std::uint16_t operation, std::uint16_t step,
                  const std::function<bool()>& still_in_range) {
  if (state_ != TableState::kBrowse) {
    throw std::logic_error("Table " + table_name_ + " is not browsing");
  }
  // Copies of the previous record and flag let RestoreCurrent undo any moves.
  const std::string previous = record_;
  const bool had_record = has_record_;
  // Skipping records moves the record manager off the current one; its
  // position brings it back when no record is found.
  std::optional<Bookmark> previous_position;
  if ((filter_ || still_in_range) && has_record_) previous_position = GetBookmark();
  bool moved = false;
  std::string buffer(record_.size(), '\0');
  int status = Call(operation, &buffer, static_cast<std::uint16_t>(buffer.size()), key_number_);
  for (;;) {
    if (status == kStatusKeyNotFound || status == kStatusEndOfFile) break;
    if (status != 0) {
      if (moved) RestoreCurrent(previous, had_record, previous_position);
      Fail(status, "A record of " + path_ + " could not be read.");
    }
    moved = true;
    record_ = buffer;
    has_record_ = true;
    current_position_.reset();
    // The range check comes before the filter, so a filtered key search stops at the first record
    // past the key, whether or not that record passes.
    if (still_in_range && !still_in_range()) break;
    // A filter may hide most records: their calculated fields are computed only
    // if it reads them.
    DeferFields();
    if (Passes()) {
      ComputePendingFields();
      NotifyRecordChanged();
      return true;
    }
    status = Call(step, &buffer, static_cast<std::uint16_t>(buffer.size()), key_number_);
  }
  if (moved) RestoreCurrent(previous, had_record, previous_position);
  return false;
}

// Puts back the copy of the record. When there was a record and a saved position, it reads that
// record again directly by position, so the record manager's own position returns to it too, and
// recomputes the calculated fields. Observers are not notified because the current record is
// unchanged.
void Table::RestoreCurrent(const std::string& previous, bool had_record,
                           std::optional<Bookmark> position) {
  record_ = previous;
  has_record_ = had_record;
  current_position_.reset();
  if (!had_record || !position) return;
  std::string buffer(record_.size(), '\0');
  std::memcpy(buffer.data(), &*position, sizeof *position);
  const int status =
      Call(kGetDirect, &buffer, static_cast<std::uint16_t>(buffer.size()), key_number_);
  if (status != 0) Fail(status, "Unable to return to the current record of " + path_ + ".");
  record_ = buffer;
  current_position_ = position;
  ComputeFields();
}

// has_record_ is cleared first, so Fetch takes no position to restore, and an empty or fully
// filtered table ends with a blank record. Afterwards bof is set, and eof is set only when no
// record was found.
void Table::First() {
  has_record_ = false;
  if (!Fetch(kGetFirst, kGetNext)) {
    ClearRecord();
  }
  bof_ = true;
  eof_ = !has_record_;
}

// Mirrors First from the other end: eof is set, and bof is set only when no record was found.
void Table::Last() {
  has_record_ = false;
  if (!Fetch(kGetLast, kGetPrevious)) {
    ClearRecord();
  }
  eof_ = true;
  bof_ = !has_record_;
}

// Without a current record there is nothing to move from. When no further record passes, the
// current record stays and only eof is set.
void Table::Next() {
  if (!has_record_) return;
  if (Fetch(kGetNext, kGetNext)) {
    bof_ = false;
    eof_ = false;
  } else {
    eof_ = true;
  }
}

void Table::Prior() {
  if (!has_record_) return;
  if (Fetch(kGetPrevious, kGetPrevious)) {
    bof_ = false;
    eof_ = false;
  } else {
    bof_ = true;
  }
}

// Leaves a zero-filled record and no current record; outside insert, the calculated fields then
// compute to empty strings.
void Table::ClearRecord() {
  record_.assign(definition_.RecordLength(), '\0');
  has_record_ = false;
  current_position_.reset();
  ComputeFields();
  NotifyRecordChanged();
}

// A segment maps to a field only when offset and length both match, so a segment covering part of
// a field, or more than one field, maps to none.
const TableField* Table::SegmentField(const KeySegmentInfo& segment) const {
  auto field =
      std::find_if(definition_.fields.begin(), definition_.fields.end(), [&](const TableField& f) {
        return f.offset == segment.offset && f.length == segment.length;
      });
  return field != definition_.fields.end() ? &*field : nullptr;
}

// Builds the key bytes for the current key from one value per leading segment, and zero-fills the
// segments beyond the values. Text values are padded to the segment length. Numbers are parsed and
// encoded as their field kind, and a packed number that does not fit becomes zeros. For segments
// of lengths 4 and 2 with values {"AB"}, the key is "AB" padded to 4 bytes followed by two zero
// bytes, and segments_used is 1.
std::string Table::KeyFromValues(const std::vector<std::string>& values, size_t* segments_used) {
  const std::vector<KeySegmentInfo>& segments = keys_.at(key_number_);
  if (values.size() > segments.size()) {
    throw std::invalid_argument("More key values than key " + std::to_string(key_number_) + " of " +
                                path_ + " has segments");
  }
  std::string key;
  for (size_t i = 0; i < segments.size(); ++i) {
    const KeySegmentInfo& segment = segments[i];
    if (i >= values.size()) {
      key.append(segment.length, '\0');
      continue;
    }
    const TableField* field = SegmentField(segment);
    std::string bytes = PadText(values[i], segment.length);
    if (field != nullptr && field->kind != FieldKind::kText) {
      std::optional<double> number = ParseDecimal(values[i]);
      if (!number) throw DataError(0, "'" + values[i] + "' is not a valid key value.");
      if (field->kind == FieldKind::kPackedDecimal) {
        bytes = PackValue(*number, field->length, field->decimals)
                    .value_or(std::string(segment.length, '\0'));
      } else if (field->kind == FieldKind::kInteger) {
        bytes = EncodeInteger(static_cast<std::int16_t>(*number));
      } else if (field->kind == FieldKind::kAutoIncrement) {
        bytes = EncodeAutoIncrement(static_cast<std::int32_t>(*number));
      }
    }
    key += bytes;
  }
  *segments_used = values.size();
  return key;
}

// The key buffer keeps at least one trailing zero, so a key must be shorter than the buffer; the
// rest of the buffer is zero-filled.
void Table::PutKey(std::string_view key) {
  if (key.size() > key_buffer_.size() - 1)
    throw DataError(0, "A key of " + path_ + " is too long.");
  key_buffer_.fill(0);
  std::memcpy(key_buffer_.data(), key.data(), key.size());
}

// Compares the first segment_count segments of the current record with the slices of `wanted`,
// laid end to end in the order KeyFromValues built them.
bool Table::KeyStartsWith(std::string_view wanted, size_t segment_count) const {
  const std::vector<KeySegmentInfo>& segments = keys_.at(key_number_);
  size_t at = 0;
  for (size_t i = 0; i < segment_count; ++i) {
    const KeySegmentInfo& segment = segments[i];
    std::string_view stored = std::string_view(record_).substr(segment.offset, segment.length);
    if (!SameBytes(stored, wanted.substr(at, segment.length), segment.case_insensitive))
      return false;
    at += segment.length;
  }
  return true;
}

// Moves to the first record at or after the key that matches it on every given segment and passes
// the filter. On a miss, the previous record stays current and false is returned. With no values
// at all, every record matches, so this finds the first record that passes the filter.
bool Table::FindKey(const std::vector<std::string>& values) {
  size_t used = 0;
  const std::string key = KeyFromValues(values, &used);
  PutKey(key);
  if (!Fetch(kGetGreaterOrEqual, kGetNext, [&] { return KeyStartsWith(key, used); })) return false;
  bof_ = eof_ = false;
  return true;
}

// Unlike FindKey, the record found need not match the key. If nothing at or after the key passes,
// the table moves to the last record.
void Table::FindNearest(const std::vector<std::string>& values) {
  size_t used = 0;
  PutKey(KeyFromValues(values, &used));
  Nearest();
}

// The text goes into the key buffer as raw bytes, with no padding or encoding by segment.
void Table::FindNearestText(const std::string& text) {
  PutKey(text);
  Nearest();
}

void Table::Nearest() {
  if (Fetch(kGetGreaterOrEqual, kGetNext)) {
    bof_ = eof_ = false;
  } else {
    Last();
  }
}

// The position is cached in current_position_ until the record changes, so repeated calls make one
// request, which uses the current key number.
Table::Bookmark Table::GetBookmark() {
  if (!has_record_) throw std::logic_error("GetBookmark without a current record");
  if (current_position_) return *current_position_;
  std::string position(4, '\0');
  const int status = Call(kGetPosition, &position, 4, key_number_);
  if (status != 0) Fail(status, "A bookmark of " + path_ + " could not be established.");
  Bookmark bookmark;
  std::memcpy(&bookmark, position.data(), sizeof bookmark);
  current_position_ = bookmark;
  return bookmark;
}

// Reads the record at that position directly and requires browsing. The record is not checked
// against the filter, so a bookmark can make a filtered-out record current.
void Table::GotoBookmark(Bookmark bookmark) {
  if (state_ != TableState::kBrowse) throw std::logic_error("GotoBookmark while not browsing");
  std::string buffer(record_.size(), '\0');
  std::memcpy(buffer.data(), &bookmark, sizeof bookmark);
  const int status =
      Call(kGetDirect, &buffer, static_cast<std::uint16_t>(buffer.size()), key_number_);
  if (status != 0) Fail(status, "Unable to return to a bookmark of " + path_ + ".");
  record_ = buffer;
  has_record_ = true;
  bof_ = eof_ = false;
  current_position_ = bookmark;
  ComputeFields();
  NotifyRecordChanged();
}

// ---- Table: filtering and fields --------------------------------------------

void Table::SetFilter(Filter filter) {
  // A filter set in code drops any filter text, so filter_text_ describes only a filter that
  // SetFilterText made. The current record is not checked again.
  filter_ = std::move(filter);
  filter_text_.clear();
}

void Table::SetFilterText(const std::string& text) {
  if (text.empty()) {
    SetFilter(nullptr);
    return;
  }
  // The parsed filter is shared by every copy of the lambda, including clones, and it tests the
  // stored bytes of its field rather than a formatted value.
  auto parsed = std::make_shared<FilterText>(text);
  filter_ = [parsed](const Table& table) {
    return parsed->Passes(table.StoredText(parsed->field_name()));
  };
  filter_text_ = text;
}

bool Table::Passes() const {
  return !filter_ || filter_(*this);
}

// Returns the raw stored bytes, padding included, and never looks at calculated fields.
std::string Table::StoredText(const std::string& field_name) const {
  const TableField* field = definition_.FindField(field_name);
  if (field == nullptr) {
    throw std::out_of_range("Table " + table_name_ + " has no stored field " + field_name);
  }
  return record_.substr(field->offset, field->length);
}

void Table::ComputeFields() {
  DeferFields();
  ComputePendingFields();
}

// Only calculated fields are marked pending, because stored fields read record_ directly.
void Table::DeferFields() {
  for (const std::unique_ptr<DataField>& field : fields_) {
    if (field->source_ != DataField::Source::kStored) field->pending_ = true;
  }
}

void Table::ComputePendingFields() {
  for (const std::unique_ptr<DataField>& field : fields_) {
    if (field->pending_) ComputeField(*field);
  }
}

void Table::ComputeField(const DataField& field) {
  // Not pending while it computes: a calculation that reads its own field gets
  // the value it had.
  field.pending_ = false;
  // Without a current record, and outside insert, a calculated field is empty rather than computed
  // from a blank record.
  field.value_ =
      has_record_ || state_ == TableState::kInsert ? derived_[field.derived_].calculate(*this) : "";
}

// Field names match without regard to case, and the first match wins.
DataField* Table::FindField(const std::string& name) {
  for (const std::unique_ptr<DataField>& field : fields_) {
    if (EqualsIgnoringCase(field->name(), name)) return field.get();
  }
  return nullptr;
}

DataField& Table::FieldAt(int index) {
  return *fields_.at(index);
}
const DataField& Table::FieldAt(int index) const {
  return *fields_.at(index);
}

DataField& Table::FieldByName(const std::string& name) {
  DataField* field = FindField(name);
  if (field == nullptr) throw std::out_of_range("Table " + table_name_ + " has no field " + name);
  return *field;
}

const DataField& Table::FieldByName(const std::string& name) const {
  // The search changes nothing, so the const lookup can use the non-const one.
  return const_cast<Table*>(this)->FieldByName(name);
}

// ---- Table: changing --------------------------------------------------------

void Table::Edit() {
  // Calling Edit again while editing keeps the first saved copy, which is the copy Cancel
  // restores.
  if (state_ == TableState::kEdit) return;
  if (state_ != TableState::kBrowse || !has_record_) {
    throw std::logic_error("Edit needs a current record of a browsing table");
  }
  saved_record_ = record_;
  SetState(TableState::kEdit);
}

// Builds a blank record field by field: text as spaces, packed decimals as a packed zero, and
// every other kind as zero bytes. The previous record, and whether there was one, are saved for
// Cancel. SetState comes before ComputeFields so that calculations see the insert state even with
// no current record.
void Table::Insert() {
  if (state_ != TableState::kBrowse) throw std::logic_error("Insert needs a browsing table");
  saved_record_ = record_;
  saved_had_record_ = has_record_;
  std::string blank;
  for (const TableField& field : definition_.fields) {
    switch (field.kind) {
      case FieldKind::kText:
        blank += std::string(field.length, ' ');
        break;
      case FieldKind::kPackedDecimal:
        blank += PackScaled(0, field.length).value_or(std::string(field.length, '\0'));
        break;
      default:
        blank += std::string(field.length, '\0');
    }
  }
  record_ = blank;
  SetState(TableState::kInsert);
  ComputeFields();
}

void Table::Post() {
  RequireEditing();
  std::string buffer = record_;
  const auto length = static_cast<std::uint16_t>(buffer.size());
  if (state_ == TableState::kEdit) {
    const int status = Call(kUpdate, &buffer, length, key_number_);
    if (status != 0) Fail(status, "This record could not be updated.");
  } else {
    // The first kAutoIncrementLength bytes are zeroed before the insert. The record is then taken
    // back from the buffer, so any values the record manager wrote into it become current.
    buffer.replace(0, kAutoIncrementLength, EncodeAutoIncrement(0));
    const int status = Call(kInsert, &buffer, length, key_number_);
    if (status != 0) Fail(status, "This record could not be written.");
    record_ = buffer;
  }
  has_record_ = true;
  bof_ = eof_ = false;
  current_position_.reset();
  saved_record_.clear();
  // state_ becomes browse before ComputeFields so calculations run as they do when browsing;
  // SetState then sets it again to notify observers.
  state_ = TableState::kBrowse;
  ComputeFields();
  SetState(TableState::kBrowse);
  NotifyRecordChanged();
}

// Does nothing outside edit and insert. After an insert, the saved record and flag bring back
// whatever was current before, and no record manager call is made.
void Table::Cancel() {
  if (state_ != TableState::kEdit && state_ != TableState::kInsert) return;
  if (state_ == TableState::kInsert) has_record_ = saved_had_record_;
  record_ = saved_record_;
  state_ = TableState::kBrowse;
  ComputeFields();
  SetState(TableState::kBrowse);
  NotifyRecordChanged();
}

// Replaces the record being edited with another of the same length and recomputes the calculated
// fields.
void Table::RestoreEditedRecord(const std::string& record) {
  RequireEditing();
  if (record.size() != record_.size()) {
    throw std::logic_error("RestoreEditedRecord with a record of another length");
  }
  record_ = record;
  ComputeFields();
  NotifyRecordChanged();
}

// After the delete, the record manager still holds a position, so a get-next reads the following
// record. If that record passes the filter it becomes current. Otherwise Next searches on, and
// when that reaches the end, or nothing followed, Last moves to the final record.
void Table::Delete() {
  if (state_ != TableState::kBrowse || !has_record_) {
    throw std::logic_error("Delete needs a current record of a browsing table");
  }
  const int status = Call(kDelete, nullptr, 0, key_number_);
  if (status != 0) Fail(status, "This record could not be deleted.");
  has_record_ = true;  // the position after the deleted record still leads on
  current_position_.reset();
  std::string buffer(record_.size(), '\0');
  const int next = Call(kGetNext, &buffer, static_cast<std::uint16_t>(buffer.size()), key_number_);
  if (next == 0) {
    record_ = buffer;
    ComputeFields();
    if (Passes()) {
      bof_ = eof_ = false;
      NotifyRecordChanged();
      return;
    }
    Next();
    if (!eof_) return;
  }
  Last();
}

// ---- Table: observers ---------------------------------------------------------

void Table::AddObserver(TableObserver* observer) {
  // Observers are held by raw pointer and must be removed before they are destroyed. Adding one
  // twice makes it hear each event twice, and RemoveObserver removes every copy.
  observers_.push_back(observer);
}

void Table::RemoveObserver(TableObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Table::SetState(TableState state) {
  state_ = state;
  // Observers are called from a copy of the list, so an observer may add or remove observers
  // during the call without disturbing the loop.
  for (TableObserver* observer : std::vector<TableObserver*>(observers_))
    observer->StateChanged(*this);
}

void Table::NotifyRecordChanged() {
  for (TableObserver* observer : std::vector<TableObserver*>(observers_))
    observer->RecordChanged(*this);
}

}  // namespace cw
