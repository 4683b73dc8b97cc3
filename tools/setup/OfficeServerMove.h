#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/setup/RecordFileSnapshot.h"

namespace cw::setup {

// One record file moved, its records counted where they came from and where
// they went.
struct MovedRecordFile {
  std::string path;  // relative to the data folder, as the target names it
  std::int64_t source_records = 0;
  std::int64_t target_records = 0;
};

struct MoveReport {
  std::vector<MovedRecordFile> files;  // in path order
  std::string aside_folder;            // where the local record files went; empty for MoveToFiles
  double seconds = 0;
};

// The local record files a move to the server leaves go into a folder of the
// data folder named this + the UTC time of the move; walks of the data folder
// for record files pass such folders by.
inline constexpr char kAsideFolderPrefix[] = ".local-files-";

// Checks, before anything is made, that `connection` is a libpq connection
// string a binding file may hold (no password, no line break), that the server
// answers, and that its database holds no record files yet (any, unless
// `replace`). Answers the connection string as libpq reads it. Throws
// SetupError saying why not.
std::string CheckServerForOffice(const std::string& connection, bool replace);

// Moves every record file of `data_folder` and its sub-folders (told by their
// header, recmgr::IsRecordFileHeader) onto the server `connection` names:
// - refuses a folder that is bound already (it or a folder above it holds a
//   binding file, recmgr::kBindingFileName), a connection CheckServerForOffice
//   refuses, and a server already holding record files unless `replace`
//   (then they are dropped, in the same transaction);
// - holds every record file with a RecordFileSnapshot (`retry`) from the first
//   read until the files are moved aside, so no program commits to one meanwhile;
// - copies each file's layout, counters and every record with its position and
//   version (checksums computed anew by the server store) in ONE server
//   transaction, committed only when each file's record count agrees on both
//   sides and with its counters;
// - then writes the binding file (synced, put in place by a rename), and only
//   then renames the local record files into DATA/kAsideFolderPrefix<time>/ at
//   the same relative paths. They are kept rather than removed: until the
//   office has been seen working on the server they are the way back, and a
//   rename in the same folder is instant and needs no space.
// Text files stay where they are. Throws SetupError on any failure; a failure
// before the commit leaves the folder and the server as they were, one after
// it drops the server's files again where it can and says what is left.
// Thread safety: one move per data folder and server at a time.
MoveReport MoveOfficeToServer(const std::string& data_folder, const std::string& connection,
                              bool replace, SnapshotRetry retry = {});

// The reverse, for a data folder holding a binding file: in ONE server
// transaction that holds every file's write lock throughout, writes each
// server record file back as a local record file (the local engine's format,
// positions, versions and counters kept, named as the binding file recorded
// the local names, else as the server names them), counts the records on both
// sides, removes the binding file and drops the server's files. Refuses, before
// writing anything, a folder that is not bound and a local file in the way.
// Throws SetupError; a failure before the binding file goes removes every file
// it wrote and leaves the server as it was.
MoveReport MoveOfficeToFiles(const std::string& data_folder);

}  // namespace cw::setup
