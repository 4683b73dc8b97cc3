#pragma once

#include <functional>
#include <string>

#include "grid/ReplaceFields.h"

namespace cw {

// What the find and replace dialog holds when its Replace button is pressed.
struct ReplaceRequest {
  // The chosen entry of ReplaceFieldList(); null while none is chosen.
  const ReplaceField* field = nullptr;
  std::string find;  // the boxes as typed
  std::string replace;
  bool selected_rows_only = false;  // scope "Search selected rows only"
  int selected_rows = 0;
};

// What the dialog does next.
enum class ReplaceStep {
  kStay,         // a value was refused: the dialog stays open
  kClose,        // close without replacing
  kGo,           // the user confirmed: set the go flag and close
  kChooseCodes,  // sales tax or billing codes: the choice dialog decides
};

// Which box gets the focus when the dialog stays open.
enum class ReplaceFocus { kNone, kField, kFind, kFindSelected, kReplace, kReplaceSelected };

struct ReplaceDecision {
  ReplaceStep step = ReplaceStep::kStay;
  ReplaceFocus focus = ReplaceFocus::kNone;
  // The find text for the find box: upper-cased when the user accepted the
  // correction.
  std::string find;
  // " for the row(s) you have selected." or " for EVERY client in your
  // database.", for the choice dialog; set with kGo and kChooseCodes.
  std::string scope_text;
};

// Checks a request against its field's rules, telling the user each refusal
// with the field's name, and asks for the confirmation that spells the change
// out. Nothing is written. `code_is_valid` decides codes of the fields checked
// against a code list (ReplacementCodeIsValid bound to the data folder; it
// tells the user itself). A request without a field asks the user to choose one.
// Thread safety: user-interface thread only.
ReplaceDecision CheckReplaceRequest(
    const ReplaceRequest& request,
    const std::function<bool(const ReplaceField&, const std::string&)>& code_is_valid);

}  // namespace cw
