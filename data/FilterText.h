#pragma once

#include <string>

namespace cw {

// A record filter written as text, of the one form the program uses:
// "[Field name] op 'value'" with op one of =, <>, <, <=, >, >=. The field's stored
// text, without its trailing blanks, is compared byte by byte with the value, so
// case matters ("o" is not "O") and "0     " is below "8".
//
// Thread safety: immutable after construction.
class FilterText {
 public:
  enum class Operator { kEqual, kNotEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual };

  // Throws std::invalid_argument for any other form: filters are written by
  // programmers.
  explicit FilterText(const std::string& text);

  const std::string& text() const { return text_; }
  const std::string& field_name() const { return field_name_; }
  Operator op() const { return op_; }
  const std::string& value() const { return value_; }

  // Whether a record whose field holds `stored` passes.
  bool Passes(const std::string& stored) const;

 private:
  std::string text_;
  std::string field_name_;
  Operator op_;
  std::string value_;
};

}  // namespace cw
