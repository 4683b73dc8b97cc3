#include <gtest/gtest.h>

#include "app/qt/Printers.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

// The list is built once: what the print service offers then is what the run
// keeps, whatever is installed later.
TEST(PrintersTest, ListIsBuiltOnceFromWhatThePrintServiceOffers) {
  const std::vector<std::string> installed = InstalledPrinters();
  testing::ScriptedMessageBox boxes;
  if (installed.empty()) {
    boxes.Expect(MessageKind::kPlain,
                 "You have no windows printers!\r\rYou must have at least one windows printer in "
                 "order to print CASEWRIGHT reports.");
  }
  const std::vector<std::string>* first = &PrinterListOfThisRun();
  EXPECT_EQ(installed.size(), first->size());
  EXPECT_EQ(first, &PrinterListOfThisRun());  // no second message, no second query
}

}  // namespace
}  // namespace cw
