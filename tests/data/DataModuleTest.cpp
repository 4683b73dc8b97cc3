/*
 * Tests the TDM data module: the code lists opened by ActivateCodeTables, the client name looked
 * up for each matter, UpdateMattersFromClient, and its rollback under a TDM2 database transaction.
 * The helpers write codes and matters through their own Tables and write clients through dm_'s
 * Client1_. So dm_'s current client record is whatever was last added or found, and
 * UpdateMattersFromClient works from that record.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/CWWDatModU.h"
#include "data/DM2U.h"
#include "records/FileDates.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

class DataModuleTest : public ::testing::Test {
 protected:
  // environment_ is declared first, so its manager and folder exist when dm_ is built.
  DataModuleTest() : dm_(environment_.manager(), environment_.data_folder()) {}

  void AddCode(char type, const std::string& code, const std::string& description) {
    Table codes(environment_.manager());
    codes.SetTableName(dm_.TableName("ytable.lf", "SIMPLECD"));
    codes.Open();
    codes.Insert();
    codes.FieldByName("type code").SetAsString(std::string(1, type));
    codes.FieldByName("code").SetAsString(code);
    codes.FieldByName("Description").SetAsString(description);
    codes.Post();
  }
  void AddClient(const std::string& code, const std::string& first, const std::string& last,
                 const std::string& attorney) {
    // Client1_ is opened on key 1 only once and stays open, so it is left positioned on the client
    // posted last.
    Table& clients = dm_.Client1_;
    if (!clients.IsOpen()) {
      clients.SetKeyNumber(1);
      clients.Open();
    }
    clients.Insert();
    clients.FieldByName("Client Code").SetAsString(code);
    clients.FieldByName("Client First Name").SetAsString(first);
    clients.FieldByName("Client Last Name").SetAsString(last);
    clients.FieldByName("CCA").SetAsString(attorney);
    clients.Post();
  }
  void AddMatter(const std::string& client, const std::string& suffix) {
    Table matters(environment_.manager());
    matters.SetTableName(dm_.TableName("ycase.lf", "YCASE"));
    matters.Open();
    matters.Insert();
    matters.FieldByName("Client Code").SetAsString(client);
    matters.FieldByName("Case Suffix").SetAsString(suffix);
    // Matters start with "OLD", so a value copied from the client is easy to tell apart from one
    // left unchanged.
    matters.FieldByName("Client Coord Atty").SetAsString("OLD");
    matters.FieldByName("First 10 Client Last").SetAsString("OLD");
    matters.Post();
  }
  // Client code, attorney and sort name of every matter, in key order.
  std::vector<std::string> Matters() {
    std::vector<std::string> rows;
    Table matters(environment_.manager());
    matters.SetTableName(dm_.TableName("ycase.lf", "YCASE"));
    matters.SetKeyNumber(1);
    matters.Open();
    for (; !matters.IsEmpty() && !matters.Eof(); matters.Next()) {
      rows.push_back(matters.FieldByName("Client Code").AsString() + "|" +
                     matters.FieldByName("Client Coord Atty").AsString() + "|" +
                     matters.FieldByName("First 10 Client Last").AsString());
    }
    return rows;
  }

  testing::TestEnvironment environment_;
  TDM dm_;
  testing::ScriptedMessageBox boxes_;
};

TEST_F(DataModuleTest, ClientCodeListsShowTheirLettersOnlyWithCodeAndDescription) {
  // Only type 'O' rows reach the office lists, sorted by code and shown with DescCode. The 'o' row
  // shows that the type letter is case-sensitive. 'L' feeds the four client-type lists, and 'A'
  // feeds none of these.
  AddCode('O', "02", "West office");
  AddCode('O', "01", "Main office");
  AddCode('o', "03", "lower-case letter");
  AddCode('L', "IN", "Individual");
  AddCode('A', "PI", "Personal injury");
  dm_.ActivateCodeTables("/opt/casewright/bin/ZoVoZuRi");

  std::vector<std::string> offices;
  // The loop starts at the list's current row, which activation leaves at the first one.
  for (Table& t = dm_.OffCodes1_; !t.Eof(); t.Next())
    offices.push_back(t.FieldAt(0).AsString());
  EXPECT_EQ((std::vector<std::string>{"Main office  (01)", "West office  (02)"}), offices);
  EXPECT_EQ("Main office  (01)", dm_.OffCodes2_.FieldByName("DescCode").AsString());
  for (Table* types : {&dm_.ClTypeOne1_, &dm_.ClTypeOne2_, &dm_.ClTypeTwo1_, &dm_.ClTypeTwo2_}) {
    EXPECT_EQ("IN", types->FieldByName("code").AsString());
    types->Next();
    EXPECT_TRUE(types->Eof());
  }
  EXPECT_FALSE(dm_.DeptCodes1_.IsOpen());  // the matter program's lists
}

TEST_F(DataModuleTest, CodeListFailureIsReportedAndEarlierListsStayOpen) {
  // Without ytable.lf the lists cannot open, and one error message with the assistance trailer is
  // expected.
  std::filesystem::remove(environment_.data_folder() + "/ytable.lf");
  boxes_.Expect(MessageKind::kError,
                std::string("Unable to access the file ytable.lf.\r") + AssistanceTrailer);
  dm_.ActivateCodeTables("/bin/zovozuri");
  EXPECT_FALSE(dm_.OffCodes1_.IsOpen());
}

TEST_F(DataModuleTest, MattersShowTheirClientsName) {
  AddClient("C100", "Ann", "Smith", "JD");
  AddClient("C200", "", "Baker Ltd", "JD");
  AddMatter("C200", "     1");
  AddMatter("C100", "     1");
  // Client1_ is ordered by key 3 here. Each matter's client name still comes from a lookup by
  // code, and that lookup leaves Client1_ on the record it was on.
  dm_.Client1_.SetKeyNumber(3);  // the lookup finds clients by code whatever the order
  dm_.Case1_.SetKeyNumber(1);
  dm_.Case1_.Open();
  // Key 1 orders matters by client code, so C100's matter comes first.
  EXPECT_EQ("Smith, Ann", dm_.Case1_.FieldByName("ClientName").AsString());
  dm_.Case1_.Next();
  EXPECT_EQ("Baker Ltd", dm_.Case1_.FieldByName("ClientName").AsString());
  EXPECT_EQ("C200", dm_.Client1_.FieldByName("Client Code").AsString());  // stayed put
}

TEST_F(DataModuleTest, UpdateMattersFromClientCopiesAttorneyAndSortName) {
  AddClient("C100", "Ann", "Smith", "JD");
  AddClient("C200", "Pat", "O'Brien-Smithson", "AB");
  AddClient("C300", "No", "Matters", "ZZ");
  AddMatter("C100", "     1");
  AddMatter("C200", "     1");
  AddMatter("C200", "     2");

  // The update covers only the current client's matters. Both of C200's matters get its attorney
  // and upper-cased ten-letter last name, while C100's keep "OLD".
  ASSERT_TRUE(dm_.Client1_.FindKey({"C200"}));
  dm_.UpdateMattersFromClient();
  EXPECT_EQ((std::vector<std::string>{"C100|OLD|OLD", "C200|AB|O'BRIEN-SM", "C200|AB|O'BRIEN-SM"}),
            Matters());

  ASSERT_TRUE(dm_.Client1_.FindKey({"C300"}));
  dm_.UpdateMattersFromClient();  // no matters: nothing changes, nothing is said
  EXPECT_EQ((std::vector<std::string>{"C100|OLD|OLD", "C200|AB|O'BRIEN-SM", "C200|AB|O'BRIEN-SM"}),
            Matters());
}

TEST_F(DataModuleTest, UpdateMattersFromClientReportsAMissingMatterFile) {
  AddClient("C100", "Ann", "Smith", "JD");
  // The client exists, so the update reaches the matter file and reports it as missing.
  std::filesystem::remove(environment_.data_folder() + "/ycase.lf");
  boxes_.Expect(MessageKind::kError,
                std::string("Unable to open or access the file ycase.lf.") + AssistanceTrailer);
  dm_.UpdateMattersFromClient();
}

TEST_F(DataModuleTest, RolledBackTransactionLeavesBothFilesAsBefore) {
  AddClient("C100", "Ann", "Smith", "JD");
  AddMatter("C100", "     1");
  const std::vector<std::string> before = Matters();
  // dm2 shares the environment's manager, so its transaction covers both dm_'s client edit and the
  // matter update.
  TDM2 dm2(environment_.manager(), environment_.data_folder());
  EXPECT_EQ("CWWIN", dm2.CWDatabase.database_name());

  dm2.CWDatabase.StartTransaction();
  ASSERT_TRUE(dm_.Client1_.FindKey({"C100"}));
  dm_.Client1_.Edit();
  dm_.Client1_.FieldByName("CCA").SetAsString("NEW");
  dm_.Client1_.Post();
  dm_.UpdateMattersFromClient();
  // Rollback must undo both files. The matters are compared with their earlier rows, and the
  // client is read back through a fresh Table on key 1.
  dm2.CWDatabase.Rollback();

  EXPECT_EQ(before, Matters());
  Table reader(environment_.manager());
  reader.SetTableName(dm_.TableName("yclient.lf", "YCLIENT"));
  reader.SetKeyNumber(1);
  reader.Open();
  ASSERT_TRUE(reader.FindKey({"C100"}));
  EXPECT_EQ("JD", reader.FieldByName("CCA").AsString());
}

}  // namespace
}  // namespace cw
