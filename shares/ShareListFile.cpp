/*
 * Reads and writes a client's share list in the share file of the data folder, and reads employee
 * codes from standard file 3. ShareListSession opens the file in Open, finds the client's record
 * and keeps the file open as kShareFileNumber until Store or its destructor closes it. The free
 * functions open, search and close the file within one call. A failed read raises SilentAbort,
 * which each caller turns into the open-failure message after closing the file.
 */
#include "shares/ShareListFile.h"

#include <algorithm>
#include <functional>

#include "platform/ContactTexts.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "records/SilentAbort.h"
#include "shares/ShareRecord.h"

namespace cw {
namespace {

// Each employee record holds its code in the 4 bytes starting at offset 4.
constexpr int kEmployeeFile = 3;
constexpr std::size_t kEmployeeCodeOffset = 4;
constexpr std::size_t kEmployeeCodeLength = 4;

std::string SharePath(const std::string& data_folder) {
  return JoinPath(data_folder, kShareFileName);
}

// Only the status of Exists is checked: any result that is not ok counts as an absent file.
bool ShareFileExists(RecordFileService& record_files, const std::string& data_folder) {
  return record_files.Exists(SharePath(data_folder)).ok();
}

void ShowOpenFailure(const std::string& data_folder) {
  ShowError("Unable to open the file " + SharePath(data_folder) +
            ". It may be locked or damaged.\r\r"
            "Please try your request later or contact Norvane, Inc. for assistance.");
}

// Opens the file as kShareFileNumber; false after the open message.
bool OpenShareFile(RecordFileLayer& layer, const std::string& data_folder) {
  // A failed open, whether it raises SilentAbort or just leaves the file closed, ends in the same
  // message because success is checked with IsFileOpen.
  try {
    layer.OpenRecordFile(kShareFileNumber, SharePath(data_folder));
    if (layer.IsFileOpen(kShareFileNumber)) return true;
  } catch (const SilentAbort&) {
  }
  ShowOpenFailure(data_folder);
  return false;
}

// Closes the file if it is open. A failure is shown: nothing else can be done
// about it, and the operation it ends has done its work.
void CloseShareFile(RecordFileLayer& layer) {
  try {
    layer.CloseRecordFile(kShareFileNumber);
  } catch (const SilentAbort& abort) {
    ShowError(abort.text());
  }
}

// Reads from the first record on until `wanted` accepts one, left in `record`.
// Returns whether one was found. Raises SilentAbort on a failed read.
bool FindRecord(RecordFileLayer& layer, const std::function<bool(std::string_view)>& wanted,
                std::string& record) {
  // The buffer is sized to the share record length before the first read fills it.
  record.assign(kShareRecordLength, ' ');
  bool end_of_file = false;
  // Returning on the first accepted record leaves the file positioned on it; the callers then
  // delete through the file number alone.
  for (layer.ReadFirst(kShareFileNumber, record, &end_of_file); !end_of_file;
       layer.ReadNext(kShareFileNumber, record, &end_of_file)) {
    if (wanted(record)) return true;
  }
  return false;
}

std::function<bool(std::string_view)> OfClient(std::string_view client_code) {
  // The trimmed client code is copied into the lambda, so the predicate stays valid after the
  // caller's view is gone.
  return [client = std::string(TrimAscii(client_code))](std::string_view record) {
    return TrimAscii(ShareRecordClient(record)) == client;
  };
}

// The stored primary is the trimmed code of entry 1 among the record's entries.
std::string StoredPrimary(std::string_view record) {
  return std::string(TrimAscii(EntryCode(ShareRecordEntries(record), 1)));
}

}  // namespace

ShareListSession::ShareListSession(RecordFileLayer& layer, std::string data_folder,
                                   RecordFileService& record_files)
    : layer_(layer), data_folder_(std::move(data_folder)), record_files_(record_files) {}

ShareListSession::~ShareListSession() {
  Close();
}

void ShareListSession::Close() {
  // open_ is cleared before closing, so a second Close, or the destructor after Store, does
  // nothing.
  if (!open_) return;
  open_ = false;
  CloseShareFile(layer_);
}

bool ShareListSession::Open(std::string_view primary_code, std::string_view client_code) {
  // A blank primary is refused before any file is touched.
  if (TrimAscii(primary_code).empty()) {
    ShowInformation(
        "You must first assign a primary coordinating attorney before using this feature.");
    return false;
  }
  stored_entries_.clear();
  primary_changed_ = false;
  layer_.SetStandardFileFolder(data_folder_);
  // When the file is missing it is created, but Open still returns false, so the form opens only
  // on a later press.
  if (!ShareFileExists(record_files_, data_folder_)) {
    // Never replaces a file: one made meanwhile by another workstation may
    // already hold lists.
    std::string message;
    // The error is shown only when creation failed and the file still does not exist; a file made
    // meanwhile elsewhere counts as success.
    if (!layer_.CreateRecordFile(SharePath(data_folder_), kShareRecordLength, &message, true,
                                 ShareFileKeys()) &&
        !ShareFileExists(record_files_, data_folder_)) {
      ShowError("Unable to create the file " + SharePath(data_folder_) +
                ". The error encountered is:\r\r" + message + kContactTrailer);
    }
    return false;
  }
  if (!OpenShareFile(layer_, data_folder_)) return false;
  // open_ is set only after a successful open, so Close never closes a file this session did not
  // open.
  open_ = true;
  try {
    std::string record;
    // Without a record for the client, stored_entries_ stays empty and primary_changed_ stays
    // false.
    if (FindRecord(layer_, OfClient(client_code), record)) {
      record_ = record;
      stored_entries_ = std::string(ShareRecordEntries(record));
      // Both codes are trimmed: a stored "AB" against a typed " AB " compares equal, so
      // primary_changed_ stays false.
      primary_changed_ = StoredPrimary(record) != TrimAscii(primary_code);
    }
  } catch (const SilentAbort&) {
    Close();
    ShowOpenFailure(data_folder_);
    return false;
  }
  return true;
}

void ShareListSession::Store(const SavedShareList& saved) {
  // Calling Store without a successful Open is a programming error, not a user message.
  if (!open_) throw std::logic_error("the share list was not opened");
  try {
    // A list holding only the primary is stored as no record: an existing one is deleted and
    // nothing is inserted.
    if (saved.only_primary) {
      if (!record_.empty()) layer_.DeleteRecord(kShareFileNumber);
    } else if (saved.new_record) {
      layer_.InsertRecord(kShareFileNumber, saved.record_text);
    } else {
      // The update passes the record as read in Open together with the new text.
      layer_.UpdateRecord(kShareFileNumber, saved.record_text, record_);
    }
  } catch (const SilentAbort& abort) {
    // The file is closed on both the failure and the success path, so every Store ends the
    // session.
    Close();
    ShowError(abort.text());
    return;
  }
  Close();
}

std::optional<std::vector<std::string>> ReadEmployeeCodes(RecordFileLayer& layer) {
  // The employee file is closed afterwards only when this call opened it, so a file the caller
  // already had open stays open.
  const bool was_open = layer.IsFileOpen(kEmployeeFile);
  std::vector<std::string> codes;
  try {
    layer.OpenStandardFile(kEmployeeFile);
    std::string record(static_cast<std::size_t>(layer.RecordLength(kEmployeeFile)), ' ');
    bool end_of_file = false;
    for (layer.ReadFirst(kEmployeeFile, record, &end_of_file); !end_of_file;
         layer.ReadNext(kEmployeeFile, record, &end_of_file)) {
      // The offset is clamped to the record size, so a short record gives an empty or partial code
      // instead of throwing out_of_range.
      const std::string_view code = std::string_view(record).substr(
          std::min(kEmployeeCodeOffset, record.size()), kEmployeeCodeLength);
      // Only trailing spaces are removed; any leading spaces stay in the code.
      codes.emplace_back(TrimTrailingSpaces(code));
    }
    if (!was_open) layer.CloseRecordFile(kEmployeeFile);
  } catch (const SilentAbort&) {
    try {
      if (!was_open) layer.CloseRecordFile(kEmployeeFile);
    } catch (const SilentAbort&) {
      // The failure that matters is shown below.
    }
    ShowError(std::string("Unable to open the Employee file. ") + kContactSentence);
    return std::nullopt;
  }
  return codes;
}

void WarnIfPrimaryChanged(RecordFileLayer& layer, const std::string& data_folder,
                          std::string_view client_code, std::string_view primary_code,
                          RecordFileService& record_files) {
  // An absent share file shows nothing, and a failed open shows only the open-failure message.
  if (!ShareFileExists(record_files, data_folder) || !OpenShareFile(layer, data_folder)) return;
  const auto of_client = OfClient(client_code);
  const std::string primary(TrimAscii(primary_code));
  bool changed = false;
  try {
    std::string record;
    changed = FindRecord(
        layer,
        [&](std::string_view candidate) {
          // A record matches only when it belongs to this client and names a different primary, so
          // a client without a list is never warned.
          return of_client(candidate) && StoredPrimary(candidate) != primary;
        },
        record);
  } catch (const SilentAbort&) {
    CloseShareFile(layer);
    ShowOpenFailure(data_folder);
    return;
  }
  // The file is closed before the message, so it is not held open while the box waits.
  CloseShareFile(layer);
  if (changed) {
    ShowInformation(
        "The coordinating attorney for this client has changed since the last time you accessed "
        "the additional coordinating attorneys feature. This may cause any VAVE for Cases report "
        "that also accesses this feature to produce inaccurate results.\r\r"
        "Your current changes will be saved, but it is recommended that you return to the "
        "additional coordinating attorneys screen (by clicking on the \"+\" button next to the "
        "coordinating attorney name) and resolve any discrepancies that you may find.\r\r" +
        std::string(kContactTrailer));
  }
}

void RemoveShareList(RecordFileLayer& layer, const std::string& data_folder,
                     std::string_view client_code, RecordFileService& record_files) {
  // Only the first record found for the client is deleted.
  if (!ShareFileExists(record_files, data_folder) || !OpenShareFile(layer, data_folder)) return;
  try {
    std::string record;
    if (FindRecord(layer, OfClient(client_code), record)) layer.DeleteRecord(kShareFileNumber);
  } catch (const SilentAbort&) {
    CloseShareFile(layer);
    ShowOpenFailure(data_folder);
    return;
  }
  CloseShareFile(layer);
}

}  // namespace cw
