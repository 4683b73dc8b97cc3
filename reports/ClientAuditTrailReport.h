#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Status.h"
#include "reports/ReportOutput.h"
#include "reports/TextReportWriter.h"

namespace cw {

// Lines per page of the client audit trail, on a printer and in a print file.
inline constexpr int kAuditTrailLinesPerPage = 64;

// Writes the client audit list into the running report, in order, asking for
// room for four lines after every second line while more than four remain.
// REQUIRES: `writer` has a report running.
void WriteClientAuditTrail(TextReportWriter& writer, const std::vector<std::string>& lines);

// Prints the client audit list as a report of its own on `output`, headed with
// `working_date` (a file date) and the time from `clock`. Nothing is printed,
// and Ok returned, for an empty list. Fails, printing nothing, when the output
// cannot be prepared; otherwise reports whether the report reached the output,
// which is released also when writing throws.
Status PrintClientAuditTrail(const std::vector<std::string>& lines, const std::string& working_date,
                             std::unique_ptr<ReportOutput> output,
                             const TextReportWriter::Clock& clock);

}  // namespace cw
