#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Status.h"

namespace cw {

// The root keys of the machine settings.
enum class RegistryHive { kLocalMachine, kClassesRoot, kCurrentUser };

// One value of a key. Values of other types than string (dword:, hex:) are kept
// verbatim so that rewriting the file never loses them, but they cannot be read
// as strings.
struct RegistryValue {
  std::string name;  // empty for the key's default value ("@")
  bool is_string = true;
  std::string text;  // the string, unescaped; or the raw text after "=" for other types
};

// One key: a section of the file and its values, in file order. Values are
// indexed by name, so a key of many values is read and filled in linear time.
class RegistryKey {
 public:
  explicit RegistryKey(std::string path) : path_(std::move(path)) {}

  // The full path, hive included: "HKEY_LOCAL_MACHINE\Software\...".
  const std::string& path() const { return path_; }
  // Names match without regard to case, as on the machines the suite came from.
  const RegistryValue* Find(std::string_view name) const;
  const std::vector<RegistryValue>& values() const { return values_; }
  // Adds the value or replaces the one of the same name (keeping its spelling).
  void SetString(std::string_view name, std::string_view text);
  void AddValue(RegistryValue value);

 private:
  RegistryValue* FindMutable(std::string_view name);

  std::string path_;
  std::vector<RegistryValue> values_;
  std::unordered_map<std::string, size_t> by_name_;  // upper-cased name -> index in values_
};

// The whole settings file as text in the REGEDIT4 format, parsed:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\Software\Norvane\Casewright\Host]
//   "ClientAuditTrail"="Y"
//   @="default value"
//   "Count"=dword:00000001
//
// Backslash and quote are escaped inside names and strings. Comment lines start
// with ";" and are dropped. A key exists only when its section exists.
//
// Keys are indexed by path, so parsing and looking up take time in proportion
// to the file's size, not its square.
//
// Thread safety: a plain value; no internal synchronisation.
class RegistryDocument {
 public:
  // Corruption, naming the line ("line 12: unclosed string"), for anything but
  // a well-formed file.
  static Status Parse(std::string_view text, RegistryDocument* document);
  std::string Serialize() const;

  // `key_path` below the hive, with or without a leading backslash:
  // "\Software\Norvane\Casewright\Host". Null when the key does not exist.
  const RegistryKey* FindKey(RegistryHive hive, std::string_view key_path) const;
  RegistryKey* FindKey(RegistryHive hive, std::string_view key_path);
  // The key, created empty when missing.
  RegistryKey& FindOrCreateKey(RegistryHive hive, std::string_view key_path);
  const std::deque<RegistryKey>& keys() const { return keys_; }

 private:
  RegistryKey* FindFullPath(std::string_view full_path);
  RegistryKey& FindOrCreateFullPath(std::string_view full_path);

  std::deque<RegistryKey> keys_;                     // a deque keeps references to keys stable
  std::unordered_map<std::string, size_t> by_path_;  // upper-cased full path -> index in keys_
};

// "HKEY_LOCAL_MACHINE" and so on.
const char* HiveName(RegistryHive hive);

}  // namespace cw
