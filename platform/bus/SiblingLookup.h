#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Env.h"

namespace cw {

// The path of the suite program `baseName` ("matters", "CwMain"; a trailing ".exe"
// is ignored) in `folder`: a file named like it, or like it with ".exe", in any
// mix of case. Prefers the exact spelling, then the bare name, then the one with
// ".exe"; among equals the first in byte order. Nothing when none exists.
// Thread safety: any thread.
std::optional<std::string> FindSiblingProgram(Env& env, const std::string& folder,
                                              std::string_view baseName);

}  // namespace cw
