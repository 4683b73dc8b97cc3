/*
 * Maps box tags to their panel and validation mode, and decides auto-exit; a tag resolves first to
 * a panel, which then picks the system option that sets its mode.
 */
#include "lookups/LookupBoxes.h"

namespace cw {

ValidationMode ParseValidationMode(std::string_view mode) {
  if (mode == "R") return ValidationMode::kRequired;
  if (mode == "N") return ValidationMode::kNotValidated;
  // Empty, blank or any other letter falls through to optional.
  return ValidationMode::kOptional;
}

std::optional<LookupBox> LookupBoxForTag(int tag) {
  switch (tag) {
    case kAttorneyCodeBoxTag:
      return LookupBox{LookupPanel::kCoordinatingAttorney, true};
    case kAttorneyNameBoxTag:
      return LookupBox{LookupPanel::kCoordinatingAttorney, false};
    default:
      break;
  }
  // The three code panels are tried in turn; the attorney boxes have no config and are matched
  // above.
  for (const CodePanelConfig& config : {kOfficeCodePanel, kClientType1Panel, kClientType2Panel}) {
    if (tag == config.code_box_tag) return LookupBox{config.panel, true};
    if (tag == config.description_box_tag) return LookupBox{config.panel, false};
  }
  return std::nullopt;
}

std::optional<ValidationMode> ValidationModeForTag(int tag, const SystemOptions& options) {
  if (tag == kClientCodeBoxTag || tag == kClientNameBoxTag) return ParseValidationMode(" ");
  const std::optional<LookupBox> box = LookupBoxForTag(tag);
  if (!box) return std::nullopt;
  switch (box->panel) {
    case LookupPanel::kCoordinatingAttorney:
      return ValidationMode::kNotValidated;
    case LookupPanel::kOfficeCode:
      return ParseValidationMode(options.ValOff);
    case LookupPanel::kClientType1:
      return ParseValidationMode(options.ValCl1);
    case LookupPanel::kClientType2:
      return ParseValidationMode(options.ValCl2);
  }
  // Reached only with a panel value outside the enum.
  return std::nullopt;
}

bool AutoExitDue(bool auto_exit, bool has_focus, int caret_position, int max_length,
                 std::string_view text) {
  // Both the caret and the text length must equal the limit: with max length 6, the text "ABC123"
  // and the caret at 6, focus moves on; with the caret at 5, it does not.
  return auto_exit && has_focus && caret_position == max_length &&
         text.size() == static_cast<std::size_t>(max_length);
}

}  // namespace cw
