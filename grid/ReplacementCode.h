#pragma once

#include <string>

#include "app/StartupValues.h"
#include "grid/ReplaceFields.h"
#include "records/RecordManagerBinding.h"

namespace cw {

// Whether `replace` may go into a field that is checked against a code list.
// The check applies when the field's validation mode (the system option its
// entry names) is "R", or "Y" with a non-blank replacement; otherwise any
// replacement passes. A code missing from the code list (ytable.lf of
// `data_folder`, `type code` of the field) is refused with the field's name; a
// code list that cannot be read is reported and counts as a refusal.
// Thread safety: user-interface thread only.
bool ReplacementCodeIsValid(RecordManagerBinding& manager, const std::string& data_folder,
                            const SystemOptions& options, const ReplaceField& field,
                            const std::string& replace);

}  // namespace cw
