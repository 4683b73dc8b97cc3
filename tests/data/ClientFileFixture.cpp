/*
 * Builds a temporary client file whose records are 393 bytes long with the keys the program uses.
 * It writes clients straight through the record manager and then reads them back through Tables.
 * The constructor creates and opens the file once, AddClient inserts raw records through writer_,
 * and ClientTable and CodesFromHere read them through the program's Table class.
 */
#include "tests/data/ClientFileFixture.h"

namespace cw::testing {

ClientFileFixture::ClientFileFixture() : path_(folder_.File("yclient.lf")) {
  // Positions here count from 1: the auto-increment field at position 1 is cleared with replace(0,
  // 4), and the code at 5 fills bytes 4 to 10. A segmented entry joins the next one into a single
  // key. So 12 followed by 5 is the six-letter last name plus code, and 48 followed by 18 is the
  // last name plus first name.
  const std::string layout = CreateBuffer(
      393,
      {{1, 4, 0, RM_TYPE_AUTOINCREMENT},
       {5, 7},
       {12, 6, RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE | RM_KEY_SEGMENTED},
       {5, 7, RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE},
       {48, 40, RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE | RM_KEY_SEGMENTED | RM_KEY_CASE_INSENSITIVE},
       {18, 30, RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE | RM_KEY_CASE_INSENSITIVE}});
  RecordHandle creator;
  // `creator` only makes the file. writer_ keeps it open for every AddClient in the test.
  EXPECT_EQ(0, creator.Create(path_, layout));
  EXPECT_EQ(0, writer_.Open(path_));
}

void ClientFileFixture::AddClient(const Client& client) {
  std::string last = client.last;
  // The first six characters of the last name go to position 12, the start of the key that sorts
  // by last name and code.
  std::string record = MakeRecord(393, {{5, Padded(client.code, 7)},
                                        {12, Padded(last.substr(0, 6), 6)},
                                        {18, Padded(client.first, 30)},
                                        {48, Padded(client.last, 40)},
                                        {385, Padded(client.unassigned, 6)}});
  // The auto-increment field is set to four zero bytes rather than the blank padding MakeRecord
  // leaves.
  record.replace(0, 4, std::string(4, '\0'));
  record.replace(390, 3, std::string("\x00\x00\x0F", 3));  // Threshhold 0
  ASSERT_EQ(0, writer_.Insert(record)) << client.code;
}

std::unique_ptr<Table> ClientFileFixture::ClientTable(int key_number) {
  auto table = std::make_unique<Table>(manager_);
  table->SetTableName(folder_.path() + "/YCLIENT.LF;RES:YCLIENT");
  table->SetKeyNumber(key_number);
  return table;
}

std::vector<std::string> ClientFileFixture::CodesFromHere(Table& table) {
  std::vector<std::string> codes;
  // IsEmpty is checked first, so an empty table returns no codes whatever Eof reports.
  while (!table.IsEmpty() && !table.Eof()) {
    codes.push_back(table.FieldByName("Client Code").AsString());
    table.Next();
  }
  return codes;
}

}  // namespace cw::testing
