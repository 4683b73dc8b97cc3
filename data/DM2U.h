#pragma once

#include <string>

#include "data/Database.h"

namespace cw {

// The second data module: the program's database connection on the alias
// CWWIN, whose transactions wrap each undelete and each global replace.
//
// Requires: `manager` outlives the module.
// Thread safety: user-interface thread only.
class TDM2 {
 public:
  // Names the database "CWWIN" and connects. Throws DataError when the record
  // manager cannot be loaded.
  TDM2(RecordManagerBinding& manager, const std::string& data_folder);

  Database CWDatabase;
};

}  // namespace cw
