#pragma once

#include <sys/types.h>

#include <string>

namespace cw::recmgr {

// Journals a killed process can leave beside record files that no one will
// ever read again:
// - a rollback journal whose header was never completed (the process died
//   before changing its file); SQLite rightly ignores it, but it stays;
// - a super-journal ("<first file>-mj" and nine hex digits) of a transaction
//   over several files, when the process died after finishing (or before
//   starting) the files but before deleting it, or when SQLite, rolling one
//   file back, still saw another file's journal pointing to it.
// Users see them in the data folder, so each first open of a file clears what
// concerns that file.

// Whether `path` has a rollback journal, or its folder a super-journal; cheap.
bool HasJournals(const std::string& path);

// Whether this process may create and delete journals beside `path`. In a
// folder it may not, a commit could not end by deleting its journal, and the
// next reader would play the committed change back out: such files are only
// read.
bool FolderTakesJournals(const std::string& path);

// Removes the rollback journal of `path` (dev/ino name the file itself), and
// each super-journal that is named after it or lists its journal, once none of
// the file journals it lists exists (a journal that still exists may need it
// to roll its file back).
//
// REQUIRES: the caller holds the write lock of `path` and SQLite already
// played back any journal that needed it. Then no writer uses the rollback
// journal, and no commit that involves `path` is under way: every file a
// commit writes, its first one included, stays write-locked until the commit
// has deleted its super-journal.
void RemoveStaleJournals(const std::string& path, dev_t device, ino_t inode);

}  // namespace cw::recmgr
