#pragma once

#include <string>
#include <vector>

#include "reports/TextReportWriter.h"

namespace cw {

// Lines per page of the client audit trail, on a printer and in a print file.
inline constexpr int kAuditTrailLinesPerPage = 64;

// Writes the client audit list into the running report, in order, asking for
// room for four lines after every second line while more than four remain.
// REQUIRES: `writer` has a report running.
void WriteClientAuditTrail(TextReportWriter& writer, const std::vector<std::string>& lines);

}  // namespace cw
