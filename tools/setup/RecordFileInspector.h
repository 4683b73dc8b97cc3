#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "records/RecordManagerBinding.h"

namespace cw::setup {

// A look inside any record file, for people who need one: its layout as the
// record manager reports it, and its records in the order of a key.
//
// Thread safety: one thread at a time, as the binding.

struct SegmentInfo {
  int position = 0;  // from 1
  int length = 0;
  std::string type;  // "string", "integer", "unsigned", "autoincrement"
  bool case_insensitive = false;
};

struct KeyInfo {
  bool duplicates = false;
  bool modifiable = false;
  std::vector<SegmentInfo> segments;
};

struct RecordFileInfo {
  int record_length = 0;
  int page_size = 0;
  long records = 0;
  bool key_only = false;
  std::vector<KeyInfo> keys;  // key 0 first
};

// Opens `path` read-only, asks its layout and record count, and closes it.
// Throws SetupError with the record manager's description when it cannot.
RecordFileInfo InspectRecordFile(RecordManagerBinding& binding, const std::string& path);

// The layout as text, one key a line:
//   Record length: 393   Page size: 4096   Records: 250
//   Key 0: unique; 1-4 (4) autoincrement
//   Key 3: duplicates, modifiable; 48-87 (40) string, ignoring case + 18-47 (30) string, ...
void PrintRecordFileInfo(const RecordFileInfo& info, std::ostream& out);

// Writes every record of `path` in the order of key `key`, one a line: the
// number of its auto-increment bytes, "|", and the rest of the record as text
// (Windows-1252 shown as UTF-8, other bytes as \xNN); with `hex`, the record in
// rows of sixteen hexadecimal bytes instead. Throws SetupError.
void DumpRecordFile(RecordManagerBinding& binding, const std::string& path, int key, bool hex,
                    std::ostream& out);

}  // namespace cw::setup
