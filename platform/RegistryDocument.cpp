/*
 * Parses and writes the REGEDIT4 settings text. Parse splits the text into trimmed lines, checks
 * the header, then walks sections and values, creating keys with FindOrCreateFullPath and adding
 * values with AddValue. Both look up by upper-cased name, so a repeated section merges into the
 * first one and a repeated value name replaces the earlier value in its place. Serialize writes
 * keys in creation order, each after a blank line.
 */
#include "platform/RegistryDocument.h"

#include <algorithm>

#include "platform/TextUtil.h"

namespace cw {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";

// Strips backslashes at both ends and prefixes the hive: (kCurrentUser, "\Control
// Panel\International") gives "HKEY_CURRENT_USER\Control Panel\International", and an empty path
// gives the hive name alone.
std::string FullPath(RegistryHive hive, std::string_view key_path) {
  while (!key_path.empty() && key_path.front() == '\\')
    key_path.remove_prefix(1);
  while (!key_path.empty() && key_path.back() == '\\')
    key_path.remove_suffix(1);
  std::string path = HiveName(hive);
  if (!key_path.empty()) {
    path += '\\';
    path += key_path;
  }
  return path;
}

// Escapes only backslash and quote, the two pairs ReadQuoted undoes, so a"b is written a\"b and
// read back as a"b.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// Reads a quoted text starting at `line[*at]` (the opening quote) and moves `*at`
// past the closing quote. False when the text is not closed.
bool ReadQuoted(std::string_view line, size_t* at, std::string* text) {
  text->clear();
  for (size_t i = *at + 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      *at = i + 1;
      return true;
    }
    if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"')) {
      c = line[++i];
    }
    *text += c;
  }
  return false;
}

Status LineError(size_t number, std::string_view why) {
  return Status::Corruption("line " + std::to_string(number) + ": " + std::string(why));
}

// Parses `"name"=...` or `@=...` from trimmed lines; the value part may continue over the following
// lines when it is of another type than string and ends with a backslash.
Status ParseValue(const std::vector<std::string_view>& lines, size_t* index, RegistryValue* value) {
  std::string_view line = lines[*index];
  const size_t number = *index + 1;
  size_t at = 0;
  // line is never empty here: Parse only passes lines starting with a quote or '@'.
  if (line[0] == '@') {
    value->name.clear();
    at = 1;
  } else if (!ReadQuoted(line, &at, &value->name)) {
    return LineError(number, "unclosed value name");
  }
  if (at >= line.size() || line[at] != '=') return LineError(number, "'=' expected");
  ++at;
  if (at < line.size() && line[at] == '"') {
    value->is_string = true;
    if (!ReadQuoted(line, &at, &value->text)) return LineError(number, "unclosed string");
    if (!TrimAscii(line.substr(at)).empty()) return LineError(number, "text after the string");
    return Status::Ok();
  }
  std::string_view raw = TrimAscii(line.substr(at));
  const size_t colon = raw.find(':');
  // A typed value needs a type before a colon: "dword:00000001" passes, while an empty value or
  // ":01" fails.
  if (colon == std::string_view::npos || colon == 0) return LineError(number, "unknown value");
  value->is_string = false;
  value->text = std::string(raw);
  while (!value->text.empty() && value->text.back() == '\\') {
    if (++*index >= lines.size() || lines[*index].empty()) {
      return LineError(number, "value continues into nothing");
    }
    value->text += "\n";
    value->text += std::string(lines[*index]);
  }
  return Status::Ok();
}

}  // namespace

const char* HiveName(RegistryHive hive) {
  switch (hive) {
    case RegistryHive::kLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case RegistryHive::kClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case RegistryHive::kCurrentUser:
      return "HKEY_CURRENT_USER";
  }
  return "";
}

const RegistryValue* RegistryKey::Find(std::string_view name) const {
  auto it = by_name_.find(ToUpperAscii(name));
  return it == by_name_.end() ? nullptr : &values_[it->second];
}

RegistryValue* RegistryKey::FindMutable(std::string_view name) {
  return const_cast<RegistryValue*>(Find(name));
}

void RegistryKey::SetString(std::string_view name, std::string_view text) {
  if (RegistryValue* value = FindMutable(name)) {
    value->is_string = true;
    value->text = std::string(text);
    return;
  }
  AddValue({std::string(name), true, std::string(text)});
}

// Unlike SetString, which keeps the stored spelling, this replaces the whole value, name included.
void RegistryKey::AddValue(RegistryValue value) {
  if (RegistryValue* existing = FindMutable(value.name)) {
    *existing = std::move(value);
    return;
  }
  // The index is taken before push_back, so by_name_ maps each upper-cased name to its slot in
  // values_.
  by_name_.emplace(ToUpperAscii(value.name), values_.size());
  values_.push_back(std::move(value));
}

Status RegistryDocument::Parse(std::string_view text, RegistryDocument* document) {
  *document = RegistryDocument();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  // The <= makes even an empty text give one empty line, and a text ending in a newline gives a
  // final empty line, so lines always has at least one element.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    lines.push_back(TrimAscii(line));
    start = end + 1;
  }
  size_t index = 0;
  while (index < lines.size() && lines[index].empty())
    ++index;
  if (index == lines.size() || lines[index] != kHeader) {
    return LineError(std::min(index, lines.size() - 1) + 1,
                     "the file does not start with " + std::string(kHeader));
  }
  RegistryKey* key = nullptr;
  for (++index; index < lines.size(); ++index) {
    std::string_view line = lines[index];
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // The size check needs at least one character between the brackets, and a name starting with
      // '-' is refused.
      if (line.back() != ']' || line.size() < 3 || line[1] == '-') {
        return LineError(index + 1, "malformed key");
      }
      key = &document->FindOrCreateFullPath(line.substr(1, line.size() - 2));
      continue;
    }
    if (key == nullptr) return LineError(index + 1, "value outside a key");
    if (line.front() != '"' && line.front() != '@') return LineError(index + 1, "unknown line");
    RegistryValue value;
    // ParseValue may move index past continuation lines, and the loop's ++index then resumes after
    // them.
    Status status = ParseValue(lines, &index, &value);
    if (!status.ok()) return status;
    key->AddValue(std::move(value));
  }
  return Status::Ok();
}

std::string RegistryDocument::Serialize() const {
  // Appended piece by piece: each piece is small and the file is rewritten whole.
  std::string out(kHeader);
  out += '\n';
  auto quoted = [&out](std::string_view text) {
    out += '"';
    out += Escape(text);
    out += '"';
  };
  for (const RegistryKey& key : keys_) {
    out += "\n[";
    out += key.path();
    out += "]\n";
    for (const RegistryValue& value : key.values()) {
      if (value.name.empty()) {
        out += '@';
      } else {
        quoted(value.name);
      }
      out += '=';
      if (value.is_string) {
        quoted(value.text);
      } else {
        out += value.text;
      }
      out += '\n';
    }
  }
  return out;
}

RegistryKey* RegistryDocument::FindFullPath(std::string_view full_path) {
  auto it = by_path_.find(ToUpperAscii(full_path));
  return it == by_path_.end() ? nullptr : &keys_[it->second];
}

RegistryKey& RegistryDocument::FindOrCreateFullPath(std::string_view full_path) {
  if (RegistryKey* key = FindFullPath(full_path)) return *key;
  by_path_.emplace(ToUpperAscii(full_path), keys_.size());
  // keys_ is a deque, so references returned earlier, such as Parse's current key, stay valid when
  // a key is added.
  keys_.emplace_back(std::string(full_path));
  return keys_.back();
}

const RegistryKey* RegistryDocument::FindKey(RegistryHive hive, std::string_view key_path) const {
  // The non-const overload changes nothing, so the const_cast only reuses its lookup.
  return const_cast<RegistryDocument*>(this)->FindKey(hive, key_path);
}

RegistryKey* RegistryDocument::FindKey(RegistryHive hive, std::string_view key_path) {
  return FindFullPath(FullPath(hive, key_path));
}

RegistryKey& RegistryDocument::FindOrCreateKey(RegistryHive hive, std::string_view key_path) {
  return FindOrCreateFullPath(FullPath(hive, key_path));
}

}  // namespace cw
