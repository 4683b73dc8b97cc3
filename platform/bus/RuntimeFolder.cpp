/*
 * Chooses the bus's runtime folder and makes sure it exists as a folder owned by this user and
 * private to it. BusRuntimeFolder prefers CASEWRIGHT_RUNTIME_DIR, then a casewright subfolder of
 * XDG_RUNTIME_DIR, then a folder under /tmp named after the user id.
 */
#include "platform/bus/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Environment.h"

namespace cw {
namespace {

std::string NonEmptyEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string WithoutTrailingSlash(std::string path) {
  // A lone "/" is kept: "/run/user/1000//" becomes "/run/user/1000".
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

Status ErrnoStatus(const std::string& what, const std::string& path, int error) {
  return Status::IOError(what + " " + path + ": " + std::strerror(error));
}

}  // namespace

std::string BusRuntimeFolder() {
  if (std::string own = NonEmptyEnvironment("CASEWRIGHT_RUNTIME_DIR"); !own.empty())
    return WithoutTrailingSlash(own);
  if (std::string xdg = NonEmptyEnvironment("XDG_RUNTIME_DIR"); !xdg.empty())
    return WithoutTrailingSlash(xdg) + "/casewright";
  return "/tmp/casewright-" + std::to_string(::getuid());
}

Status EnsurePrivateFolder(const std::string& folder) {
  const std::string parent = FolderOf(folder);
  // Missing ancestors are made first, recursively, each checked the same way; the recursion stops
  // at "/", "." or a path that is its own parent.
  if (parent != folder && parent != "." && parent != "/") {
    struct stat parentInfo {};
    if (::stat(parent.c_str(), &parentInfo) != 0) {
      if (Status made = EnsurePrivateFolder(parent); !made.ok()) return made;
    }
  }
  // EEXIST is accepted because what already bears the name is examined below.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return ErrnoStatus("Cannot create", folder, errno);
  struct stat info {};
  // lstat: a symbolic link planted in a shared folder must not redirect us.
  if (::lstat(folder.c_str(), &info) != 0) return ErrnoStatus("Cannot examine", folder, errno);
  if (!S_ISDIR(info.st_mode)) return Status::IOError(folder + " is not a folder");
  if (info.st_uid != ::getuid()) return Status::IOError(folder + " belongs to another user");
  // Any group or other permission bits are cleared: mode 0755 becomes 0700, and a folder already
  // at 0700 is left alone.
  if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
    return ErrnoStatus("Cannot make private", folder, errno);
  return Status::Ok();
}

}  // namespace cw
