/*
 * Builds the module's tables and holds them; each screen then opens the tables it needs. The
 * constructor gives each table its file, field list, calculated or looked-up fields, picture masks
 * and type-code filter. ActivateCodeTables later opens one group of code lists, chosen by the
 * program path. The client-to-matters copy reads the current Client1_ record. It then walks a
 * separate cursor over the matters in client code order and edits each matter of that client.
 */
#include "data/CWWDatModU.h"

#include "data/ClientTexts.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "records/FileDates.h"

namespace cw {
namespace {

// The calculated client name reads the first and last names by their place in
// the field list, so both client tables begin with these five fields.
const std::vector<std::string> kClientFieldsFirst = {"LastCommaFirst", "City", "Client Code",
                                                     "Client First Name", "Client Last Name"};

// Field positions 3 and 4 are the first and last name because every client field list starts with
// kClientFieldsFirst.
std::string ClientLastCommaFirst(const Table& table) {
  return LastCommaFirst(table.FieldAt(3).AsString(), table.FieldAt(4).AsString());
}

}  // namespace

TDM::TDM(RecordManagerBinding& manager, std::string data_folder)
    : Client1_(manager),
      Client2_(manager),
      ClientSave_(manager),
      Case1_(manager),
      OffCodes1_(manager),
      OffCodes2_(manager),
      ClTypeOne1_(manager),
      ClTypeOne2_(manager),
      ClTypeTwo1_(manager),
      ClTypeTwo2_(manager),
      DeptCodes1_(manager),
      DeptCodes2_(manager),
      CaTypeOne1_(manager),
      CaTypeOne2_(manager),
      CaTypeTwo1_(manager),
      CaTypeTwo2_(manager),
      CaTypeThree1_(manager),
      CaTypeThree2_(manager),
      StMsg1_(manager),
      StMsg2_(manager),
      manager_(manager),
      data_folder_(std::move(data_folder)) {
  SetUpClientTables();
  SetUpCaseTable();
  for (Table* table : {&OffCodes1_, &OffCodes2_})
    SetUpCodeTable(*table, 'O');
  // All code lists share one file. The type-code letter given here is the only thing that
  // separates one list from another.
  for (Table* table : {&ClTypeOne1_, &ClTypeOne2_, &ClTypeTwo1_, &ClTypeTwo2_, &CaTypeTwo2_}) {
    SetUpCodeTable(*table, 'L');
  }
  for (Table* table : {&DeptCodes1_, &DeptCodes2_})
    SetUpCodeTable(*table, 'D');
  for (Table* table : {&CaTypeOne1_, &CaTypeOne2_, &CaTypeTwo1_, &CaTypeThree1_, &CaTypeThree2_}) {
    SetUpCodeTable(*table, 'A');
  }
  for (Table* table : {&StMsg1_, &StMsg2_})
    SetUpCodeTable(*table, 'S');
}

TDM::~TDM() {
  // An unopened OffCodes1_ is taken to mean that the client code lists were never opened, so
  // nothing is closed.
  if (!OffCodes1_.IsOpen()) return;
  for (Table* table :
       {&OffCodes1_, &OffCodes2_, &ClTypeOne1_, &ClTypeOne2_, &ClTypeTwo1_, &ClTypeTwo2_}) {
    try {
      table->Close();
    } catch (const DataError&) {
      // Closing at the end of the run: nothing left to tell the user.
    }
  }
}

std::string TDM::TableName(const std::string& file, const std::string& definition) const {
  // For example, folder "C:/cw", file "yclient.lf" and definition "YCLIENT" give
  // "C:/cw/yclient.lf;RES:YCLIENT".
  return data_folder_ + "/" + file + ";RES:" + definition;
}

void TDM::SetUpClientTables() {
  // Both client tables read the same file. They differ only in the field list set below, and
  // Client2_ gets just the five leading fields plus "Unassigned".
  for (Table* table : {&Client1_, &Client2_}) {
    table->SetTableName(TableName("yclient.lf", "YCLIENT"));
    table->AddCalculatedField("LastCommaFirst", 72, ClientLastCommaFirst);
    table->SetNameParts("LastCommaFirst", "Client Last Name", "Client First Name");
  }
  std::vector<std::string> client1 = kClientFieldsFirst;
  for (const char* name :
       {"First 6 Last Name", "AutoIncrement", "Second Name Line", "Address Line 1",
        "Address Line 2", "State Zip Country", "Phone 1", "Phone 2", "Office Code", "CCA",
        "Client Type 1", "Client Type 2", "Billing Rate Code", "Sales Tax", "Finance Charge",
        "Alt Billing Format", "Threshhold", "Unassigned"}) {
    client1.push_back(name);
  }
  Client1_.SetFieldNames(client1);
  // One digit followed by four optional digits, so 1 to 5 digits fit and "123456" is refused.
  Client1_.SetPictureMask("Threshhold", "#[#][#][#][#]");
  // These two change only through the program's own rules, never by typing.
  Client1_.SetDiscardTypedText("Sales Tax");
  Client1_.SetDiscardTypedText("Unassigned");

  std::vector<std::string> client2 = kClientFieldsFirst;
  client2.push_back("Unassigned");
  Client2_.SetFieldNames(client2);

  // ClientSave_ gets only a file name here, with no field list or calculated name.
  ClientSave_.SetTableName(TableName("clntsave.lf", "YCLIENT"));
}

void TDM::SetUpCaseTable() {
  Case1_.SetTableName(TableName("ycase.lf", "YCASE"));
  // The matter's "Client Code" is looked up in Client1_ to show that client's "Last, First" name.
  Case1_.AddLookupField("ClientName", 72, &Client1_, "Client Code", "LastCommaFirst");
  // A blank or one of the listed letters. A typed "c" fits because literals match letters in
  // either case, and the mask's "C" is what gets written.
  Case1_.SetPictureMask("Case Status 2", "{ ,C,D,F,N,R}");
  Case1_.SetPictureMask("Retainer Min $", "#[#][#][#][#][#][#]");
  // Any number of digits, then optionally a point and up to two decimals: "12.5" fits and "12.345"
  // does not.
  Case1_.SetPictureMask("Fee Budget $", "*#[.[#][#]]");
  Case1_.SetPictureMask("Cost Budget $", "*#[.[#][#]]");
  Case1_.SetPictureMask("Threshhold", "#[#][#][#][#]");
}

void TDM::SetUpCodeTable(Table& table, char type_code) {
  table.AddCalculatedField("DescCode", 124, [](const Table& t) {
    return DescCode(t.FieldByName("Description").AsString(), t.FieldByName("code").AsString());
  });
  table.SetFieldNames({"DescCode", "code", "type code", "Description", "transaction type"});
  // For type code 'O', the filter reads "[type code] = 'O'", compared case-sensitively against the
  // stored field.
  table.SetFilterText(std::string("[type code] = '") + type_code + "'");
}

void TDM::OpenCodeTables(std::initializer_list<Table*> tables) {
  // The flag flips after each table, so callers must list the tables as 1, 2 pairs. A list out of
  // that order gives each table the other one's key.
  bool ends_in_one = true;
  for (Table* table : tables) {
    table->SetTableName(TableName("ytable.lf", "SIMPLECD"));
    table->Open();
    table->SetKeyNumber(ends_in_one ? 5 : 4);
    ends_in_one = !ends_in_one;
  }
}

void TDM::ActivateCodeTables(const std::string& program_path) {
  // The path is upper-cased so the search ignores case. A path containing neither marker opens
  // nothing and shows nothing.
  const std::string path = ToUpperAscii(program_path);
  try {
    if (path.find("ZOVOZURI") != std::string::npos) {
      OpenCodeTables(
          {&OffCodes1_, &OffCodes2_, &ClTypeOne1_, &ClTypeOne2_, &ClTypeTwo1_, &ClTypeTwo2_});
    } else if (path.find("MATTERS") != std::string::npos) {
      OpenCodeTables({&DeptCodes1_, &DeptCodes2_, &CaTypeOne1_, &CaTypeOne2_, &CaTypeTwo1_,
                      &CaTypeTwo2_, &CaTypeThree1_, &CaTypeThree2_, &StMsg1_, &StMsg2_});
    }
  } catch (const DataError&) {
    // The tables opened before the failing one stay open.
    ShowError(std::string("Unable to access the file ytable.lf.\r") + AssistanceTrailer);
  }
}

void TDM::UpdateMattersFromClient() {
  try {
    CopyClientToMatters();
  } catch (const DataError&) {
    ShowError(std::string(kMattersNotUpdatedText) + AssistanceTrailer);
  }
}

void TDM::CopyClientToMatters() {
  std::unique_ptr<Table> matters = OpenMattersForCopy();
  // The clone is closed only when the copy returns normally; a DataError passes straight to the
  // caller.
  CopyClientToMatters(*matters);
  matters->Close();
}

std::unique_ptr<Table> TDM::OpenMattersForCopy() const {
  // A cursor of its own, so a grid showing the matters keeps its place; without
  // the looked-up client name, which the copy would otherwise look up for
  // every matter it passes.
  std::unique_ptr<Table> matters = Case1_.Clone();
  matters->SetFieldNames({"Client Code", "Client Coord Atty", "First 10 Client Last"});
  matters->SetKeyNumber(1);
  matters->Open();
  return matters;
}

void TDM::CopyClientToMatters(Table& matters) {
  // The client's values are read once, before the matters cursor moves.
  const std::string code = Client1_.FieldByName("Client Code").AsString();
  const std::string coordinating_attorney = Client1_.FieldByName("CCA").RawText();
  const std::string sort_name =
      First10ClientLast(Client1_.FieldByName("Client Last Name").RawText());
  // The field references are taken once and read or written for whichever matter is current.
  DataField& client_code = matters.FieldByName("Client Code");
  DataField& matter_attorney = matters.FieldByName("Client Coord Atty");
  DataField& matter_sort_name = matters.FieldByName("First 10 Client Last");
  // With key 1 in client code order, FindKey lands on the client's first matter. If the client has
  // no matter, nothing is changed.
  if (!matters.FindKey({code})) return;
  // A client's matters lie together in key order, so the loop stops at the first record with
  // another code. For example, three matters under "A100" are edited, and the move to an "A101"
  // record ends the loop.
  while (!matters.Eof() && client_code.AsString() == code) {
    matters.Edit();
    matter_attorney.SetAsString(coordinating_attorney);
    matter_sort_name.SetAsString(sort_name);
    // Each matter is posted on its own. If a later post fails, the earlier matters stay written
    // unless a surrounding transaction rolls them back.
    matters.Post();
    matters.Next();
  }
}

}  // namespace cw
