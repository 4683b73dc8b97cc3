/*
 * Keeps the selection twice, always updated together: a vector holds the order and a hash set
 * gives fast membership and refuses duplicates.
 */
#include "grid/GridSelection.h"

#include <algorithm>

namespace cw {

bool GridSelection::Add(Table::Bookmark row) {
  // The set is tried first, so a duplicate never reaches the order vector.
  if (!members_.insert(row).second) return false;
  order_.push_back(row);
  return true;
}

bool GridSelection::Remove(Table::Bookmark row) {
  if (members_.erase(row) == 0) return false;
  // The row is always found, since both containers hold the same rows. The search is linear in the
  // selection size.
  order_.erase(std::find(order_.begin(), order_.end(), row));
  return true;
}

void GridSelection::Clear() {
  order_.clear();
  members_.clear();
}

}  // namespace cw
