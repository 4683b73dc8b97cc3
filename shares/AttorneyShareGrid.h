#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

// What the share form edits: rows 1 to 10 of an employee code and a percent
// share, as their cells show them (codes as picked, shares as typed or stored,
// without the blanks that align them on screen). Row 1 is the client's primary
// coordinating attorney; rows 2 to 10 are the additional ones, possibly with
// empty rows between them. The form shows the cells and keeps the current cell;
// this class keeps the texts and the rules that change several cells at once.
//
// Thread safety: a plain value; user-interface thread only as the form.
class AttorneyShareGrid {
 public:
  static constexpr int kRows = 10;

  // The grid as the form opens it for the client whose primary code box shows
  // `primary_code`. With `stored_entries` (the 90 entry bytes of the client's
  // record): the codes of entries 2 to 10 up to the first whose code begins with
  // a blank, the share of entry 1, and the shares of entries 2 to 10 up to the
  // first that begins with a blank. Without (empty): the primary with "100.00".
  // Row 1's code is always `primary_code`, whatever entry 1 holds.
  AttorneyShareGrid(std::string_view primary_code, std::string_view stored_entries);

  // REQUIRES for every `row` below: 1 <= row <= kRows.
  const std::string& code(int row) const;
  const std::string& share(int row) const;
  // Whether the row names an attorney (its code is not blank).
  bool HasCode(int row) const;
  // The form writes what the user typed; the rules below keep the rest.
  // Row 1's code stays the primary: setting it is refused with std::logic_error.
  void SetCode(int row, std::string code);
  void SetShare(int row, std::string share);

  // The sum of the shares of rows 1 to 10 with two decimals ("100.00"). Empty
  // cells count 0, and so do cells whose text is no share (not accepted yet).
  std::string Total() const;
  // Saving is offered once a share of row 2 or later holds text.
  bool SaveAllowed() const;

  // The picker left on `row` with `picked` (blank for the first, blank entry):
  // the code is written left-aligned in 4 characters. A blank code takes the
  // row's share with it, which is how an attorney is removed. Returns the row
  // that becomes current: one lower after a removal (at most row 10), else `row`.
  // REQUIRES: 2 <= row <= kRows.
  int PutPickedCode(int row, std::string_view picked);

  // Splits the whole equally over the rows with a code, in row order
  // (EqualShares); rows without a code lose their share.
  void DistributeEqually();
  // Only the primary remains, with "100.00".
  void Clear();

 private:
  struct Row {
    std::string code;
    std::string share;
  };
  const Row& At(int row) const;
  Row& At(int row);

  std::array<Row, kRows> rows_;
};

// The record a saved form hands back to be written.
struct SavedShareList {
  // The client code and the filled rows packed in order (BuildShareRecordText).
  std::string record_text;
  // The list holds only the primary (one entry): nothing is stored for the client.
  bool only_primary = false;
  // The client had no record yet: it is inserted, not updated.
  bool new_record = false;
};

// The Save button's checks, in order: an employee of `employee_codes` in more
// than one row ("<code> appears more than once. This is not allowed."), a row with
// a code and no share ("Please supply a percent share for <code>."), a share that
// is no number from 0 to 100 (the percentage message), then a total other than
// 100.00 asks "Total shares do not sum to 100%. Continue anyway?". Each refusal is
// shown and answers absent; the form stays open.
std::optional<SavedShareList> SaveShareList(const AttorneyShareGrid& grid,
                                            const std::vector<std::string>& employee_codes,
                                            std::string_view client_code, bool had_stored_entries);

}  // namespace cw
