#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cw::setup {

// What a backup or a restore copied and checked.
struct CopyReport {
  std::size_t record_files = 0;
  std::size_t text_files = 0;
  std::uint64_t bytes = 0;
  double seconds = 0;
  double held_seconds = 0;         // how long the record files were held (commits wait meanwhile)
  std::vector<std::string> notes;  // files left out and why, one sentence each
};

// Copies every file of the data folder `data_folder` (its sub-folders, the
// case-manager folder among them, included) into `out_folder`, which must not
// exist or be an empty folder outside `data_folder`, while programs go on
// using the office.
//
// Record files (told by their header, recmgr::IsRecordFileHeader in records/engine/FileSchema.h)
// are copied at one moment, all held by a RecordFileSnapshot; other files are copied as they are.
// Journals are left out (each is named in the notes). Every copy is synced to disk, read back and
// compared with the SHA-256 taken while copying it, and SQLite's integrity check runs on each
// copied record file; then the manifest (BackupManifest.h) is written.
//
// Throws SetupError on any failure, after removing what it made.
// Thread safety: one call at a time per output folder.
CopyReport BackUpOffice(const std::string& data_folder, const std::string& out_folder);

// Copies the backup `backup_folder` into `data_folder`, which must not exist
// or be an empty folder. Refuses (SetupError naming the file) a folder without
// a valid manifest and a backup whose files do not match it, before writing
// anything; then copies, syncs and verifies as BackUpOffice does.
//
// Throws SetupError on any failure, after removing what it made.
CopyReport RestoreOffice(const std::string& backup_folder, const std::string& data_folder);

}  // namespace cw::setup
