// The client audit trail printed when the client screen closes: the printing
// choices say where, the text report writer writes it there.

#include <memory>

#include "app/qt/Printers.h"
#include "client/ClientMainU.h"
#include "platform/MessageBox.h"
#include "printing/PdfComponent.h"
#include "printing/PrintDefaultsStore.h"
#include "printing/PrntDefu.h"
#include "reports/ClientAuditTrailReport.h"
#include "reports/PrinterLayout.h"
#include "reports/ReportDestination.h"
#include "reports/TimeOfDayText.h"
#include "reports/qt/QtPrintDevice.h"

namespace cw {

void TClientF::SetUpPrintingChoices() {
  const StartupValues& values = context_.values;
  Registry& registry = context_.settings.registry();
  printing_choices_ = new TPrntDefF(
      PrintingContext{context_.manager, context_.env, context_.settings, registry,
                      values.data_folder, values.program_folder, values.workstation_id,
                      [this] {
                        return NameMoment{context_.values.working_date_value, LocalTimeOfDay()};
                      },
                      [this, &registry] {
                        return PdfComponentCheck(registry, context_.env,
                                                 context_.values.program_folder);
                      }},
      this);
}

void TClientF::PrintAuditTrailAtExit() {
  const std::vector<std::string>& lines = context_.values.client_audit_list;
  if (lines.empty()) return;
  printing_choices_->GetPrinterInfo(0, kTextReportNumber);
  const WorkingPrintSettings& settings = printing_choices_->Settings();
  if (settings.output_choice == OutputChoice::kCancelled) return;

  std::unique_ptr<PrintDevice> device;
  ReportDestination destination;
  if (printing_choices_->PdfChosen()) {
    std::string error;
    device = LoadPdfDevice(context_.values.program_folder, settings.full_file_name, &error);
    if (!device) {
      ShowError(error);
      return;
    }
  } else if (settings.output_choice == OutputChoice::kPrinter) {
    device = std::make_unique<QtPrintDevice>();
    destination.printer =
        InstalledPrinterFor(settings.printer_name, PrinterListOfThisRun(), InstalledPrinters());
  } else {
    destination.to_printer = false;
    destination.print_file = settings.full_file_name;
  }
  // A file needs no device; the output wants one all the same.
  if (!device) device = std::make_unique<QtPrintDevice>();
  const Status printed = PrintClientAuditTrail(
      lines, context_.values.working_date,
      MakeReportOutput(destination, context_.env, *device, kAuditTrailLinesPerPage),
      &LocalTimeOfDay);
  if (!printed.ok()) ShowError(printed.ToString());
}

}  // namespace cw
