#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Table.h"
#include "records/LoadedRecordManager.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {

// A client file laid out and keyed as the program's: key 0 the auto-increment
// value, 1 the client code (unique), 2 the first six letters of the last name
// and the code, 3 the last and first names (case-insensitive, duplicates).
class ClientFileFixture : public ::testing::Test {
 protected:
  struct Client {
    const char* code;
    const char* first;
    const char* last;
    const char* unassigned = "";
  };

  ClientFileFixture();

  // Adds a client straight through the record manager.
  void AddClient(const Client& client);
  // A client table over the file, key `key_number`, not yet open.
  std::unique_ptr<Table> ClientTable(int key_number = 1);
  // The codes of the records from the table's current one to its end.
  std::vector<std::string> CodesFromHere(Table& table);

  TempFolder folder_;
  std::string path_;
  LoadedRecordManager manager_{TestLibrary()};
  RecordHandle writer_;
};

}  // namespace cw::testing
