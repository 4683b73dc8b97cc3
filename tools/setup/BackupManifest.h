#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cw::setup {

// The list a backup keeps of what it holds, in a text file at its top
// ("casewright-backup.txt"): when it was taken, from where, and every file with
// its kind, size and SHA-256, then a line with the SHA-256 of the lines before
// it, so that a damaged list is told from a damaged file.
//
//   casewright backup 1
//   taken 2026-12-13T09:30:00Z
//   from /srv/office/data
//   record 1048576 <64 hex digits> yclient.lf
//   text 120 <64 hex digits> cmdata/MASTER.DSC
//   end 2 <64 hex digits>
struct BackupManifest {
  struct Entry {
    bool record_file = false;
    std::uint64_t size = 0;
    std::string sha256;
    std::string path;  // relative to the backup's top, folders joined with "/"
  };

  std::string taken;  // UTC, ISO 8601
  std::string source;
  std::vector<Entry> entries;
};

// The manifest's file name inside a backup.
inline constexpr char kBackupManifestName[] = "casewright-backup.txt";

// The manifest as text. REQUIRES: no path holds a line break.
std::string FormatBackupManifest(const BackupManifest& manifest);

// Reads `text` back. Throws SetupError, naming `where`, when it is not a
// manifest or does not match its own check line.
BackupManifest ParseBackupManifest(const std::string& text, const std::string& where);

}  // namespace cw::setup
