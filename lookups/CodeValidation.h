#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/Table.h"
#include "lookups/LookupBoxes.h"

namespace cw {

// The checks a lookup pair (a code box and the description box beside it) runs
// when focus leaves one of its boxes and again when the client is saved, and the
// description shown while the user types.
//
// The tables are code lists as the data module and the panels set them up: the
// first field is the text a description box shows (`DescCode`, for employees
// `LastCommaFirst`), the second the code. A code-order table's key compares codes
// without regard to case and is searchable with the code alone.
//
// Thread safety: user-interface thread only (the tables and message boxes are).

// What a description box shows for a code that is not in the list.
inline constexpr char kNotFoundText[] = "NOT FOUND";
inline constexpr char kValidEntryRequired[] = "A valid entry is required.";
inline constexpr char kAddCodeQuestion[] = "Do you wish to add this code now?";

// The texts of a lookup pair: what the validation reads and leaves for the
// screen to show.
struct LookupPairTexts {
  int code_box_tag = 0;
  std::string code;
  std::string description;
};

// Where a search for a typed code left the code-order table.
enum class CodeMatch {
  kExact,           // the key search landed on the code itself
  kExactFurtherOn,  // on a record of another case, and a following one is the code
  kCaseOnly,        // only records of another case hold the code
  kNotFound,
};

// Searches `codes` by key for `typed` (as typed) and, when the key search lands on
// the code in another case, steps forward through the records that hold it in
// any case until one matches the trimmed text exactly. On kExact and
// kExactFurtherOn `codes` stands on that record.
// Throws DataError when the table cannot be read or is not open.
CodeMatch FindExactCode(Table& codes, std::string_view typed);

// Moves `target` to the record `source` stands on (two tables over one file).
// False, leaving `target` where it was, when `source` has no current record,
// `target` is not browsing or the record manager refuses; callers ignore that.
bool MoveToRecordOf(Table& target, Table& source);

// The description box text while a code is typed: empty for an empty code,
// "NOT FOUND" for a code not in the list (in exactly this case), otherwise the
// record's first field. `descriptions` follows `codes` when the code was found
// further on. Absent when `codes` is not open: the box keeps its text.
// Throws DataError when the table cannot be read.
std::optional<std::string> LiveDescription(std::string_view typed, Table& codes,
                                           Table& descriptions);

// The request to the main menu program to let the user add a missing code.
struct AddCodeRequest {
  std::string message_name;
  std::string text;
};
// For the office code box and the two client type boxes; absent for the others.
std::optional<AddCodeRequest> AddCodeRequestForTag(int code_box_tag);

// Hands a message to every program of the suite (the suite bus's broadcast).
using SuiteBroadcast = std::function<void(const std::string& name, const std::string& text)>;

// Rules of a particular code list that run inside ValidateCode; the coordinating
// attorney's inactive employees are such rules. Each hook may be empty.
struct CodeListRules {
  // Runs first, with the trimmed code not yet looked up. An answer ends the
  // validation with it; nothing else runs.
  std::function<std::optional<bool>(LookupPairTexts& boxes)> before_lookup;
  // Runs when the code is in the list only in another case. An answer ends the
  // validation with it; without one the code counts as not found.
  std::function<std::optional<bool>(LookupPairTexts& boxes)> on_case_only;
};

struct CodeValidationContext {
  // The client screen's Save button has focus: a save is checking the codes, so
  // nothing is offered for adding.
  bool save_button_focused = false;
  // Sends the add request. REQUIRES: set whenever the pair's tag can offer one.
  SuiteBroadcast broadcast;
  CodeListRules rules;
};

// Checks the code box text of `boxes` against `codes` under `mode`; true when
// the entry is acceptable. Leaves in `boxes.description` what the description
// box shows (the record's first field, "NOT FOUND" or empty), moves `codes` and
// `descriptions` to the code's record, shows "A valid entry is required." for a
// refusal, and for a code not in the list offers (office and client type boxes,
// outside a save) to have it added through the main menu program; when the user
// takes the offer the request is broadcast and the answer is false, so that the
// box keeps focus.
//
// A code list that cannot be read leaves "NOT FOUND" in the description; the
// entry then passes only under "N" and is refused otherwise, since nothing
// vouches for it.
bool ValidateCode(LookupPairTexts& boxes, ValidationMode mode, Table& codes, Table& descriptions,
                  const CodeValidationContext& context);

// Checks the description box text of `boxes` against the record `codes` stands
// on; true when it names that record, and the code box then receives the
// record's code. An empty text passes unless `mode` is required (with "A valid
// entry is required."). A text naming no record fails, with "No such " + `word`
// + " or employee inactive.  Please select from list." when `show_message`.
bool ValidateDescription(LookupPairTexts& boxes, ValidationMode mode, const Table& codes,
                         bool show_message, std::string_view word);

}  // namespace cw
