/*
 * Builds the fixed record images that a new office starts with, from three constant tables. System
 * options and print defaults go through LayoutRecord, which sets fields by name within a layout
 * (kSysop1Layout, kPrintLayout), while workstation names are placed by position and length into a
 * RecordImage sized to the workstation_name layout. Each call builds fresh records and returns
 * their bytes, and no state is kept between calls.
 */
#include "tools/setup/StandardRecords.h"

#include "records/TableLayouts.h"
#include "tools/setup/RawLayouts.h"
#include "tools/setup/RecordImage.h"

namespace cw::setup {
namespace {

// Written into SYSOP1 by field name before any override, so an override of one of these fields
// replaces its value here.
const OptionValue kSystemOptions[] = {
    // Payment order of fees, direct and indirect costs, finance charges, sales tax, retainers.
    {"Payordfee", "1"},        {"PayordDC", "2"},        {"PayordIC", "3"},    {"PayordFC", "4"},
    {"PayordST", "5"},         {"PayordRET", "6"},       {"PayOld", "Y"},      {"MatchAmt", "N"},
    {"CatXInv", "N"},          {"DispOpen", "Y"},        {"DateFmt", "M"},     {"FlagFut", "030"},
    {"FlagPast", "090"},       {"WarnDaysMSS", "030"},   {"ClCaAdd", "Y"},     {"CaseID", "C"},
    {"HrsRnd", "2"},           {"WarnDaysTWTF", "0014"}, {"ClSalesTax", "0"},  {"ClFinChg", "Y"},
    {"UniqueCaseSuffix", "N"}, {"AltIDCap", "N"},        {"ValStmt", "Y"},     {"ValEcls", "Y"},
    {"ValEdpt", "Y"},          {"ValCl1", "Y"},          {"ValCa1", "Y"},      {"ValCaDpt", "Y"},
    {"ValOff", "R"},           {"ValFGrp", "Y"},         {"ValCGrp", "Y"},     {"ValTrGrp", "Y"},
    {"ValPGrp", "Y"},          {"ValAGrp", "Y"},         {"ValRtGrp", "Y"},    {"ValCal1", "N"},
    {"ValCalp", "N"},          {"ValCl2", "N"},          {"ValCa2", "N"},      {"ValCa3", "N"},
    {"ExitRemind", "N"},       {"MaxChar", "060"},       {"ExcludeZero", "N"},
};

// One PRINT record; the values every record shares (DefPrntNum "01", PageLen "066") are set in
// PrintDefaultRecords instead.
struct PrintDefault {
  const char* report;
  std::int16_t display;
  const char* name;
  const char* orientation;  // "R" portrait, "C" landscape
  const char* output;       // "N": to the printer
  const char* printer;      // printer records only
};

// Records are returned in this order; entries that are not printer records give DirPath an empty
// value.
const PrintDefault kPrintDefaults[] = {
    {"10", 10, "Client List", "C", "N", ""},
    {"25", 25, "Client List Printer", "R", "N", kStandardPrinter},
    {"63", 63, "Client Reports", "R", "N", ""},
    {"78", 78, "Client Reports Prntr", "R", "N", kStandardPrinter},
};

struct WorkstationName {
  const char* id;
  const char* name;
};

// Returned in this order; "05" gets an empty name.
const WorkstationName kWorkstations[] = {
    {"01", "Front Desk"},      {"02", "Accounting"}, {"03", "Records Room"},
    {"04", "Conference Room"}, {"05", ""},
};

}  // namespace

// Defaults first, then overrides, so the last write to a field wins: with overrides {{"ValOff",
// "N"}} the record holds ValOff "N" instead of "R". An exception from Text for an unknown field or
// an overlong value leaves this function without returning a record.
std::string SystemOptionsRecord(const std::vector<OptionValue>& overrides) {
  LayoutRecord record(kSysop1Layout);
  for (const auto& [field, value] : kSystemOptions)
    record.Text(field, value);
  for (const auto& [field, value] : overrides)
    record.Text(field, value);
  return record.bytes();
}

std::vector<std::string> PrintDefaultRecords() {
  std::vector<std::string> records;
  for (const PrintDefault& entry : kPrintDefaults) {
    // A new record per entry, so no field value carries over from the previous report.
    LayoutRecord record(kPrintLayout);
    record.Text("ReportNum", entry.report)
        .Integer("DisplayNum", entry.display)
        .Text("RptName", entry.name)
        .Text("PrintSize", entry.orientation)
        .Text("DefPrntNum", "01")
        .Text("PageLen", "066")
        .Text("PrntToFile", entry.output)
        .Text("DirPath", entry.printer);
    records.push_back(record.bytes());
  }
  return records;
}

std::vector<std::string> WorkstationNameRecords() {
  std::vector<std::string> records;
  for (const WorkstationName& entry : kWorkstations) {
    // Unlike the other tables, this one is written by position and length rather than by field
    // name.
    RecordImage record(workstation_name::kLength);
    record.PutText(workstation_name::kId.position, workstation_name::kId.length, entry.id);
    record.PutText(workstation_name::kName.position, workstation_name::kName.length, entry.name);
    records.push_back(record.bytes());
  }
  return records;
}

}  // namespace cw::setup
