#pragma once

#include <array>
#include <string>

#include "platform/Env.h"

namespace cw {

// What becomes of a print file when the user confirms it, and of one that is
// already there. The dialog presents the choices; these functions do the file
// work, show the failures and say where the printout goes next.
//
// Thread safety: user-interface thread only (failures show message boxes).

enum class PrintFileOutcome {
  kUseFile,     // the file is ready for the report (for PDF: the name is free)
  kFileExists,  // the file is there: offer the existing-file choices
  kUsePrinter,  // print on the selected printer instead
  kCancel,      // exit without printing
  kStay,        // a problem was shown; the dialog stays open for correction
};

// The choices offered for a print file that already exists, in their order.
enum class ExistingFileChoice { kDelete, kAppend, kChangeName, kPrinter, kScreen, kExit };
inline constexpr std::array<const char*, 6> kExistingFileChoiceCaptions = {
    "Delete the existing file",  "Append to the existing file", "Change print file name",
    "Print report to a printer", "Display report on Screen",    "Exit without printing"};

// Shown when the screen is chosen as the destination: no report of this program
// can be shown there.
inline constexpr char kNoScreenOutputMessage[] = "Unable to print this report to the screen.";
inline constexpr char kNoPdfAppendMessage[] =
    "The 'Append' option is not available when creating a report in PDF format.";

// The file confirmed for a printout: an existing one is left alone (kFileExists);
// a new text file is created empty (kUseFile; failure reported, kStay); a PDF
// file is left to the PDF writer (kUseFile).
PrintFileOutcome PreparePrintFile(Env& env, const std::string& full_name, bool pdf_format);

// Carries out `choice` for the existing print file `name` in `folder` (for
// kChangeName, the name the user entered instead):
//   kDelete      the file is emptied (a PDF file removed);
//   kAppend      the file stays and the report goes to its end; refused for PDF;
//   kChangeName  the new name must pass the checks on confirmation, then is
//                prepared as PreparePrintFile does (it may exist too);
//   kPrinter     kUsePrinter;  kExit  kCancel;
//   kScreen      refused, as when it was chosen: the screen shows no report.
PrintFileOutcome ResolveExistingFile(Env& env, ExistingFileChoice choice, const std::string& folder,
                                     const std::string& name, bool pdf_format);

}  // namespace cw
