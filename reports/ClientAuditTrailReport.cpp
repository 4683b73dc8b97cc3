/*
 * Writes the client audit list through a TextReportWriter, either into a running report or as a
 * report of its own that is started, written and ended here.
 */
#include "reports/ClientAuditTrailReport.h"

namespace cw {

void WriteClientAuditTrail(TextReportWriter& writer, const std::vector<std::string>& lines) {
  // Signed so that count - 4 goes negative for short lists: with three lines it is -1 and room is
  // never asked for.
  const long count = static_cast<long>(lines.size());
  for (long i = 0; i < count; ++i) {
    writer.WriteLine(lines[static_cast<size_t>(i)]);
    // With ten lines room is asked after i = 1, 3 and 5, the last time with four lines still to
    // come.
    if (i % 2 == 1 && i < count - 4) writer.EnsureRoom(4);
  }
}

Status PrintClientAuditTrail(const std::vector<std::string>& lines, const std::string& working_date,
                             std::unique_ptr<ReportOutput> output,
                             const TextReportWriter::Clock& clock) {
  // Returns before a writer exists, so nothing is started on the output.
  if (lines.empty()) return Status::Ok();
  // The writer's destructor ends the report if writing throws.
  TextReportWriter writer(ReportKind::kClientAuditTrail, working_date, clock);
  if (!writer.Start(std::move(output))) {
    return Status::IOError("the client audit trail has nowhere to be printed");
  }
  WriteClientAuditTrail(writer, lines);
  return writer.End();
}

}  // namespace cw
