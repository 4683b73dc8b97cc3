#pragma once

#include <string>
#include <string_view>

#include "records/RecordFileLayer.h"

namespace cw {

// The names of the workstations, kept in the record file "WSName.LC" in the
// program folder: characters 5-6 of each record are a workstation ID, characters
// 7-56 that workstation's name.

// The file number the lookup opens the file as, for the length of one lookup.
inline constexpr int kWorkstationNameFileNumber = 247;

struct WorkstationNameLookup {
  enum class Outcome {
    kFound,       // a record has the ID; `name` is its name, trailing blanks trimmed
    kNotListed,   // the file has no record for the ID
    kUnreadable,  // the file could not be opened or read
  };
  Outcome outcome = Outcome::kUnreadable;
  std::string name;
};

// Reads "WSName.LC" in `program_folder` from the first record to the first one
// whose ID equals `workstation_id` (space-padded to two characters). Every
// failure is swallowed into kUnreadable; the file is closed again in any case.
//
// Thread safety: user-interface thread only, as the layer.
WorkstationNameLookup LookUpWorkstationName(RecordFileLayer& layer,
                                            const std::string& program_folder,
                                            std::string_view workstation_id);

// What the status bar shows when pointed at: the name, "No name in file." for a
// blank name, and nothing (empty) when the workstation is not listed or the file
// cannot be read.
std::string WorkstationNameHint(const WorkstationNameLookup& lookup);

// What an audit line shows: the name, "No name associated with this workstation
// ID" when the workstation is not listed, and an empty name when the file cannot
// be read.
std::string WorkstationNameForAudit(const WorkstationNameLookup& lookup);

}  // namespace cw
