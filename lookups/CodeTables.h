#pragma once

#include <optional>

#include "data/CWWDatModU.h"
#include "lookups/LookupBoxes.h"

namespace cw {

// The data module's pair of code lists a lookup panel's boxes are checked
// against: its kind of code in code order and in description order.
struct CodeTablePair {
  Table& code_order;
  Table& description_order;
};

// Absent for the coordinating attorney, whose employee tables belong to its panel.
std::optional<CodeTablePair> DataModuleCodeTables(TDM& dm, LookupPanel panel);

}  // namespace cw
