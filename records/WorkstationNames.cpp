/*
 * Looks up a workstation's display name in WSName.LC in the program folder. It scans every record
 * for the two-character ID at characters 5-6 and returns characters 7-56 with trailing spaces
 * trimmed. The lookup's outcome tells the two formatters below apart: listed, not listed, or left
 * at its default when the file cannot be opened or a SilentAbort is caught.
 */
#include "records/WorkstationNames.h"

#include <algorithm>

#include "platform/FileNames.h"
#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

constexpr char kFileName[] = "WSName.LC";
constexpr std::size_t kIdStart = 4;  // characters 5-6
constexpr std::size_t kIdLength = 2;
constexpr std::size_t kNameStart = 6;  // characters 7-56
constexpr std::size_t kNameLength = 50;

}  // namespace

WorkstationNameLookup LookUpWorkstationName(RecordFileLayer& layer,
                                            const std::string& program_folder,
                                            std::string_view workstation_id) {
  using Outcome = WorkstationNameLookup::Outcome;
  // Compared against exactly kIdLength characters of each record.
  const std::string wanted = PadText(workstation_id, kIdLength);
  const int file = kWorkstationNameFileNumber;
  WorkstationNameLookup lookup;
  bool opened_here = false;
  try {
    layer.OpenRecordFile(file, JoinPath(program_folder, kFileName));
    // Remembered so the catch closes the file only if this call opened it.
    opened_here = layer.IsFileOpen(file);
    if (!opened_here) return lookup;
    // At least one byte, even when RecordLength reports 0 or less.
    std::string record(static_cast<std::size_t>(std::max(layer.RecordLength(file), 1)), ' ');
    bool end_of_file = false;
    // Set before the scan so an opened file without a matching record reports not listed.
    lookup.outcome = Outcome::kNotListed;
    for (layer.ReadFirst(file, record, &end_of_file); !end_of_file;
         layer.ReadNext(file, record, &end_of_file)) {
      if (record.size() > kIdStart && record.compare(kIdStart, kIdLength, wanted) == 0) {
        lookup.outcome = Outcome::kFound;
        // std::min stops substr from throwing when a record is shorter than 6 bytes. The count of
        // 50 is clamped to what remains.
        lookup.name = TrimTrailingSpaces(
            std::string_view(record).substr(std::min(kNameStart, record.size()), kNameLength));
        break;
      }
    }
    layer.CloseRecordFile(file);
  } catch (const SilentAbort&) {
    // Drops any partial result, returning the lookup to its default.
    lookup = WorkstationNameLookup();
    try {
      if (opened_here) layer.CloseRecordFile(file);
    } catch (const SilentAbort&) {
      // Nothing more can be done for a name that is only shown.
    }
  }
  return lookup;
}

std::string WorkstationNameHint(const WorkstationNameLookup& lookup) {
  if (lookup.outcome != WorkstationNameLookup::Outcome::kFound) return {};
  // A listed ID with a blank name still shows text rather than nothing.
  return lookup.name.empty() ? "No name in file." : lookup.name;
}

// kUnreadable gives an empty string, the same as the default return.
std::string WorkstationNameForAudit(const WorkstationNameLookup& lookup) {
  switch (lookup.outcome) {
    case WorkstationNameLookup::Outcome::kFound:
      return lookup.name;
    case WorkstationNameLookup::Outcome::kNotListed:
      return "No name associated with this workstation ID";
    case WorkstationNameLookup::Outcome::kUnreadable:
      break;
  }
  return {};
}

}  // namespace cw
