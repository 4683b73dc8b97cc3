#pragma once

#include <string>
#include <string_view>

namespace cw {

// The reports the text report writer prints; each has its own page header title.
enum class ReportKind { kReallocation, kClientAuditTrail };

// Characters a report line may take.
inline constexpr int kReportWidth = 132;

// The one-line page header of a `kind` report: "Printed on " + the date padded
// to 8 characters + " at " + the time padded to 32 + the title + 32 spaces +
// "page " + the page number padded to 10. Padding is on the right; a longer
// date or time is kept whole and pushes the rest along.
//
// Thread safety: any thread.
std::string ReportHeaderLine(ReportKind kind, std::string_view display_date,
                             std::string_view time_text, int page_number);

}  // namespace cw
