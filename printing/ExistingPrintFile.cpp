/*
 * Carries out the file side of a print-file choice and returns the PrintFileOutcome that tells the
 * dialog where to go next. Failures are shown here as message boxes.
 */
#include "printing/ExistingPrintFile.h"

#include <stdexcept>

#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "printing/PrintFileNameRules.h"
#include "printing/PrintSettings.h"

namespace cw {

PrintFileOutcome PreparePrintFile(Env& env, const std::string& full_name, bool pdf_format) {
  // Checked first, so an existing file, text or PDF, is never truncated here.
  if (env.FileExists(full_name)) return PrintFileOutcome::kFileExists;
  if (pdf_format) return PrintFileOutcome::kUseFile;
  if (!env.WriteFile(full_name, "").ok()) {
    ShowError("Unable to create the file " + full_name + ".");
    return PrintFileOutcome::kStay;
  }
  return PrintFileOutcome::kUseFile;
}

PrintFileOutcome ResolveExistingFile(Env& env, ExistingFileChoice choice, const std::string& folder,
                                     const std::string& name, bool pdf_format) {
  // The path uses the trimmed name, while the kChangeName checks get the name as entered.
  const std::string full_name = FullPrintFileName(folder, std::string(TrimAscii(name)));
  switch (choice) {
    case ExistingFileChoice::kDelete: {
      // A text file is truncated by writing it empty; a PDF file is removed so the PDF writer
      // finds the name free.
      const Status status = pdf_format ? env.RemoveFile(full_name) : env.WriteFile(full_name, "");
      if (status.ok()) return PrintFileOutcome::kUseFile;
      ShowError("Unable to delete and re-create the file " + full_name);
      return PrintFileOutcome::kStay;
    }
    case ExistingFileChoice::kAppend:
      if (!pdf_format) return PrintFileOutcome::kUseFile;
      ShowInformation(kNoPdfAppendMessage);
      return PrintFileOutcome::kStay;
    case ExistingFileChoice::kChangeName:
      if (auto problem = CheckConfirmedFileName(name, pdf_format)) {
        ShowMessage(problem->kind, problem->text);
        return PrintFileOutcome::kStay;
      }
      // The new name may also exist, which gives kFileExists and the choices again.
      return PreparePrintFile(env, full_name, pdf_format);
    case ExistingFileChoice::kPrinter:
      return PrintFileOutcome::kUsePrinter;
    case ExistingFileChoice::kScreen:
      ShowInformation(kNoScreenOutputMessage);
      return PrintFileOutcome::kStay;
    case ExistingFileChoice::kExit:
      return PrintFileOutcome::kCancel;
  }
  // Reached only for a value outside the enum.
  throw std::invalid_argument("unknown existing-file choice");
}

}  // namespace cw
