// The client audit trail printed when the client screen closes: the printing
// choices say where, the text report writer writes it there.

#include "client/ClientMainU.h"
#include "platform/MessageBox.h"
#include "printing/ChosenReportOutput.h"
#include "printing/PdfComponent.h"
#include "printing/PrntDefu.h"
#include "reports/ClientAuditTrailReport.h"
#include "reports/TimeOfDayText.h"

namespace cw {

// The context gets two callbacks: one gives the working date value with the current local time of
// day, and one runs PdfComponentCheck. They capture this and registry by reference, so they hold
// only while this screen and the settings' registry live.
void TClientF::SetUpPrintingChoices() {
  const StartupValues& values = context_.values;
  Registry& registry = context_.settings.registry();
  printing_choices_ = new TPrntDefF(
      PrintingContext{context_.manager, context_.env, context_.record_files, context_.settings,
                      registry, values.data_folder, values.program_folder, values.workstation_id,
                      [this] {
                        return NameMoment{context_.values.working_date_value, LocalTimeOfDay()};
                      },
                      [this, &registry] {
                        return PdfComponentCheck(registry, context_.env,
                                                 context_.values.program_folder);
                      }},
      this);
}

// Prints nothing when no audit lines were gathered or when the user cancels the output choice; the
// output is chosen with kAuditTrailLinesPerPage as its page length, and a print failure is
// reported in a box.
void TClientF::PrintAuditTrailAtExit() {
  const std::vector<std::string>& lines = context_.values.client_audit_list;
  if (lines.empty()) return;
  std::optional<ChosenReportOutput> chosen = ChooseReportOutput(
      *printing_choices_, context_.env, context_.values.program_folder, kAuditTrailLinesPerPage);
  if (!chosen) return;
  const Status printed = PrintClientAuditTrail(lines, context_.values.working_date,
                                               std::move(chosen->output), &LocalTimeOfDay);
  if (!printed.ok()) ShowError(printed.ToString());
}

}  // namespace cw
