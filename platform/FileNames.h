#pragma once

#include <string>

#include "platform/Env.h"

namespace cw {

// folder + "/" + name; a folder that already ends with "/" gets no second one.
std::string JoinPath(const std::string& folder, const std::string& name);

// The path of the file called `name` in `folder`, spelt as it is on disk when a
// file of that name exists there in any mix of case (the data files are named
// inconsistently across the suite: "Yclient.lf", "yclient.lf"). When several
// spellings exist the exact one wins, then the first found; when none exists, the
// path as asked, so that a file created there gets the caller's spelling.
std::string ResolveFileName(Env& env, const std::string& folder, const std::string& name);

// ResolveFileName for a whole path: only its last part is matched loosely.
std::string ResolvePath(Env& env, const std::string& path);

}  // namespace cw
