#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Env.h"
#include "reports/PrintDevice.h"
#include "reports/ReportOutput.h"

namespace cw {

class TPrntDefF;

// Where a text report goes, as the user chose it in the printing choices: the
// output, and the device it draws on (a printer, or the PDF component's).
// The output is released before the device it uses.
struct ChosenReportOutput {
  std::unique_ptr<PrintDevice> device;
  std::unique_ptr<ReportOutput> output;
};

// Shows the printing choices for this program's text reports and makes the
// output chosen: the selected printer, the text file, or the PDF file through
// the component in `program_folder`. Absent when the user cancelled, or when
// the component could not be loaded (the user was told why).
// Thread safety: user-interface thread only.
std::optional<ChosenReportOutput> ChooseReportOutput(TPrntDefF& choices, Env& env,
                                                     const std::string& program_folder,
                                                     int lines_per_page);

}  // namespace cw
