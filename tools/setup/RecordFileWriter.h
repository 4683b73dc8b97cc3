#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/RecordFileLayer.h"
#include "tools/setup/DataFileSet.h"

namespace cw::setup {

// Creates record files and fills them through the record-file layer, inserting
// in record-manager transactions of `batch_size` records so that a large data
// set is written in few commits: every commit waits for the disk.
//
// A failure of the layer is raised as its SilentAbort (a create refusal as
// SetupError, tools/setup/SetupError.h); the open transaction is then rolled back
// and the files are closed when the writer goes.
//
// Owns: the file numbers it opened in `layer` (from kFirstFileNumber up) until
// Finish or its end.
// Requires: `layer` outlives the writer and has no other files open while it
// writes, so that its transactions cover exactly the files written here.
// Thread safety: user-interface thread only, as the layer.
class RecordFileWriter {
 public:
  static constexpr int kFirstFileNumber = 1;
  static constexpr int kDefaultBatchSize = 20000;
  // The record manager lets one transaction write this many files at most
  // (one main file and ten attached ones); a record for a further file commits
  // the transaction first.
  static constexpr int kMaxFilesPerTransaction = 11;

  explicit RecordFileWriter(RecordFileLayer& layer, int batch_size = kDefaultBatchSize);
  ~RecordFileWriter();
  RecordFileWriter(const RecordFileWriter&) = delete;
  RecordFileWriter& operator=(const RecordFileWriter&) = delete;

  // Creates the empty file `definition` at `path`; an existing file is refused when
  // `replace` is false and replaced otherwise.
  void Create(const std::string& path, const RecordFileDefinition& definition,
              bool replace = false);
  // Opens `path` for inserting; returns its file number.
  int Open(const std::string& path);
  // Inserts a whole record (its auto-increment bytes zero, so the record manager
  // numbers it). Begins a transaction when none is open and commits it after
  // every `batch_size` inserts, or before a record for one file too many.
  void Insert(int file_number, std::string_view record);
  // Commits what is pending and closes every file opened here.
  void Finish();

 private:
  void Commit();

  RecordFileLayer& layer_;
  const int batch_size_;
  std::vector<int> open_;
  std::vector<int> in_transaction_files_;
  bool in_transaction_ = false;
  int pending_ = 0;
};

}  // namespace cw::setup
