/*
 * Loads the template list file into a TemplateList through the record-file layer. It checks that
 * the file exists, opens it under kTemplateListFileNumber, walks every record by index 1 and
 * converts each with TemplateEntryOfRecord, then closes the file. Each failure is shown to the
 * user.
 */
#include "templates/TemplateList.h"

#include "platform/MessageBox.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"
#include "templates/TemplateNumbers.h"

namespace cw {
namespace {

constexpr std::size_t kNameStart = 4;
constexpr std::size_t kNameLength = 30;
// These are zero-based offsets: name bytes 4-33 and number bytes 34-36 are stored bytes 5-34 and
// 35-37.
constexpr std::size_t kNumberStart = 34;
constexpr std::size_t kNumberLength = 3;

constexpr char kOpenLockQuestion[] =
    "Unable to open this file.\r\rIt is possible that another user is performing an operation "
    "that requires exclusive\raccess to this file.  You may retry this operation and this "
    "message will reappear if\rthe file remains inaccessible.  Otherwise, contact Norvane, Inc. "
    "for assistance.\r\rRetry opening the file?";
constexpr char kNoListEnding[] =
    "\r\rUnable to construct a list of templates until this situation is corrected.";

std::string_view Part(std::string_view record, std::size_t start, std::size_t length) {
  return start < record.size() ? record.substr(start, length) : std::string_view();
}

}  // namespace

TemplateEntry TemplateEntryOfRecord(std::string_view record) {
  return {std::string(Part(record, kNameStart, kNameLength)),
          TemplateNumberOf(Part(record, kNumberStart, kNumberLength))};
}

const TemplateEntry* TemplateList::Find(int number) const {
  for (const TemplateEntry& entry : entries)
    if (entry.number == number) return &entry;
  return nullptr;
}

bool LoadTemplateList(RecordFileLayer& layer, RecordFileService& record_files,
                      const std::string& path, TemplateList* list) {
  // Checked before opening, so a missing file gets its own message instead of the open failure.
  if (!record_files.Exists(path).ok()) {
    ShowError(
        "A required file MASTER.DSC could not be found.  One or more templates must be created "
        "in order to complete this function.");
    return false;
  }
  try {
    layer.OpenRecordFile(kTemplateListFileNumber, path, 0, kOpenLockQuestion);
  } catch (const SilentAbort& failure) {
    // The layer's failure text goes between the file name and the shared ending.
    ShowError("Unable to open the file MASTER.DSC.\r\r" + std::string(failure.what()) +
              kNoListEnding);
    return false;
  }
  list->entries.clear();
  bool read = true;
  try {
    layer.SetIndex(kTemplateListFileNumber, 1);
    // One buffer, sized to the record length, is refilled by each read.
    std::string record(static_cast<std::size_t>(layer.RecordLength(kTemplateListFileNumber)), ' ');
    bool end_of_file = false;
    for (layer.ReadFirst(kTemplateListFileNumber, record, &end_of_file); !end_of_file;
         layer.ReadNext(kTemplateListFileNumber, record, &end_of_file)) {
      list->entries.push_back(TemplateEntryOfRecord(record));
    }
  } catch (const SilentAbort& failure) {
    ShowError("Unable to access records in the file MASTER.DSC.\r\r" + std::string(failure.what()) +
              kNoListEnding);
    read = false;
  }
  // The close is tried after a read failure too, so the file number is not left open.
  try {
    layer.CloseRecordFile(kTemplateListFileNumber);
  } catch (const SilentAbort&) {
    // The list is read; a failed close changes nothing for the user.
  }
  return read;
}

}  // namespace cw
