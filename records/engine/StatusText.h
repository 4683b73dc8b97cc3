#pragma once

namespace cw::recmgr {

// The one-sentence description of a record manager status; never null.
const char* StatusText(int status);

}  // namespace cw::recmgr
