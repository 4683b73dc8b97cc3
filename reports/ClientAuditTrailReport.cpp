#include "reports/ClientAuditTrailReport.h"

namespace cw {

void WriteClientAuditTrail(TextReportWriter& writer, const std::vector<std::string>& lines) {
  const long count = static_cast<long>(lines.size());
  for (long i = 0; i < count; ++i) {
    writer.WriteLine(lines[static_cast<size_t>(i)]);
    if (i % 2 == 1 && i < count - 4) writer.EnsureRoom(4);
  }
}

}  // namespace cw
