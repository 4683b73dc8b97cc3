/*
 * Maps orientation codes to radio items and back, and applies the three end states of a printout's
 * working settings. ChoosePrintFileOutput sets only the file fields and the choice, and leaves the
 * printer name, output code and orientation as they were, so the caller sets those. Cancel and
 * printer output clear the file fields.
 */
#include "printing/PrintSettings.h"

#include <stdexcept>

#include "platform/FileNames.h"

namespace cw {

int OrientationItem(char code, int item_count) {
  if (code == kSecondOrientation) return 1;
  // 'D' selects the third item only in a three-item group. In a two-item group it falls through to
  // item 0, like any unknown code.
  if (code == kThirdOrientation && item_count == 3) return 2;
  return 0;
}

char OrientationCode(int item) {
  switch (item) {
    case 0:
      return kFirstOrientation;
    case 1:
      return kSecondOrientation;
    case 2:
      return kThirdOrientation;
  }
  // Outside 0..2 this throws std::invalid_argument instead of returning a code.
  throw std::invalid_argument("no orientation item " + std::to_string(item));
}

std::string FullPrintFileName(const std::string& folder, const std::string& name) {
  return JoinPath(folder, name);
}

void CancelPrintout(WorkingPrintSettings* settings) {
  settings->output_choice = OutputChoice::kCancelled;
  settings->printer_name.clear();
  settings->folder.clear();
  settings->file_name.clear();
  settings->full_file_name.clear();
  // A blank orientation code reads back through OrientationItem as item 0.
  settings->orientation_code = ' ';
  settings->output_code = kOutputToPrinter;
}

void ChoosePrinterOutput(WorkingPrintSettings* settings, const std::string& printer) {
  settings->output_choice = OutputChoice::kPrinter;
  settings->printer_name = printer;
  settings->folder.clear();
  settings->file_name.clear();
  settings->full_file_name.clear();
  settings->output_code = kOutputToPrinter;
}

void ChoosePrintFileOutput(WorkingPrintSettings* settings, const std::string& folder,
                           const std::string& name) {
  settings->output_choice = OutputChoice::kPrintFile;
  settings->folder = folder;
  settings->file_name = name;
  // The full name is rebuilt from folder and name here, so the three fields always agree after
  // this call.
  settings->full_file_name = FullPrintFileName(folder, name);
}

}  // namespace cw
