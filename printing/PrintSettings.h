#pragma once

#include <string>

namespace cw {

// Where one printout goes, as the printing choices hand it to a report.
enum class OutputChoice { kCancelled = 0, kPrintFile = 100, kPrinter = 255 };

// Output codes of a print defaults record (PrntToFile) and of the working settings.
inline constexpr char kOutputToPrinter = 'N';
inline constexpr char kOutputToTextFile = 'Y';
inline constexpr char kOutputToDataFile = 'D';
inline constexpr char kOutputToPdfFile = 'P';
// A file, and nothing else: the printer and screen choices are not offered.
inline constexpr char kOutputToFileOnly = 'R';

// Orientation codes (PrintSize), one per item of an orientation group.
inline constexpr char kFirstOrientation = 'R';
inline constexpr char kSecondOrientation = 'C';
inline constexpr char kThirdOrientation = 'D';

// The item (from 0) of an orientation group of `item_count` items that `code`
// selects: "C" the second, "D" the third when there are three, anything else the
// first. For report 63 the items are portrait and landscape.
int OrientationItem(char code, int item_count);
// The code stored when the user picks `item` (from 0). REQUIRES: 0 <= item <= 2.
char OrientationCode(int item);

// The values one printout works with, from the print defaults through the
// printing choices to the report writer. Cleared at the start of every printout.
//
// Thread safety: a plain value.
struct WorkingPrintSettings {
  int report_number = 0;
  OutputChoice output_choice = OutputChoice::kCancelled;
  std::string printer_name;
  std::string folder;     // print-to-file folder
  std::string file_name;  // print-to-file name
  std::string full_file_name;
  char output_code = kOutputToPrinter;
  char orientation_code = ' ';
  // The loaded output code was "R": only a file may be chosen.
  bool file_only = false;

  bool operator==(const WorkingPrintSettings&) const = default;
};

// The print file `name` in `folder`, with one separator between them; empty
// when both are empty.
std::string FullPrintFileName(const std::string& folder, const std::string& name);

// The settings of a printout the user cancelled: nothing chosen, output to the
// printer, no orientation.
void CancelPrintout(WorkingPrintSettings* settings);
// The settings of a printout to `printer`: no print file.
void ChoosePrinterOutput(WorkingPrintSettings* settings, const std::string& printer);
// The settings of a printout into the file `name` of `folder`.
void ChoosePrintFileOutput(WorkingPrintSettings* settings, const std::string& folder,
                           const std::string& name);

}  // namespace cw
