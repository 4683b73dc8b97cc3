#pragma once

#include <string>
#include <vector>

#include "platform/Env.h"

namespace cw {

// An initialisation file ("[Section]" lines followed by "Key=Value" lines), read
// once when loaded. Listing gives section and key names exactly as written, so a
// caller can insist on their exact spelling; reading a value matches names
// without regard to case, trims blanks around the value and drops one pair of
// surrounding quotes, as initialisation-file readers have always done. A UTF-8
// byte-order mark at the start is skipped.
//
// Thread safety: a plain value after Load.
class IniFile {
 public:
  // NotFound or IOError when the file cannot be read. Lines that are neither a
  // section, a key nor a comment (";") are ignored.
  static Status Load(Env& env, const std::string& path, IniFile* file);
  static IniFile FromText(const std::string& text);

  std::vector<std::string> Sections() const;
  // Key names of the first section named exactly `section`.
  std::vector<std::string> Keys(const std::string& section) const;
  // The value, or `fallback` when the section or key is missing.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Section> sections_;
};

}  // namespace cw
