/*
 * Shows the printing choices and turns the resulting settings into a device and a ReportOutput. A
 * PDF choice loads the component's device, a printer choice resolves an installed printer, and any
 * other choice writes to the chosen file.
 */
#include "printing/ChosenReportOutput.h"

#include "app/qt/Printers.h"
#include "platform/MessageBox.h"
#include "printing/PdfComponent.h"
#include "printing/PrintDefaultsStore.h"
#include "printing/PrntDefu.h"
#include "reports/PrinterLayout.h"
#include "reports/ReportDestination.h"
#include "reports/qt/QtPrintDevice.h"

namespace cw {

std::optional<ChosenReportOutput> ChooseReportOutput(TPrntDefF& choices, Env& env,
                                                     const std::string& program_folder,
                                                     int lines_per_page) {
  choices.GetPrinterInfo(0, kTextReportNumber);
  const WorkingPrintSettings& settings = choices.Settings();
  // A cancelled choice ends here, before any device or output is made.
  if (settings.output_choice == OutputChoice::kCancelled) return std::nullopt;

  ChosenReportOutput chosen;
  ReportDestination destination;
  if (choices.PdfChosen()) {
    std::string error;
    chosen.device = LoadPdfDevice(program_folder, settings.full_file_name, &error);
    // A failed load is shown to the user here, so the caller sees only an absent result.
    if (!chosen.device) {
      ShowError(error);
      return std::nullopt;
    }
  } else if (settings.output_choice == OutputChoice::kPrinter) {
    // The chosen name is matched against this run's printer list and the installed printers.
    destination.printer =
        InstalledPrinterFor(settings.printer_name, PrinterListOfThisRun(), InstalledPrinters());
  } else {
    destination.to_printer = false;
    destination.print_file = settings.full_file_name;
  }
  // A text file draws on no device; the output is made with one all the same.
  if (!chosen.device) chosen.device = std::make_unique<QtPrintDevice>();
  chosen.output = MakeReportOutput(destination, env, *chosen.device, lines_per_page);
  return chosen;
}

}  // namespace cw
