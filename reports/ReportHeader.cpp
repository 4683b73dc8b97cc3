/*
 * Builds a report's one-line page header from fixed text, the padded date and time, the report's
 * title and the page number.
 */
#include "reports/ReportHeader.h"

namespace cw {
namespace {

std::string_view TitleOf(ReportKind kind) {
  switch (kind) {
    case ReportKind::kReallocation:
      return "DUMMY-RECEPTOR REALLOCATION";
    case ReportKind::kClientAuditTrail:
      return "CASEWRIGHT CLIENT AUDIT TRAIL";
  }
  // Reached only for a value outside the enum's two kinds; the header then carries no title.
  return "";
}

void AppendPadded(std::string* out, std::string_view text, size_t width) {
  out->append(text);
  if (text.size() < width) out->append(width - text.size(), ' ');
}

}  // namespace

std::string ReportHeaderLine(ReportKind kind, std::string_view display_date,
                             std::string_view time_text, int page_number) {
  std::string line = "Printed on ";
  AppendPadded(&line, display_date, 8);
  line += " at ";
  AppendPadded(&line, time_text, 32);
  line += TitleOf(kind);
  // The title is followed by an always-empty argument padded to 32.
  line.append(32, ' ');
  line += "page ";
  // Page 7 gives "page 7" followed by nine spaces; a number of ten or more digits is kept whole.
  AppendPadded(&line, std::to_string(page_number), 10);
  return line;
}

}  // namespace cw
