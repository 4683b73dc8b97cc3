/*
 * Inserts raw records through the record file layer in batched transactions. Insert begins a
 * transaction when needed and commits it after `batch_size` records, or before one file too many
 * would join it. Finish commits what is left and closes the open files; the destructor rolls back
 * whatever was not committed.
 */
#include "tools/setup/RecordFileWriter.h"

#include <algorithm>

#include "records/SilentAbort.h"
#include "tools/setup/Interruption.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {

RecordFileWriter::RecordFileWriter(RecordFileLayer& layer, int batch_size)
    : layer_(layer), batch_size_(std::max(1, batch_size)) {}

RecordFileWriter::~RecordFileWriter() {
  try {
    if (in_transaction_) layer_.RollbackTransaction();
    for (int file_number : open_)
      layer_.CloseRecordFile(file_number);
  } catch (const SilentAbort&) {
    // Already failing: the error that brought us here is the one to report.
  }
}

void RecordFileWriter::Create(const std::string& path, const RecordFileDefinition& definition,
                              bool replace) {
  std::string message;
  if (!layer_.CreateRecordFile(path, definition.record_length, &message, !replace, definition.keys))
    throw SetupError("Cannot create " + path + ": " + message);
}

int RecordFileWriter::Open(const std::string& path) {
  // File numbers count up from kFirstFileNumber in the order of opening; Finish empties the list,
  // so later opens reuse them.
  const int file_number = kFirstFileNumber + static_cast<int>(open_.size());
  layer_.OpenRecordFile(file_number, path);
  if (!layer_.IsFileOpen(file_number)) {
    std::string message;
    layer_.LoadRecordManager(&message);
    throw SetupError("Cannot open " + path + ": " + message);
  }
  open_.push_back(file_number);
  return file_number;
}

void RecordFileWriter::Insert(int file_number, std::string_view record) {
  ThrowIfInterrupted();
  const bool new_file = std::find(in_transaction_files_.begin(), in_transaction_files_.end(),
                                  file_number) == in_transaction_files_.end();
  // Committing first lets this file start a fresh transaction within the per-transaction file
  // limit.
  if (new_file && static_cast<int>(in_transaction_files_.size()) >= kMaxFilesPerTransaction)
    Commit();
  if (!in_transaction_) {
    layer_.BeginTransaction();
    in_transaction_ = true;
  }
  if (new_file) in_transaction_files_.push_back(file_number);
  layer_.InsertRawRecord(file_number, record);
  if (++pending_ >= batch_size_) Commit();
}

void RecordFileWriter::Commit() {
  if (!in_transaction_) return;
  in_transaction_ = false;
  // The state is reset before the commit, so a commit that throws is not followed by a rollback in
  // the destructor.
  in_transaction_files_.clear();
  pending_ = 0;
  layer_.CommitTransaction();
}

void RecordFileWriter::Finish() {
  Commit();
  while (!open_.empty()) {
    // Files close in the reverse order of opening, each leaving the list as it closes.
    layer_.CloseRecordFile(open_.back());
    open_.pop_back();
  }
}

}  // namespace cw::setup
