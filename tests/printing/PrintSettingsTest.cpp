/*
 * Checks the free functions that map orientation codes to radio-group items and back. Also checks
 * the helpers that switch a WorkingPrintSettings between print-file, printer and cancelled output.
 * Whole structs are compared, so any field a choice leaves behind fails the test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "printing/PrintSettings.h"

namespace cw {
namespace {

struct OrientationCase {
  char code;
  int item_count;
  int item;
};

TEST(PrintSettingsTest, OrientationCodesSelectGroupItems) {
  // Only upper-case codes are matched: 'c' and ' ' fall to item 0. 'D' reaches item 2 only in a
  // three-item group; in a two-item group it gives item 0.
  const OrientationCase cases[] = {
      {'R', 2, 0}, {'C', 2, 1}, {'D', 2, 0}, {' ', 2, 0}, {'c', 2, 0},
      {'R', 3, 0}, {'C', 3, 1}, {'D', 3, 2}, {'X', 3, 0},
  };
  for (const OrientationCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + " of " + std::to_string(c.item_count));
    EXPECT_EQ(OrientationItem(c.code, c.item_count), c.item);
  }
  EXPECT_EQ(OrientationCode(0), 'R');
  EXPECT_EQ(OrientationCode(1), 'C');
  EXPECT_EQ(OrientationCode(2), 'D');
  EXPECT_THROW(OrientationCode(3), std::invalid_argument);
}

TEST(PrintSettingsTest, ChoicesReplaceWhatTheyDoNotUse) {
  WorkingPrintSettings settings;
  settings.report_number = 63;
  settings.orientation_code = 'C';
  settings.output_code = 'Y';
  ChoosePrintFileOutput(&settings, "/srv/reports/", "AUDIT.TXT");
  EXPECT_EQ(settings.output_choice, OutputChoice::kPrintFile);
  EXPECT_EQ(settings.full_file_name, "/srv/reports/AUDIT.TXT");
  EXPECT_EQ(settings.output_code, 'Y');

  // Going from file to printer must clear output_code and the file names, so the struct equals a
  // fresh one carrying only the report number, orientation, choice and printer.
  ChoosePrinterOutput(&settings, "Laser One");
  WorkingPrintSettings to_printer;
  to_printer.report_number = 63;
  to_printer.orientation_code = 'C';
  to_printer.output_choice = OutputChoice::kPrinter;
  to_printer.printer_name = "Laser One";
  EXPECT_EQ(settings, to_printer);

  // Cancelling leaves a struct equal to a fresh one that holds only the report number.
  CancelPrintout(&settings);
  WorkingPrintSettings cancelled;
  cancelled.report_number = 63;
  EXPECT_EQ(settings, cancelled);
}

}  // namespace
}  // namespace cw
