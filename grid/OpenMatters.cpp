/*
 * Collects a client's open matters through a private cursor positioned by FindNearest on the
 * trimmed code. The loop relies on key 1 ordering matters by client code: it stops at the first
 * matter of another code, or at the end.
 */
#include "grid/OpenMatters.h"

#include <memory>

#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

namespace cw {

bool NoOpenMatters(TDM& dm, const std::string& client_code) {
  const std::string code(TrimAscii(client_code));
  std::unique_ptr<Table> matters = dm.Case1_.Clone();
  matters->SetKeyNumber(1);
  matters->Open();
  matters->FindNearest({code});
  std::string open_matters;
  for (; !matters->IsEmpty() && !matters->Eof() &&
         matters->FieldByName("Client Code").AsString() == code;
       matters->Next()) {
    // Matters with status "X" are closed and left out; each open matter adds its trimmed suffix
    // and a line break.
    if (matters->FieldByName("Case Status 1").AsString() == "X") continue;
    open_matters += std::string(TrimAscii(matters->FieldByName("Case Suffix").AsString())) + "\r";
  }
  matters->Close();
  if (open_matters.empty()) return true;
  ShowInformation("The following open matters are assigned to client " + code + ":\r\r" +
                  open_matters +
                  "\rAs a result, you may not make this client inactive until each open matter "
                  "is closed.");
  return false;
}

}  // namespace cw
