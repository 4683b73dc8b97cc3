/*
 * Picks the report output for a destination: a printer output on the chosen printer, otherwise a
 * text file output on the print file, both paging at lines_per_page.
 */
#include "reports/ReportDestination.h"

#include "reports/PrinterReportOutput.h"
#include "reports/TextFileReportOutput.h"

namespace cw {

std::unique_ptr<ReportOutput> MakeReportOutput(const ReportDestination& destination, Env& env,
                                               PrintDevice& device, int lines_per_page) {
  if (destination.to_printer) {
    return std::make_unique<PrinterReportOutput>(device, destination.printer, lines_per_page);
  }
  return std::make_unique<TextFileReportOutput>(env, destination.print_file, lines_per_page);
}

}  // namespace cw
