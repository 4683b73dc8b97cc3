/*
 * Builds the fixed demo law office from constant tables and writes it as fixed-layout records into
 * a RecordSink. WriteDemoOffice runs five writers, each appending to its own files: employees, the
 * shared code table, billing formats, employee and group rates, and templates. ForEachRate alone
 * decides which rate codes an employee carries, so the rates written to the employee rate file and
 * the values DemoHourlyRate reports come from the same walk. The exported span accessors hand out
 * the same constant arrays, so other generators only draw codes these tables define.
 */
#include "tools/setup/DemoOffice.h"

#include <stdexcept>
#include <string>

#include "platform/TextUtil.h"
#include "records/FileDates.h"
#include "records/TableLayouts.h"
#include "tools/setup/DataFileSet.h"
#include "tools/setup/RawLayouts.h"
#include "tools/setup/RecordImage.h"

namespace cw::setup {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Builds a date in a constant expression so the employee table can stay constexpr.
constexpr year_month_day Date(int y, unsigned m, unsigned d) {
  return year_month_day{year{y}, month{m}, day{d}};
}

// One employee as written to the employee file; code is the key FindDemoEmployee matches and the
// value stored on each of its rate records.
struct DemoEmployee {
  std::string_view code;
  std::string_view first_name;
  std::string_view last_name;
  std::string_view department;
  std::string_view employee_class;  // PT partner, AS associate, PL paralegal, CL clerk
  std::chrono::year_month_day hired;
  bool active;  // those who left have "N" in their Unassigned field
};

// Records are written in this order. Every class used here has rows in kClassRates. The last two
// rows are the ones with active false, so ForEachRate gives them only A1 and the Z9 rate. "TEMP"
// is the only four-letter code and the only row with an empty first name.
constexpr DemoEmployee kEmployees[] = {
    {"AKB", "Anna", "Berg", "LT", "PT", Date(1998, 9, 1), true},
    {"DMW", "David", "Whitfield", "CO", "PT", Date(2001, 3, 15), true},
    {"PQN", "Priya", "Nair", "ES", "PT", Date(2005, 6, 1), true},
    {"SLR", "Sofia", "Ramirez", "LT", "AS", Date(2014, 9, 2), true},
    {"TJO", "Thomas", "O'Neill", "RE", "AS", Date(2016, 1, 11), true},
    {"MEH", "Maria", "Hoffmann", "ES", "AS", Date(2018, 8, 20), true},
    {"OWH", "Oliver", "Hughes", "CO", "AS", Date(2020, 10, 5), true},
    {"JRC", "James", "Carter", "LT", "PL", Date(2012, 4, 16), true},
    {"LFK", "Laura", "Kim", "CO", "PL", Date(2019, 2, 25), true},
    {"TEMP", "", "Temporary Staff", "LT", "CL", Date(2023, 1, 9), true},
    {"RBX", "Robert", "Baxter", "RE", "AS", Date(2009, 5, 4), false},
    {"EVS", "Evelyn", "Stone", "ES", "PL", Date(2007, 11, 12), false},
};

// The active PT and AS rows of kEmployees, in table order; RBX, an associate who has left, is not
// included.
constexpr std::string_view kAttorneys[] = {"AKB", "DMW", "PQN", "SLR", "TJO", "MEH", "OWH"};
// The active PL and CL rows; EVS, a paralegal who has left, is not included.
constexpr std::string_view kParalegals[] = {"JRC", "LFK", "TEMP"};

struct DemoCode {
  const char* type;
  const char* code;
  const char* description;
};

// Every row goes to one file, told apart by its type letter: O offices, L client types, A case
// types, D departments, S statement texts and C billing formats. The lists below repeat the codes
// of each type, so a code drawn from them always has a description here; the "o"/"99" row belongs
// to none of them.
constexpr DemoCode kCodes[] = {
    {"O", "01", "Main Office - Chicago"},
    {"O", "02", "North Shore Office"},
    {"O", "NW", "Northwest Branch"},
    {"O", "nw", "Northwest Annex"},
    {"o", "99", "Closed office (type code in lower case)"},
    {"L", "IN", "Individual"},
    {"L", "CO", "Corporation"},
    {"L", "ES", "Estate"},
    {"L", "GV", "Government"},
    {"L", "NP", "Non-profit organization"},
    {"L", "PA", "Partnership"},
    {"A", "LT", "Litigation"},
    {"A", "RE", "Real estate"},
    {"A", "EP", "Estate planning"},
    {"A", "CO", "Corporate"},
    {"A", "FA", "Family law"},
    {"A", "IP", "Intellectual property"},
    {"D", "LT", "Litigation"},
    {"D", "CO", "Corporate"},
    {"D", "RE", "Real estate"},
    {"D", "ES", "Estates and trusts"},
    {"S", "01", "Thank you for your business."},
    {"S", "02", "Payment is due within 30 days."},
    {"S", "03", "Please note our new address."},
    {"C", "STD", "Standard statement"},
    {"C", "DET", "Detailed statement"},
    {"C", "TEN", "Detailed statement in tenths of an hour"},
};

// Taken from the "O" rows; the "99" code of the lower-case "o" row is never offered to clients.
constexpr std::string_view kOfficeCodes[] = {"01", "02", "NW", "nw"};
constexpr std::string_view kClientTypes[] = {"IN", "CO", "ES", "GV", "NP", "PA"};
constexpr std::string_view kDepartments[] = {"LT", "CO", "RE", "ES"};
constexpr std::string_view kCaseTypes[] = {"LT", "RE", "EP", "CO", "FA", "IP"};
constexpr std::string_view kStatementCodes[] = {"01", "02", "03"};
constexpr std::string_view kBillingFormats[] = {"STD", "DET", "TEN"};
// PT, AS and PL each have a rate on all three codes in kClassRates, but CL has only A1, so
// DemoHourlyRate("TEMP", "B1") returns 0.
constexpr std::string_view kRateCodes[] = {"A1", "B1", "C1"};
constexpr std::string_view kGroupCodes[] = {"01", "02", "03"};
// Kept out of kRateCodes, so anything drawing from DemoRateCodes never picks it; only ForEachRate
// hands it out, and only to inactive employees.
constexpr std::string_view kInactiveOnlyRateCode = "Z9";

// An hourly rate in cents for one employee class on one rate code; each (class, code) pair appears
// at most once in kClassRates.
struct ClassRate {
  std::string_view employee_class;
  std::string_view rate_code;
  std::int64_t cents;
};

// For example a partner on C1 bills 45000 cents, 450.00 an hour, and an associate on B1 19000.
constexpr ClassRate kClassRates[] = {
    {"PT", "A1", 35000}, {"PT", "B1", 30000}, {"PT", "C1", 45000}, {"AS", "A1", 22500},
    {"AS", "B1", 19000}, {"AS", "C1", 27500}, {"PL", "A1", 11000}, {"PL", "B1", 9500},
    {"PL", "C1", 13000}, {"CL", "A1", 6500},
};

// The inactive employees keep their old standard rate and the one code only
// they carry.
constexpr std::int64_t kInactiveOnlyRate = 15000;

// One group rate record; the key's pieces sit at fixed widths, so every key here is ten characters
// long.
struct GroupRate {
  const char* key;  // holder letter, holder code (4), basis letter, basis code (4)
  // True writes "F" in the record's flat field and makes the amount a fixed fee; false leaves that
  // field blank.
  bool flat;
  std::int64_t cents;
};

// Holder letters in these keys are E with an employee code, D with a department and M with an
// employee class; basis letters are G with a group code and R with a rate code. For example "DES
// RB1  " is department ES on rate code B1.
constexpr GroupRate kGroupRates[] = {
    {"EAKB G01  ", false, 40000},  // Anna Berg in court
    {"DLT  G01  ", false, 27500},  // the litigation department in court
    {"MPL  G01  ", false, 12000},  // paralegals in court
    {"MPT  G02  ", true, 50000},   // a partner's document drafting: a flat fee
    {"DES  RB1  ", false, 20000},  // estates and trusts on the discount rate code
    {"MAS  RC1  ", false, 26000},  // associates on the premium rate code
    {"MCL  RB1  ", false, 6000},   // clerks on the discount rate code
};

// A document template: its name, and the number written right-aligned in the template list.
struct Template {
  const char* name;
  int number;
};

constexpr Template kTemplates[] = {
    {"Engagement Letter", 1},
    {"Client Status Report", 2},
    {"Matter Closing Letter", 3},
};

// Writes one employee record per row, in table order, through the named-field layout kEmpLayout.
void WriteEmployees(RecordSink& sink) {
  for (const DemoEmployee& employee : kEmployees) {
    LayoutRecord record(kEmpLayout);
    // Partners get a budget of 900000 and 1600 hours; every other class gets 400000 and 1800.
    const bool partner = employee.employee_class == "PT";
    // The capitalised field keeps the first three characters of the last name upper-cased, e.g.
    // "Temporary Staff" gives "TEM". The hire date is stored twice, once as file-date text and
    // once as an engine date.
    record.Text("Employee Code", employee.code)
        .Text("CAP Last Name", ToUpperAscii(employee.last_name.substr(0, 3)))
        .Text("Employee First Name", employee.first_name)
        .Text("Employee Last Name", employee.last_name)
        .Text("Employee Dept", employee.department)
        .Text("Employee Class", employee.employee_class)
        .Text("String Hire Date", FileDateFromDate(employee.hired, true))
        .Packed("Budget $", partner ? 900000 : 400000)
        .Packed("Budget Hours", partner ? 1600 : 1800)
        .EngineDate("Btrieve Hire Date", employee.hired)
        .Text("Unassigned", employee.active ? "" : "N");
    sink.Add(files::kEmployees, record.bytes());
  }
}

// Writes every kCodes row, in table order, to the one code file; the transaction type is a single
// blank in each.
void WriteCodes(RecordSink& sink) {
  for (const DemoCode& code : kCodes) {
    LayoutRecord record(kSimpleCdLayout);
    record.Text("type code", code.type)
        .Text("transaction type", " ")
        .Text("code", code.code)
        .Text("Description", code.description);
    sink.Add(files::kCodes, record.bytes());
  }
}

// Writes two records per billing format. Suffix "1" carries the letterhead, margins and options;
// suffix "2" carries only the tenth-hour flag. The file thus holds six records in STD, DET, TEN
// order, with each format's pair together.
void WriteBillingFormats(RecordSink& sink) {
  // The tenth-hour flag is byte 92 of a format's second record, which other
  // programs lay out differently from the first.
  constexpr int kTenthHourFlagPosition = 92;
  for (std::string_view format : kBillingFormats) {
    LayoutRecord first(kStChar1Layout);
    // ShowYtdCtd is "N" only for STD; DET and TEN get "Y".
    first.Text("TableName", format)
        .Text("TableNameSuffix", "1")
        .Text("LetterHead1", "BERG, WHITFIELD & NAIR LLP")
        .Text("LetterHead2", "Attorneys at Law")
        .Text("LetterHead3", "200 West Adams Street, Suite 1500")
        .Text("LetterHead4", "Chicago, Illinois 60606")
        .Text("Letterhead5", "(312) 555-0100")
        .Packed("TopToLetterHead", 3)
        .Packed("TopToCltName1", 12)
        .Packed("TopToPageNum", 2)
        .Packed("TopToReLine1", 18)
        .Packed("TopToDetail1", 22)
        .Packed("BottomMargin", 6)
        .Packed("PageLength", 66)
        .Packed("LeftMargin", 5)
        .Packed("RightMargin", 5)
        .Packed("BlankSpaceBtwnACol", 2)
        .Text("HeaderDateFmt", "M")
        .Text("IncludeClient", "Y")
        .Text("IncludeInvNum", "Y")
        .Text("DateFmt", "M")
        .Text("LanguageForMonth", "E")
        .Text("SymbolForMoney", "$")
        .Text("PrintAR", "Y")
        .Text("ShowYtdCtd", format == "STD" ? "N" : "Y")
        .Text("AgingInterval", "30")
        .Text("AgingIntervalNum", "4")
        .Text("AgingCaption", "Aged balance");
    sink.Add(files::kBillingFormats, first.bytes());

    LayoutRecord second(kStChar1Layout);
    second.Text("TableName", format).Text("TableNameSuffix", "2");
    // Only the format equal to kTenthHourFormat, "TEN", gets "Y"; STD and DET get "N".
    second.image().PutText(kTenthHourFlagPosition, 1, format == kTenthHourFormat ? "Y" : "N");
    sink.Add(files::kBillingFormats, second.bytes());
  }
}

// A linear search of kEmployees by code. An unknown code throws std::invalid_argument naming it,
// which is how DemoHourlyRate meets its stated requirement.
const DemoEmployee& FindDemoEmployee(std::string_view code) {
  for (const DemoEmployee& employee : kEmployees) {
    if (employee.code == code) return employee;
  }
  throw std::invalid_argument("no demo employee " + std::string(code));
}

// Calls `visit` with each rate code and rate of `employee`: the rates of its
// class, of which those who left keep only the standard one, and for those who
// left the code only they carry.
template <typename Visit>
void ForEachRate(const DemoEmployee& employee, Visit visit) {
  // Class rates come first in kClassRates order and Z9 last. For example SLR (AS, active) yields
  // A1 22500, B1 19000 and C1 27500, while EVS (PL, left) yields A1 11000 and then Z9 15000.
  for (const ClassRate& rate : kClassRates) {
    if (rate.employee_class == employee.employee_class &&
        (employee.active || rate.rate_code == "A1"))
      visit(rate.rate_code, rate.cents);
  }
  if (!employee.active) visit(kInactiveOnlyRateCode, kInactiveOnlyRate);
}

// Writes one employee rate record at the fixed positions of the employee_rate layout, with the
// rate as a packed number of cents.
void AddEmployeeRate(RecordSink& sink, std::string_view employee, std::string_view rate_code,
                     std::int64_t cents) {
  RecordImage record(employee_rate::kLength);
  record.PutText(employee_rate::kEmployee.position, employee_rate::kEmployee.length, employee);
  record.PutText(employee_rate::kRateCode.position, employee_rate::kRateCode.length, rate_code);
  record.PutPacked(employee_rate::kRate.position, employee_rate::kRate.length, cents);
  sink.Add(files::kEmployeeRates, record.bytes());
}

// Employee rates come first, one record per code ForEachRate yields: 9 for the three partners, 12
// for the four associates, 6 for the two paralegals, 1 for TEMP and 2 each for the two who left,
// 32 in all. Then one record per kGroupRates row goes to the group rate file.
void WriteRates(RecordSink& sink) {
  for (const DemoEmployee& employee : kEmployees) {
    ForEachRate(employee, [&](std::string_view rate_code, std::int64_t cents) {
      AddEmployeeRate(sink, employee.code, rate_code, cents);
    });
  }
  for (const GroupRate& rate : kGroupRates) {
    RecordImage record(group_rate::kLength);
    record.PutText(group_rate::kKey.position, group_rate::kKey.length, rate.key);
    // A rate that is not flat has its flat field written from an empty string.
    record.PutText(group_rate::kFlat.position, group_rate::kFlat.length, rate.flat ? "F" : "");
    record.PutPacked(group_rate::kRate.position, group_rate::kRate.length, rate.cents);
    sink.Add(files::kGroupRates, record.bytes());
  }
}

// Writes the three templates, each number right-aligned as decimal text in its field.
void WriteTemplates(RecordSink& sink) {
  for (const Template& entry : kTemplates) {
    RecordImage record(template_list::kLength);
    record.PutText(template_list::kName.position, template_list::kName.length, entry.name);
    record.PutRightAligned(template_list::kNumber.position, template_list::kNumber.length,
                           std::to_string(entry.number));
    sink.Add(files::kTemplateList, record.bytes());
  }
}

}  // namespace

// Each accessor returns a view over a constant array with static storage, so the span stays valid
// for the whole program.
std::span<const std::string_view> DemoAttorneys() {
  return kAttorneys;
}
std::span<const std::string_view> DemoParalegals() {
  return kParalegals;
}
std::span<const std::string_view> DemoOfficeCodes() {
  return kOfficeCodes;
}
std::span<const std::string_view> DemoClientTypes() {
  return kClientTypes;
}
std::span<const std::string_view> DemoDepartments() {
  return kDepartments;
}
std::span<const std::string_view> DemoCaseTypes() {
  return kCaseTypes;
}
std::span<const std::string_view> DemoStatementCodes() {
  return kStatementCodes;
}
std::span<const std::string_view> DemoBillingFormats() {
  return kBillingFormats;
}
std::span<const std::string_view> DemoRateCodes() {
  return kRateCodes;
}
std::span<const std::string_view> DemoGroupCodes() {
  return kGroupCodes;
}

// Walks the same rates WriteRates writes and keeps the one whose code matches; a code appears at
// most once per employee, so that match is the only one. With no match the 0 stays, as for "TEMP"
// on B1; "RBX" on Z9 gives 15000.
std::int64_t DemoHourlyRate(std::string_view employee, std::string_view rate_code) {
  std::int64_t found = 0;
  ForEachRate(FindDemoEmployee(employee), [&](std::string_view code, std::int64_t cents) {
    if (code == rate_code) found = cents;
  });
  return found;
}

// Each writer fills its own files, so this order only fixes the sequence of Add calls; within a
// file, records follow their table's order.
void WriteDemoOffice(RecordSink& sink) {
  WriteEmployees(sink);
  WriteCodes(sink);
  WriteBillingFormats(sink);
  WriteRates(sink);
  WriteTemplates(sink);
}

}  // namespace cw::setup
