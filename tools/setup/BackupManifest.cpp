/*
 * Writes and reads the backup manifest. FormatBackupManifest emits the header, the taken and from
 * lines, one line per entry, then an end line with the entry count and a SHA-256 of all the text
 * before it. ParseBackupManifest reads line by line and adds each line before end to `checked`, so
 * the digest can be recomputed when end arrives. An unknown word, a malformed entry, a wrong count
 * or digest, text after end, or no end line at all throws SetupError naming `where`.
 */
#include "tools/setup/BackupManifest.h"

#include <charconv>
#include <sstream>

#include "tools/setup/SetupError.h"
#include "tools/setup/Sha256.h"

namespace cw::setup {
namespace {

constexpr char kFirstLine[] = "casewright backup 1";

std::string Digest(const std::string& text) {
  Sha256 hash;
  hash.Update(text.data(), text.size());
  return hash.Hex();
}

// Requires exactly 64 lower-case hex digits, so upper-case hex is refused.
bool IsDigest(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A path that stays inside the backup's folder: relative, with no "." or ".."
// steps, so that a doctored manifest cannot make restore write elsewhere.
bool IsInsidePath(const std::string& path) {
  // Refuses empty and absolute paths. A path like a//b fails on its empty step, while
  // cmdata/MASTER.DSC passes.
  if (path.empty() || path.front() == '/') return false;
  std::istringstream steps(path);
  std::string step;
  while (std::getline(steps, step, '/')) {
    if (step.empty() || step == "." || step == "..") return false;
  }
  // getline yields no empty step for a trailing slash, so "a/" is caught only by this check.
  return path.back() != '/';
}

bool ParseSize(const std::string& text, std::uint64_t* size) {
  // from_chars takes no sign or blanks, and the end check rejects trailing text such as "12x".
  // Empty text and values over 64 bits fail as well.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *size);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string FormatBackupManifest(const BackupManifest& manifest) {
  std::string text = std::string(kFirstLine) + "\n";
  text += "taken " + manifest.taken + "\n";
  text += "from " + manifest.source + "\n";
  for (const BackupManifest::Entry& entry : manifest.entries) {
    text += std::string(entry.record_file ? "record " : "text ") + std::to_string(entry.size) +
            " " + entry.sha256 + " " + entry.path + "\n";
  }
  // The digest covers the header and every line up to this point, line breaks included.
  return text + "end " + std::to_string(manifest.entries.size()) + " " + Digest(text) + "\n";
}

BackupManifest ParseBackupManifest(const std::string& text, const std::string& where) {
  const auto refuse = [&](const std::string& why) {
    return SetupError(where + " is not a Casewright backup: " + why + ".");
  };
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kFirstLine)
    throw refuse("its manifest " + std::string(kBackupManifestName) + " is missing or foreign");

  BackupManifest manifest;
  std::string checked = line + "\n";
  while (std::getline(lines, line)) {
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    // A line with no space gives the whole line as the word and an empty rest.
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "end") {
      const std::size_t gap = rest.find(' ');
      std::uint64_t count = 0;
      // The end line must carry the entry count and the digest of the lines before it, and nothing
      // may follow it.
      if (gap == std::string::npos || !ParseSize(rest.substr(0, gap), &count) ||
          count != manifest.entries.size() || rest.substr(gap + 1) != Digest(checked) ||
          lines.peek() != std::char_traits<char>::eof())
        throw refuse("its manifest " + std::string(kBackupManifestName) + " is damaged");
      return manifest;
    }
    // Added only after the end check, so the end line itself is never hashed.
    checked += line + "\n";
    if (word == "taken") {
      manifest.taken = rest;
    } else if (word == "from") {
      manifest.source = rest;
    } else if (word == "record" || word == "text") {
      std::istringstream fields(rest);
      std::string size, sha256;
      // The path is then taken by position rather than by >>, so a path containing spaces stays
      // whole. This relies on single spaces between fields, as Format writes them.
      fields >> size >> sha256;
      BackupManifest::Entry entry;
      entry.record_file = word == "record";
      // For example, rest "120 <64 hex> cmdata/MASTER.DSC" gives path_start = 3 + 1 + 64 + 1 = 69.
      const std::size_t path_start = size.size() + 1 + sha256.size() + 1;
      // A path_start at or beyond the end of rest means the entry has no path.
      if (!ParseSize(size, &entry.size) || !IsDigest(sha256) || path_start >= rest.size() ||
          !IsInsidePath(rest.substr(path_start)))
        throw refuse("its manifest " + std::string(kBackupManifestName) + " is damaged");
      entry.sha256 = sha256;
      entry.path = rest.substr(path_start);
      manifest.entries.push_back(entry);
    } else {
      throw refuse("its manifest " + std::string(kBackupManifestName) + " is damaged");
    }
  }
  // The text ran out before an end line was reached.
  throw refuse("its manifest " + std::string(kBackupManifestName) + " is cut short");
}

}  // namespace cw::setup
