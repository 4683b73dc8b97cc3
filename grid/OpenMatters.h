#pragma once

#include <string>

#include "data/CWWDatModU.h"

namespace cw {

// Whether a client may be made inactive: true when none of its matters is open
// (a matter is closed when its `Case Status 1` is "X"). Otherwise tells the
// user which matters are open, by suffix, and answers false.
//
// Reads the matters through a cursor of its own over `dm.Case1_`, so neither a
// matter grid nor the client table `dm.Client1_` moves or leaves its edit.
// Throws DataError when the matter file cannot be read.
// REQUIRES: `dm.Case1_` set up as the data module sets it up.
// Thread safety: user-interface thread only.
bool NoOpenMatters(TDM& dm, const std::string& client_code);

}  // namespace cw
