#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace cw {

// A value handed through GetAsVariant / SetAsVariant: text, number or date.
using FieldVariant = std::variant<std::string, double, std::chrono::year_month_day>;

// The kind byte each field of a record structure records.
enum class DescriptorKind : std::uint8_t { kDate = 0, kText = 1, kPackedDecimal = 4, kOther = 5 };

// A field descriptor: where one field lies in a record and how its stored bytes
// convert to and from text, numbers and dates. Each descriptor holds the field's
// raw value, always exactly size() bytes, which a record structure
// (records/FileStructure.h) fills from and packs into its record buffer.
//
// The base class converts nothing: reading gives an empty text, 0 or today, and
// every write fails with SilentAbort carrying one word ("variant", "float",
// "string", "date"). The descendants below, and TDateFieldInfo
// (records/DateFieldInfo.h), override what their kind supports.
//
// Thread safety: a descriptor belongs to one structure on the user-interface thread.
class TFieldInfo {
 public:
  // REQUIRES: position >= 1, size >= 0.
  TFieldInfo(std::string name, DescriptorKind kind, int position, int size);
  virtual ~TFieldInfo() = default;
  TFieldInfo(const TFieldInfo&) = delete;
  TFieldInfo& operator=(const TFieldInfo&) = delete;

  // The value times 10^decimals as an integer; 0 unless a packed decimal.
  virtual std::int64_t AsScaledInteger() const;
  // Sets the size; the raw value is cut or padded with spaces to it.
  virtual void SetSize(int size);
  virtual FieldVariant GetAsVariant() const;
  virtual void SetAsVariant(const FieldVariant& value);
  virtual double GetAsFloat() const;
  virtual void SetAsFloat(double value);
  virtual std::string GetAsString() const;
  virtual void SetAsString(std::string_view value);
  virtual std::chrono::year_month_day GetAsDate() const;
  virtual void SetAsDate(std::chrono::year_month_day date);

  const std::string& name() const { return name_; }
  DescriptorKind kind() const { return kind_; }
  int size() const { return size_; }
  // The first byte in the record, counted from 1.
  int position() const { return position_; }

  // The stored bytes, exactly size() of them.
  const std::string& raw_value() const { return raw_value_; }
  // Replaces the stored bytes; `bytes` is cut or padded with spaces to size().
  void SetRawValue(std::string_view bytes);

 private:
  std::string raw_value_;
  std::string name_;
  DescriptorKind kind_;
  int size_;
  int position_;
};

// A text field: the raw value is the text, left-aligned and space-padded.
class TStringFieldInfo : public TFieldInfo {
 public:
  using TFieldInfo::TFieldInfo;

  FieldVariant GetAsVariant() const override;
  // Only text is accepted; any other value fails with "variant".
  void SetAsVariant(const FieldVariant& value) override;
  std::string GetAsString() const override;
  // Stores `value` cut or padded with spaces to the field's size.
  void SetAsString(std::string_view value) override;
};

// A packed-decimal field (records/PackedDecimal.h) with a fixed number of decimals.
class TPacDecFieldInfo : public TFieldInfo {
 public:
  // REQUIRES: IsPackedDecimalShape(size, decimals); throws std::invalid_argument.
  TPacDecFieldInfo(std::string name, DescriptorKind kind, int position, int size, int decimals);

  int decimals() const { return decimals_; }

  // The three readers fail with SilentAbort ("The field <name> holds no packed
  // decimal.") when the stored digits are damaged.
  std::int64_t AsScaledInteger() const override;
  FieldVariant GetAsVariant() const override;
  double GetAsFloat() const override;
  // Only a number is accepted; any other value fails with "variant".
  void SetAsVariant(const FieldVariant& value) override;
  // Rounds to the field's decimals; fails with "Value exceeds allowable range."
  // when the value does not fit (the raw value is then unchanged).
  void SetAsFloat(double value) override;

 private:
  int decimals_;
};

}  // namespace cw
