#pragma once

#include <string>

#include "platform/Env.h"
#include "platform/Status.h"

namespace cw {

// What the program does to a record file as a whole file, apart from its
// records: asks whether it is there, puts an empty one in place from a clone,
// removes it. Every such question goes through a RecordFileService rather than
// the file system, because where a record file lives is the record manager's
// business: a data folder whose records are kept elsewhere has no file to look at.
// Text files of the data folder (descriptions, clip files, notes texts) are not
// record files and do not come here.
//
// Paths are the ones the record-file layer opens (folder + "/" + name); the last
// part is matched without regard to the case of its letters, as the layer
// matches it, since the suite spells its file names several ways.
//
// Thread safety: every implementation may be called from any thread; two calls
// on the same file from different workstations are ordered by the storage.
class RecordFileService {
 public:
  virtual ~RecordFileService() = default;

  // `path` with its last part spelt as the existing record file's name is; `path`
  // as given when there is none or it cannot be told, so that a file made there
  // gets the caller's spelling.
  virtual std::string StoredPath(const std::string& path) = 0;

  // Ok when a record file is at `path`; NotFound when none is; any other status
  // when it cannot be told (and then nothing may be concluded either way).
  virtual Status Exists(const std::string& path) = 0;

  // Puts at `target_path` a record file with the layout and contents of the
  // clone at `clone_path` (an empty record file kept as the pattern of new ones).
  // Never replaces a file: AlreadyExists, with the file at `target_path`
  // untouched, when one is there, also when another workstation made it an
  // instant before. NotFound when the clone is missing. Any other status on a
  // failure, and then no file is left at `target_path`.
  virtual Status CopyEmptyClone(const std::string& clone_path, const std::string& target_path) = 0;

  // Removes the record file at `path`. NotFound when there is none.
  // REQUIRES: no record-file layer of this process has the file open.
  virtual Status Remove(const std::string& path) = 0;
};

// Whether a CopyEmptyClone answer leaves the record file in place: copied now,
// or made by another workstation between this one's look and its copy.
inline bool CloneInPlace(const Status& copied) {
  return copied.ok() || copied.code() == Status::Code::kAlreadyExists;
}

// The record files as files of the data folder, through `env`: a clone is copied
// byte for byte; a failed copy removes what it wrote.
//
// Requires: `env` outlives the service.
// Thread safety: any thread, as `env`.
class LocalRecordFileService final : public RecordFileService {
 public:
  explicit LocalRecordFileService(Env& env) : env_(env) {}

  std::string StoredPath(const std::string& path) override;
  Status Exists(const std::string& path) override;
  Status CopyEmptyClone(const std::string& clone_path, const std::string& target_path) override;
  Status Remove(const std::string& path) override;

 private:
  Env& env_;
};

}  // namespace cw
