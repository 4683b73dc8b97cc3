#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "records/FileSpecification.h"

namespace cw {

// The record of a client's additional coordinating attorneys in "MultCCA.LF":
//
//   bytes 0-3    auto-increment number (key 0, assigned on insert)
//   bytes 4-10   client code
//   bytes 11-100 ten entries of 9 bytes: employee code (4), share as text (5,
//                StoredShareText in shares/ShareText.h)
//
// Entry 1 is the primary coordinating attorney as it was when the list was
// saved; filled entries come first, the rest are spaces. A client with only the
// primary has no record. The suite's reports read the same file, so the layout is
// fixed byte for byte.
//
// Thread safety: plain constants and functions without state.

inline constexpr char kShareFileName[] = "MultCCA.LF";
// The record-file layer's file number for the file, open only during one operation.
inline constexpr int kShareFileNumber = 189;
inline constexpr std::size_t kShareRecordLength = 101;
inline constexpr std::size_t kShareClientOffset = 4;
inline constexpr std::size_t kShareClientLength = 7;
inline constexpr std::size_t kShareEntriesOffset = 11;
inline constexpr std::size_t kShareEntryCount = 10;
inline constexpr std::size_t kShareEntryLength = 9;
inline constexpr std::size_t kShareCodeLength = 4;
inline constexpr std::size_t kShareTextLength = 5;
inline constexpr std::size_t kShareEntriesLength = kShareEntryCount * kShareEntryLength;
// What the program writes: the record without its auto-increment number.
inline constexpr std::size_t kShareRecordTextLength = kShareClientLength + kShareEntriesLength;

// One key: the auto-increment number, unique and not modifiable.
std::vector<KeySegment> ShareFileKeys();

// The client code of a record read from the file, trailing blanks trimmed.
std::string_view ShareRecordClient(std::string_view record);
// The 90 entry bytes of a record read from the file (fewer when it is short).
std::string_view ShareRecordEntries(std::string_view record);

// Entry `k` (1 to 10) of the 90 entry bytes, as stored (untrimmed). A short or
// empty text reads as blanks.
std::string EntryCode(std::string_view entries, std::size_t k);
std::string EntryShare(std::string_view entries, std::size_t k);

// One filled entry to be written.
struct ShareEntry {
  std::string code;  // employee code, blanks around it ignored
  int hundredths = 0;
};

// The record text written for `client_code` with `entries` packed in order,
// padded with spaces to kShareRecordTextLength.
// REQUIRES: entries.size() <= 10, each share from 0 to 100 per cent.
std::string BuildShareRecordText(std::string_view client_code,
                                 const std::vector<ShareEntry>& entries);

}  // namespace cw
