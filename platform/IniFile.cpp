/*
 * Parses initialisation text into ordered sections of key/value entries and answers lookups by
 * linear search. Load reads through Env and hands the text to FromText; entries before any section
 * header are dropped, and duplicate sections or keys are all kept, with lookups taking the first
 * match.
 */
#include "platform/IniFile.h"

#include "platform/TextUtil.h"

namespace cw {

Status IniFile::Load(Env& env, const std::string& path, IniFile* file) {
  std::string text;
  Status status = env.ReadFile(path, &text);
  if (!status.ok()) return status;
  *file = FromText(text);
  return Status::Ok();
}

IniFile IniFile::FromText(const std::string& text) {
  IniFile file;
  Section* current = nullptr;
  // Editors that save in UTF-8 may put a byte-order mark before the first section.
  size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = TrimAscii(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // A header without ']' is ignored and leaves the current section as it was, so the keys
      // after it join the previous section.
      if (close == std::string_view::npos) continue;
      file.sections_.push_back({std::string(TrimAscii(line.substr(1, close - 1))), {}});
      // Taken again after each push_back, since growing sections_ may move earlier sections.
      current = &file.sections_.back();
      continue;
    }
    size_t equals = line.find('=');
    if (current == nullptr || equals == std::string_view::npos) continue;
    // Only the key is trimmed now; the value is stored raw and trimmed and unquoted by ReadString.
    current->entries.push_back(
        {std::string(TrimAscii(line.substr(0, equals))), std::string(line.substr(equals + 1))});
  }
  return file;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const Section& section : sections_)
    names.push_back(section.name);
  return names;
}

std::vector<std::string> IniFile::Keys(const std::string& section) const {
  std::vector<std::string> names;
  for (const Section& candidate : sections_) {
    // Matches the name exactly, unlike ReadString, and stops at the first such section.
    if (candidate.name != section) continue;
    for (const Entry& entry : candidate.entries)
      names.push_back(entry.key);
    break;
  }
  return names;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  for (const Section& candidate : sections_) {
    if (!EqualsIgnoringCase(candidate.name, section)) continue;
    for (const Entry& entry : candidate.entries) {
      if (!EqualsIgnoringCase(entry.key, key)) continue;
      std::string_view value = TrimAscii(entry.value);
      // Example: 'x' gives x, while "x' keeps both quotes because its ends differ.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      return std::string(value);
    }
  }
  return fallback;
}

}  // namespace cw
