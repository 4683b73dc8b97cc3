#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Env.h"
#include "platform/Status.h"

namespace cw {

// A workstation's line of the template links file: characters 1-2 the
// workstation, 3-5 its default template number right-aligned, 6-8 a second
// number this program keeps as it finds it.
struct TemplateLink {
  int first = -1;   // -1 when not a number
  int second = -1;  // -1 when not a number or absent
};

// The link of `workstation` in `contents`: its first line. None without one.
std::optional<TemplateLink> FindTemplateLink(std::string_view contents,
                                             std::string_view workstation);

// `contents` with `workstation` linked to the number text `number` (three
// characters): its first line rewritten (keeping characters 6-8), or, without
// one, a line added in place of a stray one-character line. None when the
// workstation's line already holds that number.
std::optional<std::string> LinkTemplateIn(std::string_view contents, std::string_view workstation,
                                          std::string_view number);

// The template links file. Writers of different workstations share it, so every
// change is made under its lock file from a fresh read, and lands through a
// temporary file and a rename: a crash leaves the old or the new file.
//
// Requires: `env` outlives the object. Thread safety: any thread.
class TemplateLinkFile {
 public:
  TemplateLinkFile(Env& env, std::string path) : env_(env), path_(std::move(path)) {}

  bool Exists() { return env_.FileExists(path_); }
  // NotFound when the file is missing; Ok with `*link` empty when it has no line
  // for `workstation`.
  Status Read(std::string_view workstation, std::optional<TemplateLink>* link);
  // Links `workstation` to `number` in the file, which must exist.
  Status Store(std::string_view workstation, std::string_view number);
  // Makes the file with the single line workstation + `number`; when another
  // workstation made it meanwhile, its lines stay and this one's is added.
  Status Create(std::string_view workstation, std::string_view number);

 private:
  Status Lock(std::unique_ptr<FileLock>* lock);

  Env& env_;
  std::string path_;
};

}  // namespace cw
