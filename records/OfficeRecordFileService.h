#pragma once

#include <string>

#include "platform/Env.h"
#include "records/RecordFileService.h"
#include "records/RecordManagerBinding.h"

namespace cw {

// The program's record-file service. A record file of a data folder bound to a
// record server (a folder at or above it holds RM_SERVER_BINDING_FILE) is not
// a file in that folder: whether it exists and making it from a clone are asked
// of the record manager, which keeps it on the server. Every other record file
// is a file, served by LocalRecordFileService.
//
// For a server's record file:
// - Exists opens it read-only through the record manager and closes it again;
// - CopyEmptyClone creates it with the clone's layout, refusing an existing
//   one (so, as for files, a record file made by another workstation an
//   instant before answers AlreadyExists and stays untouched);
// - Remove answers InvalidArgument: the record manager removes no files; a
//   create that replaces serves where a file must start afresh.
//
// Requires: `env` and `manager` outlive the service.
// Thread safety: user-interface thread, as the record manager's callers.
class OfficeRecordFileService final : public RecordFileService {
 public:
  OfficeRecordFileService(Env& env, RecordManagerBinding& manager);

  std::string StoredPath(const std::string& path) override;
  Status Exists(const std::string& path) override;
  Status CopyEmptyClone(const std::string& clone_path, const std::string& target_path) override;
  Status Remove(const std::string& path) override;

  // Whether the record file at `path` is kept by a record server.
  bool OnServer(const std::string& path);

 private:
  Status Loaded();

  Env& env_;
  RecordManagerBinding& manager_;
  LocalRecordFileService files_;
};

}  // namespace cw
