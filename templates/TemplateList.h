#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/RecordFileService.h"

namespace cw {

class RecordFileLayer;

// The file number the template list is read under.
inline constexpr int kTemplateListFileNumber = 246;
inline constexpr char kTemplateListFileName[] = "MASTER.DSC";
inline constexpr char kTemplateLinksFileName[] = "CLCA.IDX";

// One template of the list file: bytes 5-34 its name, 35-37 its number.
struct TemplateEntry {
  std::string name;  // the 30 characters as stored
  int number = -1;
};
TemplateEntry TemplateEntryOfRecord(std::string_view record);

// The case manager's templates in file order.
struct TemplateList {
  std::vector<TemplateEntry> entries;

  // The entry numbered `number`, null when none is.
  const TemplateEntry* Find(int number) const;
};

// Reads the list file `path` through `layer` into `*list`, which is emptied
// first; whether it exists, `record_files` tells. Missing, unopenable and
// unreadable files are shown to the user and leave the list empty or partial;
// false then.
// Requires: user-interface thread (it shows message boxes).
bool LoadTemplateList(RecordFileLayer& layer, RecordFileService& record_files,
                      const std::string& path, TemplateList* list);

}  // namespace cw
