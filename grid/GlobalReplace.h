#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/CWWDatModU.h"
#include "data/DM2U.h"
#include "data/Table.h"
#include "grid/ReplaceFields.h"

namespace cw {

// A confirmed replace, as the find and replace dialog hands it over.
struct ReplaceRun {
  const ReplaceField* field = nullptr;  // an entry of ReplaceFieldList()
  std::string find;                     // as the dialog's boxes hold them
  std::string replace;
  // For the billing codes and sales tax: the choice numbers "0" to "7".
  std::string from_choice;
  std::string to_choice;
  bool selected_rows_only = false;
};

struct ReplaceResult {
  bool succeeded = false;
  int changed = 0;  // rows the run left changed: none after a failure or a cancel
};

// Told before each row is changed, with the rows done and the rows to do;
// answers false to cancel the run, which then rolls back every change.
using ReplaceProgress = std::function<bool(size_t done, size_t total)>;

// Rewrites the matching clients of the grid's client table: the rows of
// `selection` in its order, or every record the table shows. Everything runs
// inside one transaction of `dm2`: a failure on any row shows its text and rolls
// back every change of the run, as cancelling through `progress` does. The
// number of rows left changed is shown in the end, after a failure too (none).
//
// Making a client inactive asks NoOpenMatters first (a client with open matters
// stays active). A new last name or coordinating attorney is copied to the
// client's matters, `dm.Client1_` moving to that client for the copy.
//
// Every record the table shows (its filter applies) is read once, in the order
// of the client file's auto-increment key, which no replace changes, before the
// first change; the matching rows are then read again and changed in that
// order. So a change that moves a row in the table's order neither skips nor
// revisits rows, and the table itself only moves to the rows it changes.
//
// REQUIRES: `clients` open on the client file in browse state, `selection` its
// bookmarks; `dm.Client1_` open in browse state; `dm2` connected, with no
// transaction running; `run.field` set.
// Thread safety: user-interface thread only.
ReplaceResult RunGlobalReplace(const ReplaceRun& run, Table& clients,
                               const std::vector<Table::Bookmark>& selection, TDM& dm, TDM2& dm2,
                               const ReplaceProgress& progress = nullptr);

}  // namespace cw
