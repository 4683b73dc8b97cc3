#pragma once

#include <string>
#include <vector>

#include "grid/ReplaceFields.h"

namespace cw {

// The lines the completed global replaces of this program run leave for the
// client audit trail: two per run. It holds at most kCapacity lines; a run
// beyond that pushes out the oldest run's two lines, so the trail always shows
// the latest runs.
//
// Thread safety: user-interface thread only.
class ReplaceLog {
 public:
  static constexpr size_t kCapacity = 50;

  // `find` and `replace` as the dialog's boxes hold them.
  void AddRun(const ReplaceField& field, const std::string& find, const std::string& replace);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace cw
