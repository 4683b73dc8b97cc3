/*
 * Answers the whole-file record questions from the data folder through `env`. Each method first
 * passes its paths through StoredPath, so the file it checks, copies to or removes carries the
 * spelling already on disk.
 */
#include "records/RecordFileService.h"

#include "platform/FileNames.h"

namespace cw {

std::string LocalRecordFileService::StoredPath(const std::string& path) {
  return ResolvePath(env_, path);
}

Status LocalRecordFileService::Exists(const std::string& path) {
  const std::string on_disk = StoredPath(path);
  if (env_.FileExists(on_disk)) return Status::Ok();
  return Status::NotFound("No record file " + on_disk);
}

Status LocalRecordFileService::CopyEmptyClone(const std::string& clone_path,
                                              const std::string& target_path) {
  // Both paths are respelt, so a target spelt another way is the file the no-overwrite copy meets.
  return env_.CopyFileNoOverwrite(StoredPath(clone_path), StoredPath(target_path));
}

Status LocalRecordFileService::Remove(const std::string& path) {
  return env_.RemoveFile(StoredPath(path));
}

}  // namespace cw
