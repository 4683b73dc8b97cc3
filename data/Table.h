#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataError.h"
#include "data/FilterText.h"
#include "data/PictureMask.h"
#include "platform/Env.h"
#include "records/RecordManagerBinding.h"
#include "records/TableDefinition.h"

namespace cw {

class Table;

// The life of a table, as the screens follow it.
enum class TableState { kClosed, kBrowse, kEdit, kInsert };
const char* ToString(TableState state);

// Told about a table's changes. Called on the thread that changed the table,
// after the change.
class TableObserver {
 public:
  virtual ~TableObserver() = default;
  virtual void StateChanged(Table& table) = 0;
  // Another record became current, or the current one was re-read.
  virtual void RecordChanged(Table&) {}
};

// One field of a table: a stored field of its definition, a field calculated
// from the record, or a field looked up in another table. Read as text, number or
// date; stored fields are written through the table while it edits or inserts.
class DataField {
 public:
  enum class Source { kStored, kCalculated, kLookup };

  const std::string& name() const { return name_; }
  Source source() const { return source_; }
  // The stored field's place in the record; null for calculated and looked-up ones.
  const TableField* stored() const { return stored_; }
  int size() const { return size_; }

  // Text without trailing blanks; numbers in plain decimal notation ("1234.5"),
  // engine dates in the workstation's short date format, empty when not a date.
  std::string AsString() const;
  // The stored bytes as they are (text fields keep their padding).
  std::string RawText() const;
  // The value of a number field (packed decimal, integer, auto-increment); 0 for
  // a damaged packed decimal. REQUIRES: a number field.
  double AsFloat() const;
  std::int64_t AsInteger() const;
  // The engine date, absent when the field holds none. REQUIRES: an engine date field.
  std::optional<std::chrono::year_month_day> AsDate() const;

  // Writing from code. Text is padded or cut to the field; a number is stored in
  // the field's kind (packed decimal rounded to its decimals).
  // REQUIRES: a stored field of a table in edit or insert state; otherwise
  // std::logic_error. A number outside a packed field's range throws DataError.
  void SetAsString(const std::string& text);
  void SetAsFloat(double value);
  void SetAsInteger(std::int64_t value);
  void SetAsDate(std::chrono::year_month_day date);

  // What a user typed into a control bound to the field. A field whose typed text
  // is discarded ignores it (and answers true); a field with a picture mask takes
  // only text that fits it, written as the mask writes it. True when taken.
  // REQUIRES: as SetAsString.
  bool SetTypedText(const std::string& text);

 private:
  friend class Table;
  DataField(Table* table, std::string name, Source source, const TableField* stored, int size)
      : table_(table), name_(std::move(name)), source_(source), stored_(stored), size_(size) {}
  std::string_view Bytes() const;
  void Store(const std::string& bytes);

  Table* table_;
  std::string name_;
  Source source_;
  const TableField* stored_;
  int size_;
  // Calculated and looked-up fields: the value for the current record, computed
  // on fetch; while a filter weighs a record, only when read.
  mutable std::string value_;
  mutable bool pending_ = false;
  size_t derived_ = 0;  // the table's calculation for it
  std::optional<PictureMask> mask_;
  bool discard_typed_text_ = false;
};

// A table over one record file of the data folder, with the fields of a table
// definition the program carries: the part of the program that behaves like a
// relational dataset over record files, and what the screens bind to.
//
// Open it by a name of the form "<folder>/yclient.lf;RES:YCLIENT" (the file's
// last name part is matched without regard to case). Each table has its own
// cursor, so several tables may be open on one file. Keys are chosen by number;
// their segments are learnt from the file itself. A filter (a function, or a
// FilterText) hides records from every move and search. Calculated and looked-up
// fields are computed when a record is fetched (those of records a filter
// hides only as far as the filter reads them).
//
// Every record manager failure is thrown as DataError from the operation that
// met it, with the table unchanged where the record manager left it so; nothing
// is retried here. A record another workstation changed since this table read it
// fails to post (status 80) and is never overwritten.
//
// Owns: its position block, record buffer and fields. Requires: `manager` and
// `env` outlive the table; a lookup table outlives the tables that look into it.
// Thread safety: one thread at a time (the user-interface thread).
class Table {
 public:
  explicit Table(RecordManagerBinding& manager, Env& env = *Env::Default());
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // ---- Set up (while closed) ------------------------------------------------

  void SetTableName(std::string table_name);
  const std::string& table_name() const { return table_name_; }
  // The fields a screen addresses, in order ("persistent fields"): names of the
  // definition, of calculated and of looked-up fields. Without this call, every
  // field of the definition in its order, calculated and looked-up ones after.
  void SetFieldNames(std::vector<std::string> names);
  using Calculation = std::function<std::string(const Table&)>;
  void AddCalculatedField(std::string name, int size, Calculation calculate);
  // `name` shows `result_field` of the record of `lookup` whose current key
  // equals this table's `key_field`. The lookup reads through a cursor of its
  // own, so `lookup` stays on its record.
  void AddLookupField(std::string name, int size, Table* lookup, std::string key_field,
                      std::string result_field);
  // Declares that calculated field `name` shows the stored fields `last_field`
  // and `first_field` as LastCommaFirst does ("Smith, Ann"; "Ann" without a last
  // name), so that a list in name order can find a typed name by key.
  // REQUIRES: closed, `name` added by AddCalculatedField; otherwise std::logic_error.
  void SetNameParts(const std::string& name, std::string last_field, std::string first_field);
  struct NameParts {
    std::string last_field;
    std::string first_field;
  };
  // What SetNameParts declared for the field `name`; absent for any other field.
  std::optional<NameParts> NamePartsOf(const std::string& name) const;
  void SetPictureMask(const std::string& field_name, const std::string& mask);
  void SetDiscardTypedText(const std::string& field_name);

  // A closed table set up as this one (name, fields, calculations, masks, key,
  // filter), with a cursor of its own.
  std::unique_ptr<Table> Clone() const;

  // ---- Open and close -------------------------------------------------------

  // Opens the file and goes to the first record of key 0's order (or of the key
  // chosen before). Throws DataError when the name, definition or file fails.
  void Open();
  // Closes the file; pending edits are cancelled. A closed table is left alone.
  void Close();
  bool IsOpen() const { return state_ != TableState::kClosed; }
  TableState state() const { return state_; }
  // Editing an existing record or a new one.
  bool IsEditing() const { return state_ == TableState::kEdit || state_ == TableState::kInsert; }

  // Chooses the key ("index") by number and goes to its first record.
  void SetKeyNumber(int key_number);
  int key_number() const { return key_number_; }
  // The first key whose first segment is the stored field `field_name`.
  // Throws DataError (status 6) when there is none. REQUIRES: open.
  int KeyLeadBy(const std::string& field_name) const;
  // The stored fields the current key is made of, segment by segment; empty
  // for a segment that matches no field of the definition. REQUIRES: open.
  std::vector<std::string> KeyFields() const;
  // Key count and record count, from the file.
  int KeyCount();
  std::int64_t RecordCount();

  // ---- Moving ---------------------------------------------------------------

  void First();
  void Last();
  void Next();
  void Prior();
  // Bof after First, or a Prior that found no earlier record; Eof likewise at the end.
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  // No record passes the filter (or the file is empty).
  bool IsEmpty() const { return !has_record_; }

  // Goes to the first record whose current key equals the key built from
  // `values` (one text or number per key field, in key order) and that passes
  // the filter. False, staying where it was, when there is none.
  bool FindKey(const std::vector<std::string>& values);
  // Goes to the first passing record at or after the key built from `values`;
  // past the end, to the last record.
  void FindNearest(const std::vector<std::string>& values);
  // As FindNearest for a text typed into the first key field: records that
  // begin with it come first ("Smi" finds "Smith").
  void FindNearestText(const std::string& text);

  using Bookmark = std::uint32_t;
  Bookmark GetBookmark();
  // Goes to the bookmarked record. Throws DataError when it no longer exists.
  void GotoBookmark(Bookmark bookmark);

  // ---- Filtering ------------------------------------------------------------

  using Filter = std::function<bool(const Table&)>;
  // Replaces the filter; an empty function shows every record. Takes effect at
  // the next move.
  void SetFilter(Filter filter);
  // A filter of the text form "[Field] op 'value'" (data/FilterText.h); empty
  // removes it. The text is kept so that a screen can lift and re-apply it.
  void SetFilterText(const std::string& text);
  const std::string& filter_text() const { return filter_text_; }
  bool Passes() const;

  // ---- Fields ---------------------------------------------------------------

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // REQUIRES: 0 <= index < FieldCount().
  DataField& FieldAt(int index);
  const DataField& FieldAt(int index) const;
  // The field of that name, compared without regard to case. Throws
  // std::out_of_range for a name the table does not have (a programming error).
  DataField& FieldByName(const std::string& name);
  const DataField& FieldByName(const std::string& name) const;
  // The record as stored.
  const std::string& record() const { return record_; }
  // The bytes of a stored field of the definition, whether or not the field is
  // in the table's field list (filters read fields the screens do not show).
  std::string StoredText(const std::string& field_name) const;

  // ---- Changing -------------------------------------------------------------

  // Starts editing the current record. REQUIRES: a current record.
  void Edit();
  // Starts a new record: text blank, numbers zero. The auto-increment field is
  // assigned by the record manager when the record is posted.
  void Insert();
  // Writes the record (the whole record) and returns to browsing on it. On
  // failure the table stays in its edit or insert state with the values typed.
  void Post();
  // Forgets the changes and returns to browsing.
  void Cancel();
  // Puts back a whole record as it was being edited, after the transaction that
  // had posted it was rolled back: the user's changes stay on the screen.
  // REQUIRES: edit or insert state; `record` of the table's record length.
  void RestoreEditedRecord(const std::string& record);
  // Deletes the current record and goes to the next one (or the last one when it
  // was the last).
  void Delete();

  void AddObserver(TableObserver* observer);
  void RemoveObserver(TableObserver* observer);

 private:
  friend class DataField;

  int Call(std::uint16_t operation, std::string* data, std::uint16_t length, int key_number);
  [[noreturn]] void Fail(int status, const std::string& what);
  // Reads with `operation` and then, while the record does not pass the filter,
  // with `step`, stopping where `still_in_range` (when given) says no. True when a
  // passing record became current; otherwise the record current before is
  // current again, for the table and for the record manager.
  bool Fetch(std::uint16_t operation, std::uint16_t step,
             const std::function<bool()>& still_in_range = nullptr);
  void RestoreCurrent(const std::string& previous, bool had_record,
                      std::optional<Bookmark> position);
  void ClearRecord();
  void Nearest();
  // The key of the current key number built from `values`, one per segment,
  // the segments without a value zero-filled.
  std::string KeyFromValues(const std::vector<std::string>& values, size_t* segments_used);
  void PutKey(std::string_view key);
  // Whether the current record's first `segment_count` key segments equal `wanted`.
  bool KeyStartsWith(std::string_view wanted, size_t segment_count) const;
  void LearnKeys();
  // Computes the calculated fields for the current record.
  void ComputeFields();
  // Leaves them to be computed when read (DataField::Bytes) or by ComputePendingFields.
  void DeferFields();
  void ComputePendingFields();
  void ComputeField(const DataField& field);
  void SetState(TableState state);
  void NotifyRecordChanged();
  DataField* FindField(const std::string& name);
  void RequireEditing() const;

  struct KeySegmentInfo {
    int offset = 0;  // from 0
    int length = 0;
    bool case_insensitive = false;
  };
  // The field of the definition a key segment is, null when none.
  const TableField* SegmentField(const KeySegmentInfo& segment) const;

  RecordManagerBinding& manager_;
  Env& env_;
  std::string table_name_;
  std::string path_;
  TableDefinition definition_;
  std::vector<std::string> field_names_;
  struct Derived {
    std::string name;
    int size;
    Calculation calculate;
    std::optional<NameParts> name_parts;
  };
  std::vector<Derived> derived_;
  std::vector<std::pair<std::string, std::string>> masks_;
  std::vector<std::string> discarded_;
  std::vector<std::unique_ptr<DataField>> fields_;

  std::array<std::uint8_t, 128> position_block_{};
  std::array<std::uint8_t, 256> key_buffer_{};
  TableState state_ = TableState::kClosed;
  int key_number_ = 0;
  std::vector<std::vector<KeySegmentInfo>> keys_;
  std::string record_;
  std::string saved_record_;  // the record as read, while editing
  bool has_record_ = false;
  bool saved_had_record_ = false;  // while inserting
  bool bof_ = true;
  bool eof_ = true;
  std::optional<Bookmark> current_position_;
  Filter filter_;
  std::string filter_text_;
  std::vector<TableObserver*> observers_;
};

}  // namespace cw
