// The dummy-receptor reallocation of the client on display, in its own window.

#include <QLineEdit>

#include "client/ClientLookU.h"
#include "client/ClientMainU.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"
#include "printing/ChosenReportOutput.h"
#include "reports/ui/ReAllocU.h"

namespace cw {
namespace {

// The reallocation report's pages hold as many lines as the audit trail's.
constexpr int kReallocationLinesPerPage = 64;

}  // namespace

void TClientF::ReallocateDummyReceptors() {
  const std::string code(TrimAscii(RecordText(client_panel_->ClientCode()->text())));
  // The question offers OK and No; Cancel stands for No.
  if (ShowMessage(
          MessageKind::kConfirmation,
          "Do you want to reallocate receptors for ALL dummy cases of\rclient " + code + "?",
          MessageButtons::kOkCancel) != MessageAnswer::kOk) {
    return;
  }
  TReAllocF window(ReallocationContext{context_.layer, context_.values.data_folder, code,
                                       context_.values.working_date,
                                       [this] {
                                         return ChooseReportOutput(*printing_choices_, context_.env,
                                                                   context_.values.program_folder,
                                                                   kReallocationLinesPerPage);
                                       }},
                   this);
  SetBusy(true);
  window.exec();
  SetBusy(false);
}

}  // namespace cw
