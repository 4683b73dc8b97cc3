#pragma once

#include <memory>
#include <string>

#include "platform/Env.h"
#include "reports/PrintDevice.h"
#include "reports/ReportOutput.h"

namespace cw {

// Where a text report goes, as the printing choices settled it.
struct ReportDestination {
  bool to_printer = true;
  // The installed printer to select (see InstalledPrinterFor); empty for the
  // system default.
  std::string printer;
  // The print file's folder and name joined with "/"; used when !to_printer.
  std::string print_file;
};

// The output that takes a report of `lines_per_page` lines to `destination`.
// REQUIRES: `env` and `device` outlive the output; lines_per_page > 4.
std::unique_ptr<ReportOutput> MakeReportOutput(const ReportDestination& destination, Env& env,
                                               PrintDevice& device, int lines_per_page);

}  // namespace cw
