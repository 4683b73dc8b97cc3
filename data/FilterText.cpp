/*
 * Parses a filter of the form "[Field] op 'value'" into a field name, an operator and a value,
 * refusing any other form. It then tests stored field text against that value.
 */
#include "data/FilterText.h"

#include <stdexcept>

#include "platform/TextUtil.h"

namespace cw {
namespace {

[[noreturn]] void Refuse(const std::string& text) {
  throw std::invalid_argument("Filter \"" + text + "\" is not of the form [Field] op 'value'");
}

}  // namespace

FilterText::FilterText(const std::string& text) : text_(text) {
  std::string_view rest = TrimAscii(text);
  // The text must start with '[' after trimming.
  if (rest.empty() || rest.front() != '[') Refuse(text);
  const size_t close = rest.find(']');
  // close == 1 means "[]", an empty field name, which is refused.
  if (close == std::string_view::npos || close == 1) Refuse(text);
  field_name_ = std::string(rest.substr(1, close - 1));
  rest = TrimAscii(rest.substr(close + 1));

  struct Spelling {
    const char* text;
    Operator op;
  };
  // Two-character operators first, so "<=" is not read as "<".
  constexpr Spelling kSpellings[] = {{"<>", Operator::kNotEqual},
                                     {"<=", Operator::kLessOrEqual},
                                     {">=", Operator::kGreaterOrEqual},
                                     {"=", Operator::kEqual},
                                     {"<", Operator::kLess},
                                     {">", Operator::kGreater}};
  size_t length = 0;
  for (const Spelling& spelling : kSpellings) {
    // rfind(text, 0) == 0 tests for a prefix; for example, "<= 'M'" matches "<=" before the
    // shorter spellings are tried.
    if (rest.rfind(spelling.text, 0) == 0) {
      op_ = spelling.op;
      length = std::string_view(spelling.text).size();
      break;
    }
  }
  if (length == 0) Refuse(text);
  rest = TrimAscii(rest.substr(length));
  // The value must be quoted at both ends. "''" gives an empty value, while a lone "'" is refused.
  if (rest.size() < 2 || rest.front() != '\'' || rest.back() != '\'') Refuse(text);
  value_ = std::string(rest.substr(1, rest.size() - 2));
  // An embedded quote is refused, so "'it''s'" does not parse.
  if (value_.find('\'') != std::string::npos) Refuse(text);
}

bool FilterText::Passes(const std::string& stored) const {
  // Only trailing spaces are dropped. Stored "O   " equals the value "O", but " O" does not.
  const int order = std::string_view(TrimTrailingSpaces(stored)).compare(value_);
  switch (op_) {
    case Operator::kEqual:
      return order == 0;
    case Operator::kNotEqual:
      return order != 0;
    case Operator::kLess:
      return order < 0;
    case Operator::kLessOrEqual:
      return order <= 0;
    case Operator::kGreater:
      return order > 0;
    case Operator::kGreaterOrEqual:
      return order >= 0;
  }
  return false;
}

}  // namespace cw
