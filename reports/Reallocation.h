#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/ReceptorRates.h"

namespace cw {

class RecordFileLayer;

// The dummy-receptor reallocation of one client: for every dummy transaction of
// its cases that nobody has billed yet, in one record-manager transaction, puts
// the dummy into its proper form, deletes the receptors that share its sequence
// number and writes one new receptor per fee split of its case.
//
// A transaction is a dummy transaction to reallocate when it is unbilled, dated
// in the range, has a sequence number and is not itself a receptor; on a case
// that is not a dummy case only those marked "D" are, so that ordinary work keeps
// its billed values.
//
// Files are those of the layer's standard numbers (records/RecordFileLayer.h):
// client 1, case 2, fee transactions 10 and history 12 (index 5), fee split 4 and
// billing formats 8 (both index 1), plus the rate lookup's files.
//
// Owns: the rate lookup; the files it opened (CloseFiles closes those only).
// Requires: `layer` outlives the run, its standard file folder is `data_folder`.
// Thread safety: user-interface thread only, as the layer.
class Reallocation {
 public:
  Reallocation(RecordFileLayer& layer, std::string data_folder, std::string client_code,
               std::string working_date);
  Reallocation(const Reallocation&) = delete;
  Reallocation& operator=(const Reallocation&) = delete;

  // Opens the files that are not open yet. A failure is shown by the layer,
  // which asks the program to end, and raised as SilentAbort.
  void OpenFiles();
  // Closes the files OpenFiles and the rate lookup opened. Raises SilentAbort.
  void CloseFiles();

  // The 20-character entries (reallocation rules, CaseListEntry) of the client's
  // cases in case order, receptor cases left out. Raises SilentAbort.
  std::vector<std::string> BuildCaseList();

  struct Callbacks {
    std::function<void(const std::string&)> status;
    // Asked before the transactions of a case that is not a dummy case are
    // converted; false skips the case. Unset skips it.
    std::function<bool(const std::string& question)> confirm_non_dummy;
    std::function<void(const std::string&)> report_line;
  };

  // Reallocates the dummy transactions of `cases` dated from `start_file_date`
  // to `end_file_date` (both included) and returns how many. Status texts go to
  // `callbacks.status`, the completion text last; one report line per dummy
  // transaction. A failure rolls back the transaction of the dummy it met and is
  // raised again (SilentAbort for the record files); the dummies before it stay
  // reallocated.
  int Process(const std::vector<std::string>& cases, const std::string& start_file_date,
              const std::string& end_file_date, const Callbacks& callbacks);

  // "Processing complete. ..." for `count` reallocated dummy transactions.
  static std::string CompletionText(int count);
  // The question about the non-dummy case of `entry` at `index` in the case
  // list; from index 2 on it explains that the other cases go on regardless.
  static std::string NonDummyQuestion(const std::string& entry, int index,
                                      const std::string& start_text, const std::string& end_text);
  // The report line of one reallocated dummy transaction.
  static std::string ReportLine(const std::string& entry, const std::string& start_text,
                                const std::string& end_text);

 private:
  bool TenthHourBilling(const std::string& entry);
  // Whether the dummy transaction with `sequence` is billed: in the history file
  // or any transaction of the sequence invoiced. Leaves the fee file on index 1
  // at `fee`'s record, read again into `fee`.
  bool Billed(const std::string& sequence, std::string& fee);
  // Steps of one dummy transaction, `fee` holding it as last read; returns with
  // the fee file at the dummy again.
  void Reallocate(const std::string& entry, bool tenth_hours, std::string& fee);
  void DeleteOtherReceptors(const std::string& entry, const std::string& sequence);
  // The dummy's hours and amount as read before it was converted.
  void WriteReceptors(const std::string& entry, bool tenth_hours, const std::string& dummy_record,
                      std::int64_t hours, std::int64_t amount);

  RecordFileLayer& layer_;
  std::string data_folder_;
  std::string client_code_;
  std::string working_date_;
  ReceptorRateLookup rates_;
  std::vector<int> opened_;
};

}  // namespace cw
