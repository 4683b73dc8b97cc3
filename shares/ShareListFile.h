#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/RecordFileLayer.h"
#include "records/RecordFileService.h"
#include "shares/AttorneyShareGrid.h"

namespace cw {

// The file work of a client's additional coordinating attorneys in "MultCCA.LF"
// of the data folder (layout in shares/ShareRecord.h), opened through the
// record-file layer as kShareFileNumber for the length of one operation. Every
// failure is shown to the user here; the client record is never touched.
//
// Client and employee codes are compared with their blanks trimmed. The file
// file is looked for, whatever the case of its letters, through `record_files`.
//
// Thread safety: user-interface thread only, as the layer and the message boxes.

// One press of the "+" button of the coordinating-attorney panel: finds the
// client's stored list before the share form opens and writes what the form
// saved. The file stays open, on the client's record, from Open to the end of
// the session.
//
// Owns: file kShareFileNumber of `layer` while it is open (closed when the
// session goes, also after any failure).
// Requires: `layer` and `record_files` outlive the session; no one else uses the file number.
class ShareListSession {
 public:
  ShareListSession(RecordFileLayer& layer, std::string data_folder,
                   RecordFileService& record_files);
  ~ShareListSession();
  ShareListSession(const ShareListSession&) = delete;
  ShareListSession& operator=(const ShareListSession&) = delete;

  // Whether the form may open for `client_code`, whose coordinating-attorney
  // code box shows `primary_code`. Refused, after its message, when the code box
  // is blank, when the file could not be opened, and when the file did not exist:
  // it is created empty then (the form opens on the next press). Also points the
  // layer's standard files at the data folder, for the employee list.
  // REQUIRES: called once.
  bool Open(std::string_view primary_code, std::string_view client_code);

  // The 90 entry bytes of the client's record; empty when it has none.
  const std::string& stored_entries() const { return stored_entries_; }
  // The stored entry 1 names another attorney than the code box.
  bool primary_changed() const { return primary_changed_; }

  // Writes what the form saved: nothing for a list of only the primary without
  // a record, the record deleted for one with a record, else the record inserted
  // or rewritten. A failure shows the record-file layer's message. The file is
  // closed afterwards.
  // REQUIRES: Open answered true.
  void Store(const SavedShareList& saved);

 private:
  void Close();

  RecordFileLayer& layer_;
  std::string data_folder_;
  RecordFileService& record_files_;
  bool open_ = false;
  std::string record_;  // the client's record as read, empty when none
  std::string stored_entries_;
  bool primary_changed_ = false;
};

// The employee codes the share form's picker offers (after its blank entry), in
// the order of the employee file's current key, inactive employees included.
// Reads the employee file (standard file 3 of the layer's standard-file folder)
// and closes it again unless it was open before. On failure shows "Unable to
// open the Employee file. ..." and answers absent.
std::optional<std::vector<std::string>> ReadEmployeeCodes(RecordFileLayer& layer);

// After the client's coordinating attorney was changed and the client saved:
// when the client's stored list names another primary than `primary_code`, tells
// the user to review the list. Nothing when the file does not exist.
void WarnIfPrimaryChanged(RecordFileLayer& layer, const std::string& data_folder,
                          std::string_view client_code, std::string_view primary_code,
                          RecordFileService& record_files);

// When a client is deleted: deletes the client's list, if any. Nothing when the
// file does not exist.
void RemoveShareList(RecordFileLayer& layer, const std::string& data_folder,
                     std::string_view client_code, RecordFileService& record_files);

}  // namespace cw
