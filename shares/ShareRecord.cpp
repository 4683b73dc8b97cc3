/*
 * Reads and builds the fixed-width records of the share file. Entries are found by index
 * arithmetic over the 90 entry bytes, and a record text is built from the padded client code plus
 * one nine-byte code-and-share entry per attorney.
 */
#include "shares/ShareRecord.h"

#include <stdexcept>

#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "shares/ShareText.h"

namespace cw {
namespace {

std::string EntryPart(std::string_view entries, std::size_t k, std::size_t offset,
                      std::size_t length) {
  if (k < 1 || k > kShareEntryCount) throw std::out_of_range("no share entry " + std::to_string(k));
  // Entry k starts at (k-1)*9. For k = 3 the code is bytes 18-21 and the share is bytes 22-26 of
  // the entries. A start beyond a short text yields blanks.
  const std::size_t start = (k - 1) * kShareEntryLength + offset;
  const std::string_view part = start < entries.size() ? entries.substr(start, length) : "";
  return PadText(part, length);
}

}  // namespace

std::vector<KeySegment> ShareFileKeys() {
  KeySegment number;
  number.key_number = 0;
  number.position = 1;
  number.length = 4;
  number.auto_increment = true;
  return {number};
}

std::string_view ShareRecordClient(std::string_view record) {
  if (record.size() <= kShareClientOffset) return {};
  return TrimTrailingSpaces(record.substr(kShareClientOffset, kShareClientLength));
}

std::string_view ShareRecordEntries(std::string_view record) {
  if (record.size() <= kShareEntriesOffset) return {};
  return record.substr(kShareEntriesOffset, kShareEntriesLength);
}

std::string EntryCode(std::string_view entries, std::size_t k) {
  return EntryPart(entries, k, 0, kShareCodeLength);
}

std::string EntryShare(std::string_view entries, std::size_t k) {
  return EntryPart(entries, k, kShareCodeLength, kShareTextLength);
}

std::string BuildShareRecordText(std::string_view client_code,
                                 const std::vector<ShareEntry>& entries) {
  // Two entries give 7 + 18 = 25 characters, padded with spaces to 97. StoredShareText throws for
  // a share above 100 per cent.
  if (entries.size() > kShareEntryCount) throw std::invalid_argument("more than ten share entries");
  std::string text = PadText(client_code, kShareClientLength);
  for (const ShareEntry& entry : entries) {
    text += PadText(TrimAscii(entry.code), kShareCodeLength);
    text += StoredShareText(entry.hundredths);
  }
  return PadText(text, kShareRecordTextLength);
}

}  // namespace cw
