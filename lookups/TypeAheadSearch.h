#pragma once

#include <QString>
#include <optional>
#include <string>

#include "data/Table.h"

namespace cw {

// Finds the record a drop-down list points at while the user types: the first
// record, in the table's key order, whose lookup field begins with the typed
// text, ignoring case. It searches by key, so the time does not grow with the
// records before the one found:
//  - a lookup field that leads the key (a code list) is one key search; on a
//    key that heeds case the text is searched in capitals, the first of its
//    case forms, which is how codes are typed;
//  - a name field over a key of last then first name (Table::SetNameParts) is
//    a key search for the clients without a last name, then for the last name
//    typed before the first comma, stepping over the records of that last name
//    whose first name begins as typed, then over the last names that hold that
//    comma themselves;
// Any other list (a description over a key that begins elsewhere) is read from
// its first record, which suits the short code lists it serves.
//
// Requires: `cursor` open, set up as the list's table, and outliving the search;
// the search moves it.
// Thread safety: user-interface thread only.
class TypeAheadSearch {
 public:
  TypeAheadSearch(Table& cursor, std::string lookup_field);

  // Moves the cursor to the record for `typed` (trimmed) and answers true;
  // false, with the cursor anywhere, when no record begins with it.
  // Throws DataError when the table cannot be read.
  bool Find(const QString& typed);

 private:
  enum class Kind { kLeadingField, kName, kRead };

  bool Matches(const QString& typed) const;
  bool FindName(const QString& typed);
  // Steps from the cursor's record while `still_candidate` holds, to the first
  // record that matches `typed`.
  template <typename Predicate>
  bool StepToMatch(const QString& typed, Predicate still_candidate);
  QString Stored(const std::string& field) const;

  Table& cursor_;
  std::string lookup_field_;
  Kind kind_ = Kind::kRead;
  std::optional<Table::NameParts> name_parts_;
};

}  // namespace cw
