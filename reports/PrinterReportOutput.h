#pragma once

#include <string>

#include "reports/PrintDevice.h"
#include "reports/PrinterLayout.h"
#include "reports/ReportOutput.h"

namespace cw {

// A text report printed on a PrintDevice: positions are printer pixels from
// the top of the printable area, each line is drawn at the left margin, and a
// page break starts a new sheet.
//
// REQUIRES: `device` outlives this object.
// Thread safety: user-interface thread only.
class PrinterReportOutput final : public ReportOutput {
 public:
  // `printer` is the installed printer to select (see InstalledPrinterFor);
  // empty for the system default.
  PrinterReportOutput(PrintDevice& device, std::string printer, int lines_per_page);

  // Fails when the device is already printing or the job cannot begin.
  bool Open() override;
  int line_pitch() const override { return layout_.line_pitch; }
  int page_bottom() const override { return layout_.page_bottom; }
  void WriteLine(std::string_view text, int position, bool extra_blank_line) override;
  void BreakPage(int position) override;
  // Ends the job, and drops it when the printer still reports it running.
  Status Close() override;

  const PrinterLayout& layout() const { return layout_; }

 private:
  PrintDevice& device_;
  const std::string printer_;
  const int lines_per_page_;
  PrinterLayout layout_;
};

}  // namespace cw
