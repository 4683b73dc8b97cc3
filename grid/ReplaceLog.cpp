/*
 * Appends one two-line audit entry per run and drops the oldest run to stay within kCapacity.
 */
#include "grid/ReplaceLog.h"

#include "platform/TextUtil.h"

namespace cw {

void ReplaceLog::AddRun(const ReplaceField& field, const std::string& find,
                        const std::string& replace) {
  // Every run adds two lines, so the size stays even. At 50 lines, 52 > 50 drops the first two,
  // and the log returns to 50.
  if (lines_.size() + 2 > kCapacity) lines_.erase(lines_.begin(), lines_.begin() + 2);
  lines_.push_back("Global Search and Replace of " + std::string(TrimAscii(field.entry)) + ":");
  lines_.push_back("  " + find + " replaced with " + replace);
}

}  // namespace cw
