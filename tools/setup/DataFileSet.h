#pragma once

#include <string>
#include <vector>

#include "records/FileSpecification.h"

namespace cw::setup {

// Where a file of the environment lives.
enum class FileFolder {
  kData,         // the data folder (the physical path of the CWWIN alias)
  kCaseManager,  // the case-manager folder, "cmdata" inside the data folder
  kProgram,      // beside the programs: the clone templates and the workstation names
};

// How one record file is created: its name, folder, record length and keys.
//
// Key 0 is the auto-increment number (bytes 1-4) everywhere; the other keys are
// numbered in the order given, with no gaps, and order the records as the
// program selects them. Keys nobody selects exist only where a later key number
// needs them in its place; each says what it orders by.
struct RecordFileDefinition {
  std::string name;
  FileFolder folder = FileFolder::kData;
  int record_length = 0;
  std::vector<KeySegment> keys;
};

// The print defaults file of a workstation: "Print" + ID + ".LC".
std::string PrintDefaultsFileName(const std::string& workstation_id);

// Every record file of the data folder (and its case-manager folder) for
// workstation `workstation_id`, in a fixed order.
std::vector<RecordFileDefinition> DataFolderFiles(const std::string& workstation_id);
// The record files of the program folder: Yclient.clo, Print.clo, WSName.LC.
std::vector<RecordFileDefinition> ProgramFolderFiles();

// The file of `files` called `name` (exactly). REQUIRES: it is there;
// std::invalid_argument otherwise.
const RecordFileDefinition& FindDefinition(const std::vector<RecordFileDefinition>& files,
                                           const std::string& name);

// File names used by more than one part of the tool.
namespace files {
inline constexpr char kClients[] = "yclient.lf";
inline constexpr char kDeletedClients[] = "clntsave.lf";
inline constexpr char kMatters[] = "ycase.lf";
inline constexpr char kDeletedMatters[] = "CaseSave.LF";
inline constexpr char kCodes[] = "ytable.lf";
inline constexpr char kEmployees[] = "yempl.lf";
inline constexpr char kBillingFormats[] = "tsc.lc";
inline constexpr char kSystemOptions[] = "Sysop.lc";
inline constexpr char kFees[] = "Fee.lf";
inline constexpr char kFeeHistory[] = "HFee.lf";
inline constexpr char kFeeSplits[] = "FSplit.lf";
inline constexpr char kEmployeeRates[] = "Yemrt.lf";
inline constexpr char kGroupRates[] = "ygrate.lf";
inline constexpr char kAttorneyShares[] = "MultCCA.LF";
inline constexpr char kNotes[] = "NOTE.LF";
inline constexpr char kNotesTemplate[] = "NOTE.CLO";
inline constexpr char kTemplateList[] = "MASTER.DSC";
inline constexpr char kTemplateLinks[] = "CLCA.IDX";
inline constexpr char kClientTemplate[] = "Yclient.clo";
inline constexpr char kPrintTemplate[] = "Print.clo";
inline constexpr char kWorkstationNames[] = "WSName.LC";
inline constexpr char kCaseManagerFolder[] = "cmdata";
}  // namespace files

}  // namespace cw::setup
