#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cw::setup {

// The records every new office starts with, whether or not it gets demo data.
//
// Thread safety: plain functions without state.

// Field name and value of the system options record (layout SYSOP1).
using OptionValue = std::pair<std::string, std::string>;

// The one record of Sysop.lc: the office's options, with `overrides` (field
// names of SYSOP1) applied last. The ones the program uses: ValOff "R" (office
// code required), ValCl1 "Y" (client type 1 checked when given), ValCl2 "N"
// (not checked), ClSalesTax "0", ClFinChg "Y", CaseID "C" (clients by code).
// Throws std::invalid_argument for a field SYSOP1 does not have, and
// std::out_of_range for a value longer than its field.
std::string SystemOptionsRecord(const std::vector<OptionValue>& overrides = {});

// The standard print defaults (layout PRINT), for Print.clo and every
// workstation's table: report 63 (the client audit trail and the reallocation
// report: to the printer, portrait, no print-to-file folder of its own) with its
// printer record 78, and report 10 (client list, landscape) with its printer
// record 25. Both printer records name kStandardPrinter.
std::vector<std::string> PrintDefaultRecords();
inline constexpr char kStandardPrinter[] = "Office Printer";

// The records of WSName.LC: workstations "01" to "04" with names and "05" with a
// blank name.
std::vector<std::string> WorkstationNameRecords();

}  // namespace cw::setup
