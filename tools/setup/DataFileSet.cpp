#include "tools/setup/DataFileSet.h"

#include <stdexcept>

#include "tools/setup/RawLayouts.h"

namespace cw::setup {
namespace {

constexpr int kClientLength = 393;
constexpr int kMatterLength = 439;
constexpr int kCodeLength = 144;
constexpr int kEmployeeLength = 74;
constexpr int kBillingFormatLength = 2404;
constexpr int kSystemOptionsLength = 504;
constexpr int kPrintDefaultsLength = 97;
constexpr int kFeeLength = 80;

KeySegment AutoIncrementKey() {
  return {.key_number = 0, .position = 1, .length = 4, .auto_increment = true};
}

// A text segment of key `key`. Every key may change with its record: the
// program rewrites names, codes and dates in place.
KeySegment Segment(int key, int position, int length, bool duplicates,
                   bool case_insensitive = false) {
  return {.key_number = static_cast<std::uint8_t>(key),
          .position = position,
          .length = length,
          .duplicates = duplicates,
          .modifiable = true,
          .case_insensitive = case_insensitive};
}

constexpr bool kUnique = false;
constexpr bool kDuplicates = true;
constexpr bool kIgnoringCase = true;

RecordFileDefinition Definition(std::string name, FileFolder folder, int record_length,
                                std::vector<KeySegment> keys) {
  keys.insert(keys.begin(), AutoIncrementKey());
  return {std::move(name), folder, record_length, std::move(keys)};
}

RecordFileDefinition CodesFile() {
  // type code (5), transaction type (6), code (7, 4), description (12, 120)
  return Definition(
      files::kCodes, FileFolder::kData, kCodeLength,
      {Segment(1, 5, 1, kUnique), Segment(1, 6, 1, kUnique), Segment(1, 7, 4, kUnique),
       // 2: code, then type code (not selected by the program)
       Segment(2, 7, 4, kDuplicates), Segment(2, 5, 1, kDuplicates),
       // 3: description ignoring case (not selected by the program)
       Segment(3, 12, 120, kDuplicates, kIgnoringCase),
       // 4: a code list in description order
       Segment(4, 5, 1, kDuplicates), Segment(4, 12, 120, kDuplicates, kIgnoringCase),
       // 5: a code list in code order
       Segment(5, 7, 4, kDuplicates, kIgnoringCase)});
}

RecordFileDefinition EmployeesFile() {
  // code (5, 4), CAP last name (9, 3), first name (12, 15), last name (27, 20)
  return Definition(files::kEmployees, FileFolder::kData, kEmployeeLength,
                    {Segment(1, 5, 4, kUnique),
                     // 2: the three capitals of the last name and the code (not selected)
                     Segment(2, 9, 3, kDuplicates), Segment(2, 5, 4, kDuplicates),
                     Segment(3, 27, 20, kDuplicates, kIgnoringCase),
                     Segment(3, 12, 15, kDuplicates, kIgnoringCase)});
}

RecordFileDefinition FeesFile(std::string name) {
  // client and case (5, 14), transaction date (20, 6), working employee (27, 4),
  // entry date (31, 6), invoice (65, 8), sequence (73, 8)
  return Definition(std::move(name), FileFolder::kData, kFeeLength,
                    {Segment(1, 5, 14, kDuplicates), Segment(1, 20, 6, kDuplicates),
                     // 2: employee and date, 3: invoice, 4: entry date (not selected)
                     Segment(2, 27, 4, kDuplicates), Segment(2, 20, 6, kDuplicates),
                     Segment(3, 65, 8, kDuplicates), Segment(4, 31, 6, kDuplicates),
                     Segment(5, 73, 8, kDuplicates)});
}

// The client layout: 1 client code, unique; 2 the first six letters of the last
// name and the code; 3 last and first name ignoring case. For yclient.lf,
// clntsave.lf and the template Yclient.clo.
RecordFileDefinition ClientFile(std::string name, FileFolder folder) {
  // code (5, 7), first six of the last name (12, 6), first name (18, 30), last name (48, 40)
  return Definition(std::move(name), folder, kClientLength,
                    {Segment(1, 5, 7, kUnique), Segment(2, 12, 6, kDuplicates),
                     Segment(2, 5, 7, kDuplicates), Segment(3, 48, 40, kDuplicates, kIgnoringCase),
                     Segment(3, 18, 30, kDuplicates, kIgnoringCase)});
}

// The matter layout: 1 client code and case suffix, unique in the matter file,
// duplicates allowed among deleted matters.
RecordFileDefinition MatterFile(std::string name, bool unique) {
  const bool duplicates = !unique;
  return Definition(std::move(name), FileFolder::kData, kMatterLength,
                    {Segment(1, 5, 7, duplicates), Segment(1, 12, 7, duplicates)});
}

// The print defaults layout: 1 report number. For each workstation's table and
// the template Print.clo.
RecordFileDefinition PrintDefaultsFile(std::string name, FileFolder folder) {
  return Definition(std::move(name), folder, kPrintDefaultsLength, {Segment(1, 5, 2, kUnique)});
}

// The delinquent notes layout: 1 client and matter. For NOTE.LF and NOTE.CLO.
RecordFileDefinition NotesFile(std::string name) {
  return Definition(std::move(name), FileFolder::kData, note::kLength,
                    {Segment(1, note::kClient.position, note::kClient.length + note::kMatter.length,
                             kDuplicates)});
}

}  // namespace

std::string PrintDefaultsFileName(const std::string& workstation_id) {
  return "Print" + workstation_id + ".LC";
}

std::vector<RecordFileDefinition> DataFolderFiles(const std::string& workstation_id) {
  using namespace files;
  return {
      ClientFile(kClients, FileFolder::kData),
      ClientFile(kDeletedClients, FileFolder::kData),
      MatterFile(kMatters, true),
      MatterFile(kDeletedMatters, false),
      CodesFile(),
      EmployeesFile(),
      Definition(kBillingFormats, FileFolder::kData, kBillingFormatLength,
                 {Segment(1, 5, 3, kUnique), Segment(1, 8, 1, kUnique)}),
      Definition(kSystemOptions, FileFolder::kData, kSystemOptionsLength, {}),
      PrintDefaultsFile(PrintDefaultsFileName(workstation_id), FileFolder::kData),
      FeesFile(kFees),
      FeesFile(kFeeHistory),
      Definition(kFeeSplits, FileFolder::kData, fee_split::kLength,
                 {Segment(1, fee_split::kDummyMatter.position, fee_split::kDummyMatter.length,
                          kDuplicates),
                  Segment(2, fee_split::kReceptorMatter.position, fee_split::kReceptorMatter.length,
                          kDuplicates)}),
      Definition(
          kEmployeeRates, FileFolder::kData, employee_rate::kLength,
          {Segment(1, employee_rate::kEmployee.position, employee_rate::kEmployee.length, kUnique),
           Segment(1, employee_rate::kRateCode.position, employee_rate::kRateCode.length, kUnique),
           Segment(2, employee_rate::kRateCode.position, employee_rate::kRateCode.length, kUnique),
           Segment(2, employee_rate::kEmployee.position, employee_rate::kEmployee.length,
                   kUnique)}),
      Definition(kGroupRates, FileFolder::kData, group_rate::kLength,
                 {Segment(1, group_rate::kKey.position, group_rate::kKey.length, kUnique)}),
      // The program itself creates this file with its auto-increment key alone.
      Definition(kAttorneyShares, FileFolder::kData, attorney_shares::kLength, {}),
      NotesFile(kNotes),
      NotesFile(kNotesTemplate),
      Definition(
          kTemplateList, FileFolder::kCaseManager, template_list::kLength,
          {Segment(1, template_list::kName.position, template_list::kName.length, kDuplicates)}),
  };
}

std::vector<RecordFileDefinition> ProgramFolderFiles() {
  using namespace files;
  return {
      ClientFile(kClientTemplate, FileFolder::kProgram),
      PrintDefaultsFile(kPrintTemplate, FileFolder::kProgram),
      Definition(
          kWorkstationNames, FileFolder::kProgram, workstation_name::kLength,
          {Segment(1, workstation_name::kId.position, workstation_name::kId.length, kUnique)}),
  };
}

const RecordFileDefinition& FindDefinition(const std::vector<RecordFileDefinition>& files,
                                           const std::string& name) {
  for (const RecordFileDefinition& definition : files) {
    if (definition.name == name) return definition;
  }
  throw std::invalid_argument("no record file " + name + " in the set");
}

}  // namespace cw::setup
