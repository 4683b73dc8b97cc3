#pragma once

#include <string>
#include <vector>

#include "platform/Env.h"
#include "printing/GeneratedFileName.h"
#include "printing/PrintSettings.h"
#include "records/RecordFileService.h"
#include "records/RecordManagerBinding.h"

namespace cw {

// Where a workstation's print defaults live.
struct PrintDefaultsPlace {
  std::string data_folder;
  std::string program_folder;
  std::string workstation_id;
};

// The report number of this program's text reports (the reallocation report and
// the client audit trail).
inline constexpr int kTextReportNumber = 63;

// The print defaults of one workstation: the table data folder + "/Print" +
// workstation ID + ".LC" (layout PRINT), one record per report number, keyed by
// the number as two left-aligned characters. Report N's printer is named in the
// record of N + 15. A missing table is created from the clone Print.clo of the
// program folder. Whether the table and the clone are there, and the copy, are
// asked of `record_files`.
//
// The store reads the table and never writes it: it offers no way to, and what
// the user changes for a printout stays in that printout's working settings.
// The table is open only inside Load.
//
// Every problem with the table is put to the user as a Yes/No question: No
// cancels the printout, Yes goes on with the default settings (printer output,
// the second orientation, the first printer of the list, no print file).
//
// Requires: `manager`, `env` and `record_files` outlive the store.
// Thread safety: user-interface thread only (questions are message boxes).
class PrintDefaultsStore {
 public:
  PrintDefaultsStore(RecordManagerBinding& manager, Env& env, RecordFileService& record_files,
                     PrintDefaultsPlace place);

  // data folder + "/Print" + workstation ID + ".LC".
  std::string TableFileName() const;

  // Fills `settings` (cleared first) with the defaults of `report_number`.
  // `printers` is the printer list of the run; `moment` stands in a generated
  // print file name (printing/GeneratedFileName.h). False when the user refused
  // the default settings: the printout is cancelled.
  // REQUIRES: a report with a print file prefix when its stored name is a pattern.
  bool Load(int report_number, const std::vector<std::string>& printers, const NameMoment& moment,
            WorkingPrintSettings* settings);

  // Copies the clone to the workstation's table, never over an existing file.
  // A missing clone or a failed copy is reported; false then.
  bool CreateWorkstationTable();

 private:
  // Applies the default settings when the user accepts `question`.
  bool OfferDefaults(const std::string& question, const std::vector<std::string>& printers,
                     WorkingPrintSettings* settings);

  RecordManagerBinding& manager_;
  Env& env_;
  RecordFileService& record_files_;
  PrintDefaultsPlace place_;
};

}  // namespace cw
