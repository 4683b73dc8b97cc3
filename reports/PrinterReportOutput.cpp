/*
 * Prints a report through a PrintDevice. Open selects the printer, begins the job and fixes the
 * layout; WriteLine and BreakPage then draw at the layout's margin and start sheets, and Close
 * ends or aborts the job.
 */
#include "reports/PrinterReportOutput.h"

namespace cw {

PrinterReportOutput::PrinterReportOutput(PrintDevice& device, std::string printer,
                                         int lines_per_page)
    : device_(device), printer_(std::move(printer)), lines_per_page_(lines_per_page) {}

bool PrinterReportOutput::Open() {
  if (device_.Printing()) return false;
  device_.SelectPrinter(printer_);
  if (!device_.BeginJob()) return false;
  // Each probe sets the device font before measuring "A", so measuring changes the device's
  // current font.
  layout_ = ComputePrinterLayout(device_.Metrics(), lines_per_page_, [this](int height) {
    device_.SetFontHeight(height);
    return device_.TextWidth("A");
  });
  // The chosen height is set explicitly rather than relying on which height the last probe left on
  // the device.
  device_.SetFontHeight(layout_.font_height);
  return true;
}

void PrinterReportOutput::WriteLine(std::string_view text, int position,
                                    bool /*extra_blank_line*/) {
  device_.DrawText(layout_.left_margin, position, text);
}

void PrinterReportOutput::BreakPage(int /*position*/) {
  device_.NewPage();
}

Status PrinterReportOutput::Close() {
  const bool ended = device_.EndJob();
  // The job counts as handed over only when EndJob succeeds and the device no longer reports
  // printing; otherwise it is aborted.
  if (ended && !device_.Printing()) return Status::Ok();
  device_.AbortJob();
  return Status::IOError("the report could not be handed to the printer");
}

}  // namespace cw
