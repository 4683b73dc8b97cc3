/*
 * Builds paths and finds an existing file whose name differs only in case, trying the exact
 * spelling first and then a listing of the folder.
 */
#include "platform/FileNames.h"

#include <vector>

#include "platform/TextUtil.h"

namespace cw {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string ResolveFileName(Env& env, const std::string& given_folder, const std::string& name) {
  std::string folder = given_folder;
  // Trailing slashes are trimmed so JoinPath adds exactly one; a lone "/" is kept.
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  const std::string exact = JoinPath(folder, name);
  if (env.FileExists(exact)) return exact;
  std::vector<std::string> entries;
  // An unreadable folder gives the exact path unchanged.
  if (!env.ListDirectory(folder.empty() ? "." : folder, &entries).ok()) return exact;
  for (const std::string& entry : entries) {
    if (EqualsIgnoringCase(entry, name) && env.FileExists(JoinPath(folder, entry))) {
      return JoinPath(folder, entry);
    }
  }
  return exact;
}

std::string ResolvePath(Env& env, const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ResolveFileName(env, "", path);
  // A path such as "/name" keeps "/" as its folder.
  return ResolveFileName(env, slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1));
}

}  // namespace cw
