#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cw {

// How a replace changes a client.
enum class ReplaceKind {
  kText,          // the field's trimmed value equals the find text
  kStatusSwitch,  // active/inactive switch of the status digit ("Y"/"N")
  kBillingCodes,  // electronic billing codes of the status digit, by choice number
  kSalesTax,      // sales tax digit, by choice number
};

// Which system option decides whether a code is checked against its code list.
enum class CodeListMode { kNone, kOffice, kClientType1, kClientType2 };

// One entry of the find and replace field list: a field of the grid's client
// table and the rules its find and replace values obey.
struct ReplaceField {
  std::string_view entry;       // the list's text, indentation included
  std::string_view field_name;  // stored field of the client table
  int field_number;             // place of that field in the grid's client table
  int limit;                    // characters; 0 for the fields chosen from a list
  ReplaceKind kind;
  bool upper_case;    // lower-case letters are refused or corrected
  bool whole_number;  // 0 to 99999
  char code_kind;     // `type code` of the code list; 0 when not checked
  CodeListMode code_list_mode;
  bool updates_matters;  // the client's matters keep a copy of this field
};

// The entries in list order (20 of them). Thread safety: immutable.
std::span<const ReplaceField> ReplaceFieldList();

// The name messages use: the trimmed entry, "Address Line 1" for the entry that
// introduces the address lines.
std::string ReplaceFieldName(const ReplaceField& field);

}  // namespace cw
