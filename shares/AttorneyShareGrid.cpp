/*
 * Keeps the ten code/share text pairs of the coordinating-attorney form. It loads them from the
 * client's stored entry block and applies the rules that touch several cells: removal by a blank
 * pick, equal distribution and clearing. Every row access goes through At, which checks that the
 * row is from 1 to kRows and maps it to the zero-based array. SaveShareList validates a finished
 * grid against the employee codes and packs the coded rows into record text.
 */
#include "shares/AttorneyShareGrid.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "shares/ShareRecord.h"
#include "shares/ShareText.h"

namespace cw {
namespace {

constexpr char kFullShareText[] = "100.00";

// Empty counts as blank, so an entry that comes back empty also ends a scan.
bool StartsBlank(std::string_view text) {
  return text.empty() || text.front() == ' ';
}

}  // namespace

AttorneyShareGrid::AttorneyShareGrid(std::string_view primary_code,
                                     std::string_view stored_entries) {
  // Entry 1's code is never read; row 1 always shows the primary code, padded to kShareCodeLength.
  rows_[0].code = PadText(primary_code, kShareCodeLength);
  if (stored_entries.empty()) {
    rows_[0].share = kFullShareText;
    return;
  }
  // Codes and shares are scanned independently, so a row can end up with a code and no share, or a
  // share and no code.
  for (int row = 2; row <= kRows; ++row) {
    const std::string code = EntryCode(stored_entries, static_cast<std::size_t>(row));
    if (StartsBlank(code)) break;
    At(row).code = code;
  }
  for (int row = 1; row <= kRows; ++row) {
    const std::string share = EntryShare(stored_entries, static_cast<std::size_t>(row));
    // Row 1's share is taken even when it is blank; only rows 2 to 10 stop at the first blank
    // share. Shares are trimmed, while codes are kept as stored.
    if (row > 1 && StartsBlank(share)) break;
    At(row).share = std::string(TrimAscii(share));
  }
}

const AttorneyShareGrid::Row& AttorneyShareGrid::At(int row) const {
  // A row out of range throws, so a bad index cannot reach past the array.
  if (row < 1 || row > kRows) throw std::out_of_range("no share row " + std::to_string(row));
  return rows_[static_cast<std::size_t>(row - 1)];
}

AttorneyShareGrid::Row& AttorneyShareGrid::At(int row) {
  // The non-const overload reuses the const range check; `*this` is non-const here, so casting the
  // result back is well-defined.
  return const_cast<Row&>(std::as_const(*this).At(row));
}

const std::string& AttorneyShareGrid::code(int row) const {
  return At(row).code;
}
const std::string& AttorneyShareGrid::share(int row) const {
  return At(row).share;
}
bool AttorneyShareGrid::HasCode(int row) const {
  return !TrimAscii(At(row).code).empty();
}

void AttorneyShareGrid::SetCode(int row, std::string code) {
  if (row == 1) throw std::logic_error("the primary coordinating attorney is set on the client");
  At(row).code = std::move(code);
}

void AttorneyShareGrid::SetShare(int row, std::string share) {
  At(row).share = std::move(share);
}

std::string AttorneyShareGrid::Total() const {
  int total = 0;
  for (const Row& row : rows_)
    total += ParseShare(row.share).value_or(0);
  return FormatShare(total);
}

bool AttorneyShareGrid::SaveAllowed() const {
  // The scan starts past row 1, so the primary's share alone never enables saving.
  return std::any_of(rows_.begin() + 1, rows_.end(),
                     [](const Row& row) { return !TrimAscii(row.share).empty(); });
}

int AttorneyShareGrid::PutPickedCode(int row, std::string_view picked) {
  if (row == 1) throw std::logic_error("the primary coordinating attorney is set on the client");
  Row& cells = At(row);
  cells.code = PadText(picked, kShareCodeLength);
  // The row stays current when a real code is picked, or when a blank pick finds the share already
  // empty.
  if (!TrimAscii(picked).empty() || cells.share.empty()) return row;
  cells.share.clear();
  // For example, a blank pick on row 4 with "25.00" clears the share and returns 5; on row 10 it
  // returns 10.
  return std::min(row + 1, kRows);
}

void AttorneyShareGrid::DistributeEqually() {
  int count = 0;
  for (int row = 1; row <= kRows; ++row) {
    if (HasCode(row)) {
      ++count;
    } else {
      // The first pass counts the coded rows and empties the shares of rows without a code.
      At(row).share.clear();
    }
  }
  const std::vector<int> shares = EqualShares(count);
  auto next = shares.begin();
  for (int row = 1; row <= kRows; ++row)
    if (HasCode(row)) At(row).share = FormatShare(*next++);
}

void AttorneyShareGrid::Clear() {
  for (int row = 2; row <= kRows; ++row)
    At(row) = Row();
  // Row 1 keeps its code and gets the full share again.
  At(1).share = kFullShareText;
}

std::optional<SavedShareList> SaveShareList(const AttorneyShareGrid& grid,
                                            const std::vector<std::string>& employee_codes,
                                            std::string_view client_code, bool had_stored_entries) {
  using Grid = AttorneyShareGrid;
  // Only codes in the employee list are checked for repeats, and they are compared trimmed; a code
  // that is not in the list is not counted here.
  for (const std::string& employee : employee_codes) {
    const std::string_view wanted = TrimAscii(employee);
    if (wanted.empty()) continue;
    int rows = 0;
    for (int row = 1; row <= Grid::kRows; ++row)
      if (TrimAscii(grid.code(row)) == wanted) ++rows;
    if (rows > 1) {
      ShowError(std::string(wanted) + " appears more than once. This is not allowed.");
      return std::nullopt;
    }
  }
  std::vector<ShareEntry> entries;
  for (int row = 1; row <= Grid::kRows; ++row) {
    // A row without a code is skipped even when its share cell holds text.
    if (!grid.HasCode(row)) continue;
    const std::string code(TrimAscii(grid.code(row)));
    // A blank share is reported before the number check, so the message names the attorney.
    if (TrimAscii(grid.share(row)).empty()) {
      ShowError("Please supply a percent share for " + code + ".");
      return std::nullopt;
    }
    const std::optional<int> share = ParseShare(grid.share(row));
    if (!share) {
      ShowError("Percentage must be a number between 0.00 and 100.00.");
      return std::nullopt;
    }
    entries.push_back({code, *share});
  }
  // The total is compared as text, so any sum other than exactly "100.00" asks the question.
  if (grid.Total() != kFullShareText &&
      !AskYesNo("Total shares do not sum to 100%. Continue anyway?"))
    return std::nullopt;
  SavedShareList saved;
  saved.record_text = BuildShareRecordText(client_code, entries);
  // At most one coded row means only the primary is listed.
  saved.only_primary = entries.size() <= 1;
  saved.new_record = !had_stored_entries;
  return saved;
}

}  // namespace cw
