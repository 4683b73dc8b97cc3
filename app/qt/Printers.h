#pragma once

#include <string>
#include <vector>

namespace cw {

// The names of the printers the system print service offers, in its order.
std::vector<std::string> InstalledPrinters();

// The printer list the printing choices offer, built on first use and kept for
// the run (PrinterList in app/SuiteRules.h: host parts cut, the no-printer
// message when there is none).
// Thread safety: user-interface thread only.
const std::vector<std::string>& PrinterListOfThisRun();

}  // namespace cw
