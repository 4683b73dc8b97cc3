#pragma once

#include <cstdint>
#include <string_view>

namespace cw {

class RecordFileLayer;

// The files the receptor rate lookup reads, by file number of the record-file
// layer. The employee file is standard file 3 and the case file standard file 2
// (records/RecordFileLayer.h, OpenStandardFile); the two rate files have numbers
// of their own, apart from the rates viewer's employee rate file (18), which
// keeps another index.
struct ReceptorRateFiles {
  int employee_rates = 21;  // Yemrt.lf, index 1
  int group_rates = 22;     // ygrate.lf, index 1
};

// Which record gave a rate, in the order they are searched.
enum class RateSource {
  kNone,                   // no rate: none found, or a record could not be read
  kEmployeeForGroup,       // group rate "E" + employee + "G" + group code
  kDepartmentForGroup,     // group rate "D" + department + "G" + group code
  kClassForGroup,          // group rate "M" + class + "G" + group code
  kEmployeeForRateCode,    // employee rate for the receptor case's billing rate code
  kDepartmentForRateCode,  // group rate "D" + department + "R" + rate code
  kClassForRateCode,       // group rate "M" + class + "R" + rate code
};

// The rate of a receptor transaction: an hourly rate, or with `flat` an amount
// for the whole transaction.
struct ReceptorRate {
  std::int64_t cents = 0;
  bool flat = false;
  RateSource source = RateSource::kNone;

  double rate() const { return static_cast<double>(cents) / 100.0; }
};

// Finds the rate of a fee that reaches a receptor case without an amount, from
// the employee, employee rate and group rate files and the receptor case's
// billing rate code.
//
// Search order, the first record found deciding at each step:
//   1. the employee's department and class from the employee file (no employee:
//      no rate);
//   2. with a group code that is not blank, the group rates of the employee, of
//      the department and of the class for that group code; one whose rate can
//      be read ends the search, a damaged one passes it on to step 3;
//   3. the receptor case's billing rate code from the case file (no case: no
//      rate); the employee's rate for that code (never flat), else the group
//      rate of the department, else of the class for that code.
// No rate is 0, not flat. A record that cannot be read, or whose rate is
// damaged, also gives no rate; no message is shown for either.
//
// Files are opened when first needed and left open: the employee and case files
// as standard files (their failure is shown and ends the program, as
// OpenStandardFile does), the rate files by name in the layer's standard file
// folder on index 1. A failure to open is raised as SilentAbort: a missing rate
// file is an error of the run, not a rate of 0.
//
// Owns: nothing; it remembers which files it opened so that CloseFiles closes
// those and no others.
// Requires: `layer` outlives the lookup, its standard file folder is the data
// folder, and a caller that opened the employee or case file left it on index 1.
// Thread safety: user-interface thread only, as the layer.
class ReceptorRateLookup {
 public:
  explicit ReceptorRateLookup(RecordFileLayer& layer, ReceptorRateFiles files = {});
  ReceptorRateLookup(const ReceptorRateLookup&) = delete;
  ReceptorRateLookup& operator=(const ReceptorRateLookup&) = delete;

  // The rate of `employee` for a transaction of `group_code` on the receptor case
  // `client` + `case_suffix`. Moves the current record of the files it reads.
  // REQUIRES: employee and group code at most 4 characters, client code and case
  // suffix at most 7; std::invalid_argument otherwise.
  ReceptorRate Find(std::string_view employee, std::string_view group_code, std::string_view client,
                    std::string_view case_suffix);

  // Closes the files this lookup opened. Raises SilentAbort when a close fails.
  void CloseFiles();

 private:
  void OpenStandard(int number, bool& opened);
  void OpenRateFile(int number, const char* table_name, bool& opened);

  RecordFileLayer& layer_;
  ReceptorRateFiles files_;
  bool opened_employees_ = false;
  bool opened_cases_ = false;
  bool opened_employee_rates_ = false;
  bool opened_group_rates_ = false;
};

}  // namespace cw
