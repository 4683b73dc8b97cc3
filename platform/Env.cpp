/*
 * Writes to path + ".new", renames it over path, and on any failure removes the temporary and
 * returns the first error.
 */
#include "platform/Env.h"

namespace cw {

Status WriteFileAtomically(Env& env, const std::string& path, std::string_view data) {
  const std::string temporary = path + ".new";
  Status status = env.WriteFile(temporary, data);
  if (status.ok()) status = env.RenameFile(temporary, path);
  if (!status.ok()) env.RemoveFile(temporary);
  return status;
}

}  // namespace cw
