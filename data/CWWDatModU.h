#pragma once

#include <memory>
#include <string>

#include "data/Table.h"

namespace cw {

// What a screen control binds to: a table, switched off by clearing it.
struct DataSource {
  Table* data_set = nullptr;
};

// The data module: the tables the screens show and edit, over the files of the
// data folder. Tables start closed; the screens open the client tables, the
// code lists are opened by ActivateCodeTables, and the matters are opened and
// closed around each use. The module sets up what every screen relies on: the
// field lists and their order, the calculated and looked-up fields, the code
// list filters and the field rules of the client and matter tables.
//
// Requires: `manager` outlives the module.
// Thread safety: user-interface thread only.
// What a failed copy of a client to its matters tells the user (followed by
// AssistanceTrailer).
inline constexpr char kMattersNotUpdatedText[] = "Unable to open or access the file ycase.lf.";

class TDM {
 public:
  TDM(RecordManagerBinding& manager, std::string data_folder);
  // Closes the client code lists when they are open; failures are not reported.
  ~TDM();
  TDM(const TDM&) = delete;
  TDM& operator=(const TDM&) = delete;

  const std::string& data_folder() const { return data_folder_; }
  // The record manager the module's tables read through, for tables a screen
  // sets up itself over the same files.
  RecordManagerBinding& manager() const { return manager_; }
  // data folder + "/" + file + ";RES:" + definition
  std::string TableName(const std::string& file, const std::string& definition) const;

  // Opens the code lists of the program running from `program_path`: the
  // client code lists for the client program, the matter code lists for the
  // matter program. A failure shows "Unable to access the file ytable.lf." and
  // leaves the lists opened before it open.
  void ActivateCodeTables(const std::string& program_path);

  // Gives every matter of the current Client1_ record the client's coordinating
  // attorney and the first ten letters of its last name, upper-cased. A failure
  // shows "Unable to open or access the file ycase.lf.".
  void UpdateMattersFromClient();
  // The same copy for a caller that answers for the failure itself (a global
  // replace rolls its whole run back): throws DataError instead of showing it.
  void CopyClientToMatters();
  // The copy through `matters`, a cursor from OpenMattersForCopy, for a caller
  // that copies many clients and keeps the cursor open between them.
  void CopyClientToMatters(Table& matters);
  // A cursor of its own on the matters in client code order, open, with only
  // the fields the copy reads and writes. Throws DataError.
  std::unique_ptr<Table> OpenMattersForCopy() const;

  Table Client1_;
  Table Client2_;
  Table ClientSave_;
  Table Case1_;
  Table OffCodes1_, OffCodes2_;
  Table ClTypeOne1_, ClTypeOne2_;
  Table ClTypeTwo1_, ClTypeTwo2_;
  // The matter program's code lists.
  Table DeptCodes1_, DeptCodes2_;
  Table CaTypeOne1_, CaTypeOne2_;
  Table CaTypeTwo1_, CaTypeTwo2_;
  Table CaTypeThree1_, CaTypeThree2_;
  Table StMsg1_, StMsg2_;

  DataSource Client1Src{&Client1_}, Client2Src{&Client2_}, ClientSaveSrc{&ClientSave_},
      Case1Src{&Case1_}, OffCodes1Src{&OffCodes1_}, OffCodes2Src{&OffCodes2_},
      ClTypeOne1Src{&ClTypeOne1_}, ClTypeOne2Src{&ClTypeOne2_}, ClTypeTwo1Src{&ClTypeTwo1_},
      ClTypeTwo2Src{&ClTypeTwo2_};

 private:
  void SetUpClientTables();
  void SetUpCaseTable();
  void SetUpCodeTable(Table& table, char type_code);
  // Opens each table of `tables` in order on ytable.lf; the ones ending in 1 get
  // key 5, those ending in 2 key 4.
  void OpenCodeTables(std::initializer_list<Table*> tables);

  RecordManagerBinding& manager_;
  std::string data_folder_;
};

}  // namespace cw
