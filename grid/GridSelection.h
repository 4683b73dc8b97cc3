#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "data/Table.h"

namespace cw {

// The rows selected in the grid view, as bookmarks of its client table, in the
// order the user added them: the order a scan walks them and a replace over the
// selected rows changes them. Bookmarks survive re-sorting and re-reading the
// grid, which row numbers do not.
//
// Thread safety: user-interface thread only.
class GridSelection {
 public:
  bool Contains(Table::Bookmark row) const { return members_.contains(row); }
  // Adds `row` at the end; false when it was selected already.
  bool Add(Table::Bookmark row);
  // False when it was not selected.
  bool Remove(Table::Bookmark row);
  void Clear();

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  const std::vector<Table::Bookmark>& rows() const { return order_; }

 private:
  std::vector<Table::Bookmark> order_;
  std::unordered_set<Table::Bookmark> members_;
};

}  // namespace cw
