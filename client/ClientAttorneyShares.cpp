// The client screen's "+" button of the coordinating-attorney panel: the shown
// client's additional coordinating attorneys.

#include "client/ClientLookU.h"
#include "client/ClientMainU.h"
#include "lookups/CCAU.h"
#include "platform/qt/RecordText.h"
#include "shares/MultCCAU.h"

namespace cw {

void TClientF::AssignAdditionalAttorneys() {
  SetBusy(true);
  TMultCCAF::Run(context_.layer, context_.values.data_folder,
                 RecordText(attorney_->CCACode()->text()), client_panel_->CurrentClientCode(), this,
                 context_.record_files);
  SetBusy(false);
}

}  // namespace cw
