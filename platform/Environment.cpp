/*
 * Derives the suite's settings paths from environment variables read afresh on each call; the
 * windows folder falls back to the registry file's folder.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace cw {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string WithoutTrailingSeparator(std::string path) {
  // Stops at one character so "/" stays the root rather than becoming empty.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

}  // namespace

std::string RegistryFilePath() {
  std::string path = Variable("CASEWRIGHT_REGISTRY");
  if (!path.empty()) return path;
  std::string config = Variable("XDG_CONFIG_HOME");
  // With HOME unset too, the path becomes "/.config/casewright/registry.reg".
  if (config.empty()) config = Variable("HOME") + "/.config";
  return config + "/casewright/registry.reg";
}

std::string WindowsDirectory() {
  std::string folder = Variable("CASEWRIGHT_WINDIR");
  if (!folder.empty()) return WithoutTrailingSeparator(folder);
  return FolderOf(RegistryFilePath());
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace cw
