/*
 * Does the file steps of permanent deletion through RecordFileLayer file numbers 198 and 199:
 * open, read all, find, count and delete. Each scan calls ReadFirst, then ReadNext into a
 * fixed-length buffer, until the layer sets end_of_file. Each scan therefore moves that file's
 * current record, which DeleteRecord acts on. An open failure, including a layer that returns
 * without opening the file, becomes SilentAbort. Close swallows failures, so the destructor can
 * try both files whether or not they were opened.
 */
#include "client/PermanentDeletion.h"

#include "platform/FileNames.h"
#include "platform/TextUtil.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

// Buffer lengths handed to the layer for a client record and a matter record.
constexpr std::size_t kClientRecordLength = 393;
constexpr std::size_t kMatterRecordLength = 439;
// The code is 7 characters from offset 4, that is characters 5 to 11 of a record.
constexpr std::size_t kCodeOffset = 4;
constexpr std::size_t kCodeLength = 7;
// Key 0 is the auto-increment number; key 1 begins with the client code.
constexpr int kClientCodeKey = 1;

// A record of 4 characters or fewer gives an empty code. A record shorter than 11 gives whatever
// lies past offset 4, since substr clamps.
std::string_view CodeOf(std::string_view record) {
  return record.size() <= kCodeOffset ? std::string_view()
                                      : record.substr(kCodeOffset, kCodeLength);
}

}  // namespace

PermanentDeletion::PermanentDeletion(RecordFileLayer& layer, std::string data_folder)
    : layer_(layer), data_folder_(std::move(data_folder)) {}

// Matters are closed before clients. Both are tried even if one was never opened, and a failure in
// either is swallowed by Close.
PermanentDeletion::~PermanentDeletion() {
  Close(kDeletedMattersFileNumber);
  Close(kDeletedClientsFileNumber);
}

std::string PermanentDeletion::DeletedClientsPath() const {
  return JoinPath(data_folder_, "ClntSave.LF");
}

std::string PermanentDeletion::DeletedMattersPath() const {
  return JoinPath(data_folder_, "CaseSave.LF");
}

void PermanentDeletion::Open(int file_number, const std::string& path) {
  layer_.OpenRecordFile(file_number, path);
  // The layer returns quietly when the record manager cannot be loaded.
  if (!layer_.IsFileOpen(file_number)) throw SilentAbort(path + " could not be opened.");
}

void PermanentDeletion::Close(int file_number) {
  try {
    layer_.CloseRecordFile(file_number);
  } catch (const SilentAbort&) {
    // The work is done or abandoned; a file that will not close changes neither.
  }
}

void PermanentDeletion::OpenDeletedClients() {
  Open(kDeletedClientsFileNumber, DeletedClientsPath());
}

std::vector<std::string> PermanentDeletion::ReadDeletedClients() {
  std::vector<std::string> records;
  // One buffer is reused for every read; push_back stores a copy of each record.
  std::string record(kClientRecordLength, ' ');
  bool end_of_file = false;
  for (layer_.ReadFirst(kDeletedClientsFileNumber, record, &end_of_file); !end_of_file;
       layer_.ReadNext(kDeletedClientsFileNumber, record, &end_of_file)) {
    records.push_back(record);
  }
  return records;
}

bool PermanentDeletion::FindDeletedClient(std::string_view code) {
  // Both sides are trimmed, so padding does not matter here, unlike the exact match in the count
  // and the delete.
  const std::string_view wanted = TrimAscii(code);
  std::string record(kClientRecordLength, ' ');
  bool end_of_file = false;
  for (layer_.ReadFirst(kDeletedClientsFileNumber, record, &end_of_file); !end_of_file;
       layer_.ReadNext(kDeletedClientsFileNumber, record, &end_of_file)) {
    // Returns while still on the match, so DeleteDeletedClient deletes that record. On false, the
    // scan has run to the end of the file.
    if (TrimAscii(CodeOf(record)) == wanted) return true;
  }
  return false;
}

void PermanentDeletion::DeleteDeletedClient() {
  layer_.DeleteRecord(kDeletedClientsFileNumber);
}

void PermanentDeletion::OpenDeletedMatters() {
  Open(kDeletedMattersFileNumber, DeletedMattersPath());
  // The count stops at the first later code, so it reads in client code order.
  layer_.SetIndex(kDeletedMattersFileNumber, kClientCodeKey);
}

// Relies on the index OpenDeletedMatters set: records arrive in code order. For "ABC1234",
// "ABC1233" is skipped, "ABC1234" is counted, and "ABC1235" ends the scan.
int PermanentDeletion::CountDeletedMatters(std::string_view code) {
  int count = 0;
  std::string record(kMatterRecordLength, ' ');
  bool end_of_file = false;
  for (layer_.ReadFirst(kDeletedMattersFileNumber, record, &end_of_file); !end_of_file;
       layer_.ReadNext(kDeletedMattersFileNumber, record, &end_of_file)) {
    const std::string_view matter_code = CodeOf(record);
    if (matter_code > code) break;
    if (matter_code == code) ++count;
  }
  return count;
}

// Unlike the count, this never stops early. It scans to the end of the file and keeps reading
// after each deletion.
int PermanentDeletion::DeleteDeletedMatters(std::string_view code) {
  int deleted = 0;
  std::string record(kMatterRecordLength, ' ');
  bool end_of_file = false;
  for (layer_.ReadFirst(kDeletedMattersFileNumber, record, &end_of_file); !end_of_file;
       layer_.ReadNext(kDeletedMattersFileNumber, record, &end_of_file)) {
    if (CodeOf(record) != code) continue;
    try {
      // Deletes the current record, the one just read into `record`.
      layer_.DeleteRecord(kDeletedMattersFileNumber);
      ++deleted;
    } catch (const SilentAbort&) {
      // Left in the file; the caller compares the count with the matters found.
    }
  }
  return deleted;
}

}  // namespace cw
