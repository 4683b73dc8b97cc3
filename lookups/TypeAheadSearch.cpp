#include "lookups/TypeAheadSearch.h"

#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"

namespace cw {

TypeAheadSearch::TypeAheadSearch(Table& cursor, std::string lookup_field)
    : cursor_(cursor),
      lookup_field_(std::move(lookup_field)),
      name_parts_(cursor.NamePartsOf(lookup_field_)) {
  const std::vector<std::string> key = cursor_.KeyFields();
  if (!key.empty() && EqualsIgnoringCase(key[0], lookup_field_)) {
    kind_ = Kind::kLeadingField;
  } else if (name_parts_ && key.size() >= 2 &&
             EqualsIgnoringCase(key[0], name_parts_->last_field) &&
             EqualsIgnoringCase(key[1], name_parts_->first_field)) {
    kind_ = Kind::kName;
  }
}

bool TypeAheadSearch::Find(const QString& text) {
  const QString typed = text.trimmed();
  switch (kind_) {
    case Kind::kLeadingField:
      cursor_.FindNearestText(ToUpperAscii(RecordText(typed)));
      return !cursor_.IsEmpty() && Matches(typed);
    case Kind::kName:
      return FindName(typed);
    case Kind::kRead:
      break;
  }
  for (cursor_.First(); !cursor_.IsEmpty() && !cursor_.Eof(); cursor_.Next()) {
    if (Matches(typed)) return true;
  }
  return false;
}

bool TypeAheadSearch::FindName(const QString& typed) {
  const std::string& last = name_parts_->last_field;
  const std::string& first = name_parts_->first_field;
  // A client without a last name is listed by the first name alone, and blank
  // last names come first in the key. The key search lands on the first such
  // client whose first name could begin with the text.
  cursor_.FindNearest({"", RecordText(typed)});
  if (!cursor_.IsEmpty() && Stored(last).isEmpty() && Matches(typed)) return true;

  const qsizetype comma = typed.indexOf(',');
  if (comma < 0) {
    // Without a comma the text is the beginning of a last name.
    cursor_.FindNearestText(ToUpperAscii(RecordText(typed)));
    return !cursor_.IsEmpty() && !Stored(last).isEmpty() && Matches(typed);
  }
  // "Smith, A": the last name Smith and a first name beginning with A, listed
  // as "Smith, " and the first name; "Smith," alone takes any first name.
  const QString last_part = typed.left(comma);
  const QString rest = typed.mid(comma + 1);
  if (!last_part.isEmpty() && (rest.isEmpty() || rest.front() == ' ')) {
    const QString first_part = rest.mid(1);
    cursor_.FindNearest({RecordText(last_part), RecordText(first_part)});
    if (StepToMatch(typed, [&] {
          return Stored(last).compare(last_part, Qt::CaseInsensitive) == 0 &&
                 Stored(first).startsWith(first_part, Qt::CaseInsensitive);
        })) {
      return true;
    }
  }
  // Last names that hold the comma themselves ("Smith, Jr.") sort after the
  // plain last name.
  const QString with_comma = last_part + ',';
  cursor_.FindNearestText(ToUpperAscii(RecordText(with_comma)));
  return StepToMatch(typed,
                     [&] { return Stored(last).startsWith(with_comma, Qt::CaseInsensitive); });
}

template <typename Predicate>
bool TypeAheadSearch::StepToMatch(const QString& typed, Predicate still_candidate) {
  for (bool more = !cursor_.IsEmpty(); more && still_candidate();
       cursor_.Next(), more = !cursor_.Eof()) {
    if (Matches(typed)) return true;
  }
  return false;
}

bool TypeAheadSearch::Matches(const QString& typed) const {
  return ScreenText(cursor_.FieldByName(lookup_field_).AsString())
      .startsWith(typed, Qt::CaseInsensitive);
}

QString TypeAheadSearch::Stored(const std::string& field) const {
  return ScreenText(TrimAscii(cursor_.StoredText(field)));
}

}  // namespace cw
