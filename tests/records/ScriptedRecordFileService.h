#pragma once

#include <set>
#include <string>
#include <vector>

#include "records/RecordFileService.h"

namespace cw::testing {

// A record-file service that touches no storage: it answers from `existing` and
// `copy_answer` and writes down every call, so that a test can show which record
// files a caller asked about and in what order.
//
// Thread safety: one thread at a time.
class ScriptedRecordFileService final : public RecordFileService {
 public:
  // Paths that Exists answers Ok for; every other path is NotFound.
  std::set<std::string> existing;
  // What CopyEmptyClone answers; a successful copy adds the target to `existing`.
  Status copy_answer = Status::Ok();
  // "Exists PATH", "CopyEmptyClone CLONE -> TARGET", "Remove PATH", in call order.
  std::vector<std::string> calls;

  std::string StoredPath(const std::string& path) override { return path; }
  Status Exists(const std::string& path) override {
    calls.push_back("Exists " + path);
    return existing.count(path) != 0 ? Status::Ok() : Status::NotFound(path);
  }
  Status CopyEmptyClone(const std::string& clone_path, const std::string& target_path) override {
    calls.push_back("CopyEmptyClone " + clone_path + " -> " + target_path);
    if (copy_answer.ok()) existing.insert(target_path);
    return copy_answer;
  }
  Status Remove(const std::string& path) override {
    calls.push_back("Remove " + path);
    return existing.erase(path) != 0 ? Status::Ok() : Status::NotFound(path);
  }
};

}  // namespace cw::testing
