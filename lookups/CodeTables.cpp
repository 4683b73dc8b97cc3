/*
 * Maps a lookup panel to the data module's code-order and description-order tables for its kind of
 * code. The coordinating attorney case falls through to an empty answer.
 */
#include "lookups/CodeTables.h"

namespace cw {

std::optional<CodeTablePair> DataModuleCodeTables(TDM& dm, LookupPanel panel) {
  switch (panel) {
    case LookupPanel::kOfficeCode:
      return CodeTablePair{dm.OffCodes1_, dm.OffCodes2_};
    case LookupPanel::kClientType1:
      return CodeTablePair{dm.ClTypeOne1_, dm.ClTypeOne2_};
    case LookupPanel::kClientType2:
      return CodeTablePair{dm.ClTypeTwo1_, dm.ClTypeTwo2_};
    case LookupPanel::kCoordinatingAttorney:
      break;
  }
  return std::nullopt;
}

}  // namespace cw
