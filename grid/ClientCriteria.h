#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Table.h"

namespace cw {

// The client fields a search may name, in the order the criteria dialog lists
// them. Each is a field of the client file's definition. Thread safety: immutable.
std::span<const std::string_view> SearchableClientFields();

// How the fields that have a value combine.
enum class CriteriaJoin {
  kAll,  // "and": every field with a value matches
  kAny,  // "or": at least one does
};

// What a user asked a search of the client grid for: per searchable field a
// value (record text, Windows-1252), and how the fields combine.
//
// A value matches when the field's text starts with it, both taken without
// leading and trailing blanks (the grid shows the fields so) and ASCII letters
// compared without regard to case; a number field is read as its plain decimal
// text ("500"). The value word "null" (any case) matches an empty field instead.
// A value of blanks only is no value.
//
// Owns: its values. Thread safety: a value type; one thread at a time.
class ClientCriteria {
 public:
  // Sets the value of `field`, a name of SearchableClientFields() (compared
  // without regard to case); std::invalid_argument for any other name.
  void SetValue(std::string_view field, std::string value);
  // The value as set; empty when none. std::invalid_argument as SetValue.
  const std::string& Value(std::string_view field) const;

  void SetJoin(CriteriaJoin join) { join_ = join; }
  CriteriaJoin join() const { return join_; }

  // No field has a value: nothing to search for.
  bool empty() const;
  // Forgets every value; the fields combine with "and" again.
  void Clear();

  // Whether the current record of `table` passes. Empty criteria pass every record.
  // REQUIRES: `table` open on the client file, carrying the searchable fields.
  bool Matches(const Table& table) const;
  // The criteria as a table filter, holding a copy of them: it stays valid after
  // this object changes or goes. Empty criteria give an empty filter (every
  // record shows).
  Table::Filter AsFilter() const;

 private:
  static std::size_t IndexOf(std::string_view field);

  std::vector<std::string> values_ = std::vector<std::string>(SearchableClientFields().size());
  CriteriaJoin join_ = CriteriaJoin::kAll;
};

}  // namespace cw
