/*
 * Loads a report's print settings from the workstation's print table, a file named from the data
 * folder and the workstation id. Load resets the settings, checks that the file exists and opens
 * it. It then reads the report's own record, then a second record 15 numbers further on whose
 * DirPath field holds the printer name. When a step fails, a yes/no box asks whether to fall back
 * on defaults. A missing file is recreated from the Print.clo clone by CreateWorkstationTable.
 */
#include "printing/PrintDefaultsStore.h"

#include <cstdio>

#include "data/DataError.h"
#include "data/Table.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "records/FileDates.h"

namespace cw {
namespace {

// The key of a report number: its digits left-aligned in two characters.
std::string ReportKey(int report_number) {
  char key[16];
  // %-2d pads to two characters: 5 gives "5 " and 63 gives "63"; longer numbers keep all their
  // digits.
  std::snprintf(key, sizeof key, "%-2d", report_number);
  return key;
}

// Reports a printer is named in the record this many numbers further on.
constexpr int kPrinterRecordOffset = 15;

std::string FirstPrinter(const std::vector<std::string>& printers) {
  return printers.empty() ? std::string() : printers.front();
}

// Whether the open table has the record of `report_number`, made current. A
// failing read counts as a missing record: either way the table cannot serve it.
bool FindReport(Table& table, int report_number) {
  try {
    return table.FindKey({ReportKey(report_number)});
  } catch (const DataError&) {
    return false;
  }
}

std::string Field(const Table& table, const char* name) {
  return std::string(TrimAscii(table.StoredText(name)));
}

char CodeField(const Table& table, const char* name) {
  const std::string text = table.StoredText(name);
  // Only the first stored character counts; an empty field gives a blank.
  return text.empty() ? ' ' : text.front();
}

// Printer output in the second orientation on the first printer, no print file.
void ApplyDefaults(const std::vector<std::string>& printers, WorkingPrintSettings* settings) {
  settings->output_code = kOutputToPrinter;
  settings->orientation_code = kSecondOrientation;
  // With no printers, the printer name is left empty.
  settings->printer_name = FirstPrinter(printers);
  settings->folder.clear();
  settings->file_name.clear();
  settings->full_file_name.clear();
}

}  // namespace

PrintDefaultsStore::PrintDefaultsStore(RecordManagerBinding& manager, Env& env,
                                       RecordFileService& record_files, PrintDefaultsPlace place)
    : manager_(manager), env_(env), record_files_(record_files), place_(std::move(place)) {}

std::string PrintDefaultsStore::TableFileName() const {
  // The data folder joined with "Print", the workstation id and ".LC": id "07" gives "Print07.LC".
  return JoinPath(place_.data_folder, "Print" + place_.workstation_id + ".LC");
}

bool PrintDefaultsStore::OfferDefaults(const std::string& question,
                                       const std::vector<std::string>& printers,
                                       WorkingPrintSettings* settings) {
  if (!AskYesNo(question)) return false;
  ApplyDefaults(printers, settings);
  return true;
}

bool PrintDefaultsStore::Load(int report_number, const std::vector<std::string>& printers,
                              const NameMoment& moment, WorkingPrintSettings* settings) {
  *settings = WorkingPrintSettings{};
  settings->report_number = report_number;
  // This label is used only in messages; the file actually read is TableFileName().
  const std::string file_label = "PRINT" + place_.workstation_id + ".LC";

  // For a missing file the user is offered defaults. On yes the table is recreated and defaults
  // apply, whatever CreateWorkstationTable returns.
  if (!record_files_.Exists(TableFileName()).ok()) {
    if (!AskYesNo("The " + file_label + " file is missing." + "\r" +
                  "Do you want to use the default settings?")) {
      return false;
    }
    CreateWorkstationTable();
    ApplyDefaults(printers, settings);
    return true;
  }

  Table table(manager_, env_);
  table.SetTableName(TableFileName() + ";RES:Print");
  try {
    table.Open();
    // Records are then looked up by the key whose lead field is ReportNum.
    table.SetKeyNumber(table.KeyLeadBy("ReportNum"));
  } catch (const DataError&) {
    // Every exit after Open closes the table before Load returns or asks a question.
    table.Close();
    return OfferDefaults("The " + JoinPath(place_.data_folder, file_label) +
                             " file cannot be opened." + "\r" +
                             "Do you want to use the default settings?",
                         printers, settings);
  }

  if (!FindReport(table, report_number)) {
    table.Close();
    return OfferDefaults("The " + file_label +
                             "  file is damaged or incomplete - can't find report number " +
                             std::to_string(report_number) + "." + "\r" +
                             "Do you want to use the default settings for printing?",
                         printers, settings);
  }
  settings->orientation_code = CodeField(table, "PrintSize");
  settings->output_code = CodeField(table, "PrntToFile");
  settings->file_only = settings->output_code == kOutputToFileOnly;
  settings->folder = Field(table, "DirPath");
  settings->file_name = Field(table, "FileName");
  // A name beginning with "*" or "+" is replaced by a generated one; ReportFilePrefix throws for
  // any report other than 63.
  if (IsFileNamePattern(settings->file_name)) {
    settings->file_name =
        GeneratedFileName(settings->file_name, ReportFilePrefix(report_number), moment);
  }
  settings->full_file_name = FullPrintFileName(settings->folder, settings->file_name);

  // The printer comes from the DirPath field of the record 15 numbers on: report 63 looks up key
  // "78". This lookup moves the current record, so the report's own fields are read first.
  const bool has_printer = FindReport(table, report_number + kPrinterRecordOffset);
  const std::string printer = has_printer ? Field(table, "DirPath") : std::string();
  table.Close();
  if (has_printer) {
    settings->printer_name = printer;
    return true;
  }
  // Without that record the first printer, trimmed, is offered; with no printers the offered name
  // is empty.
  const std::string first_printer(TrimAscii(FirstPrinter(printers)));
  if (!AskYesNo("The " + file_label +
                "  file is damaged or incomplete - can't find default printer name." + "\r" +
                "Do you want to use the " + first_printer + " printer?")) {
    return false;
  }
  settings->printer_name = first_printer;
  return true;
}

bool PrintDefaultsStore::CreateWorkstationTable() {
  const std::string clone = JoinPath(place_.program_folder, "Print.clo");
  const std::string table_file =
      JoinPath(place_.data_folder, "Print" + place_.workstation_id + ".lc");
  const std::string cannot_create = "The " + table_file + " file cannot be created at this time.";
  // Without the clone nothing is created, and the user is told which file is missing.
  if (!record_files_.Exists(clone).ok()) {
    ShowMessage(MessageKind::kPlain, "The file " + JoinPath(place_.program_folder, "Print.clo") +
                                         " is missing!" + cannot_create + AssistanceTrailer);
    return false;
  }
  // The clone's empty table is copied to TableFileName(); success is whatever CloneInPlace reports
  // for that copy.
  if (CloneInPlace(record_files_.CopyEmptyClone(clone, TableFileName()))) return true;
  ShowMessage(MessageKind::kPlain, cannot_create + AssistanceTrailer);
  return false;
}

}  // namespace cw
