/*
 * Lists the printers Qt reports, converted into Windows-1252 text, and keeps one list for the
 * whole run.
 */
#include "app/qt/Printers.h"

#include <QPrinterInfo>

#include "app/SuiteRules.h"
#include "platform/Cp1252.h"

namespace cw {

std::vector<std::string> InstalledPrinters() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    names.push_back(Utf8ToCp1252(name.toStdString()));
  }
  return names;
}

const std::vector<std::string>& PrinterListOfThisRun() {
  // Computed on the first call only, so the no-printer box shows at most once and printers added
  // later are not seen.
  static const std::vector<std::string> list = PrinterList(InstalledPrinters());
  return list;
}

}  // namespace cw
