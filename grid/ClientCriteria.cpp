/*
 * Holds one text value per searchable client field and tests client records against them. The
 * values sit in a vector whose slots follow the order of kSearchableFields; SetValue and Value
 * find a slot through IndexOf, which throws on any other name. Matches trims each value, skips the
 * blank ones and compares the rest with the record's fields, stopping at the first result that
 * settles the join. AsFilter wraps a copy of the criteria as a Table filter.
 */
#include "grid/ClientCriteria.h"

#include <array>
#include <stdexcept>

#include "platform/TextUtil.h"

namespace cw {
namespace {

constexpr std::array<std::string_view, 18> kSearchableFields = {
    "Address Line 1",
    "Address Line 2",
    "Alt Billing Format",
    "Billing Rate Code",
    "CCA",
    "City",
    "Client Code",
    "Client First Name",
    "Client Last Name",
    "Client Type 1",
    "Client Type 2",
    "Finance Charge",
    "Office Code",
    "Phone 1",
    "Phone 2",
    "Second Name Line",
    "State Zip Country",
    "Threshhold",
};

// REQUIRES: `value` trimmed.
bool ValueMatches(std::string_view value, std::string_view field_text) {
  // Example: value "sm" matches a field holding "  Smith  ", because the trimmed "Smith" starts
  // with "SM" when case is ignored.
  field_text = TrimAscii(field_text);
  if (EqualsIgnoringCase(value, "null")) return field_text.empty();
  // The size test rejects a value longer than the field text, so value "Smithe" fails against
  // "Smith".
  return field_text.size() >= value.size() &&
         EqualsIgnoringCase(field_text.substr(0, value.size()), value);
}

}  // namespace

std::span<const std::string_view> SearchableClientFields() {
  return kSearchableFields;
}

// A linear, case-insensitive scan, so "city" gives slot 5. The throw comes before any slot is
// touched, so SetValue with a bad name leaves values_ as it was.
std::size_t ClientCriteria::IndexOf(std::string_view field) {
  for (std::size_t i = 0; i < kSearchableFields.size(); ++i) {
    if (EqualsIgnoringCase(kSearchableFields[i], field)) return i;
  }
  throw std::invalid_argument("Not a searchable client field: " + std::string(field));
}

void ClientCriteria::SetValue(std::string_view field, std::string value) {
  values_[IndexOf(field)] = std::move(value);
}

const std::string& ClientCriteria::Value(std::string_view field) const {
  return values_[IndexOf(field)];
}

bool ClientCriteria::empty() const {
  for (const std::string& value : values_) {
    // A value of blanks only counts as none, which agrees with Matches skipping it.
    if (!TrimAscii(value).empty()) return false;
  }
  return true;
}

void ClientCriteria::Clear() {
  *this = ClientCriteria();
}

bool ClientCriteria::Matches(const Table& table) const {
  bool any_value = false;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const std::string_view value = TrimAscii(values_[i]);
    if (value.empty()) continue;
    any_value = true;
    const bool matches =
        ValueMatches(value, table.FieldByName(std::string(kSearchableFields[i])).AsString());
    // With "or" the first matching field decides, and later fields are never read. With "and" the
    // first failing field decides.
    if (join_ == CriteriaJoin::kAny && matches) return true;
    if (join_ == CriteriaJoin::kAll && !matches) return false;
  }
  // "or" over values none of which matched fails; "and" passes, as does no value.
  return join_ == CriteriaJoin::kAll || !any_value;
}

Table::Filter ClientCriteria::AsFilter() const {
  // A null filter lets every record through.
  if (empty()) return nullptr;
  // The lambda captures `*this` by value, so later changes to this object do not reach the filter.
  return [criteria = *this](const Table& table) { return criteria.Matches(table); };
}

}  // namespace cw
