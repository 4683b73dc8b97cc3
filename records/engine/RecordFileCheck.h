#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cw::recmgr {

// One problem a check found in a record file.
struct RecordFileFinding {
  int64_t position = 0;  // the record it concerns; 0 for the file as a whole
  std::string problem;   // one sentence, without the file's name
};

// Checks the record file at `path` through and through without changing it:
// its header, SQLite's own integrity check, that it is a record file of this
// library, its layout against `expectedCreateBuffer` (a Create buffer; only
// the record length and the keys are compared, and nothing when it is empty),
// the file's counters, and every record: its length, its checksum (files of
// format version 1 have none) and its stored keys against the keys of its data.
//
// Opens the file read-only and never plays back a journal: a file with a
// journal left by an interrupted write is reported as needing recovery by a
// program with write access, and not looked into further. A missing file is
// reported as missing.
//
// Answers the problems found, empty when the file is sound.
//
// Thread safety: any thread; it shares nothing with the engine.
std::vector<RecordFileFinding> CheckRecordFile(const std::string& path,
                                               const std::string& expectedCreateBuffer);

}  // namespace cw::recmgr
