/*
 * Finds a suite program's file in a folder by listing the folder once and ranking each entry
 * against the name with one trailing ".exe" stripped. Directories are skipped, the lowest rank
 * wins, and byte order breaks ties.
 */
#include "platform/bus/SiblingLookup.h"

#include <vector>

#include "platform/FileNames.h"
#include "platform/TextUtil.h"

namespace cw {
namespace {

constexpr std::string_view kExeSuffix = ".exe";

// Strips one trailing ".exe" in any case, but only when something is left before it: ".exe" on its
// own stays as it is.
std::string_view WithoutExe(std::string_view name) {
  if (name.size() > kExeSuffix.size() &&
      EqualsIgnoringCase(name.substr(name.size() - kExeSuffix.size()), kExeSuffix)) {
    name.remove_suffix(kExeSuffix.size());
  }
  return name;
}

// 0 exact, 1 bare name in another case, 2 with ".exe"; nothing: another file.
std::optional<int> RankOf(std::string_view candidate, std::string_view base) {
  if (candidate == base) return 0;
  if (EqualsIgnoringCase(candidate, base)) return 1;
  if (candidate.size() == base.size() + kExeSuffix.size() &&
      EqualsIgnoringCase(WithoutExe(candidate), base))
    return 2;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindSiblingProgram(Env& env, const std::string& folder,
                                              std::string_view baseName) {
  const std::string_view base = WithoutExe(baseName);
  std::vector<std::string> names;
  if (base.empty() || !env.ListDirectory(folder, &names).ok()) return std::nullopt;
  std::optional<std::string> best;
  int bestRank = 3;
  for (const std::string& name : names) {
    const std::optional<int> rank = RankOf(name, base);
    // Drops entries that rank worse, or rank the same but do not come first in byte order: of
    // "Matters" and "MATTERS", both rank 1 and "MATTERS" wins, since 'A' sorts before 'a'. The
    // directory test below runs only for entries that could win.
    if (!rank || *rank > bestRank || (*rank == bestRank && best && name >= *best)) continue;
    if (env.DirectoryExists(JoinPath(folder, name))) continue;
    best = name;
    bestRank = *rank;
  }
  if (!best) return std::nullopt;
  return JoinPath(folder, *best);
}

}  // namespace cw
