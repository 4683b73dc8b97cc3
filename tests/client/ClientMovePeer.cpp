// Deletes and undeletes clients at random, forever, through the same moves the
// client screen makes, so that the crash test can kill it at any moment:
//
//   client_move_peer DATA_FOLDER SEED CODE...
//
// Each CODE is moved to whichever of the client file and the deleted-clients
// file it is not in. Writes "ready" after its first move.

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "client/ClientFileMoves.h"
#include "data/Database.h"
#include "data/Table.h"
#include "records/LoadedRecordManager.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

int MoveForever(const std::string& folder, unsigned seed, const std::vector<std::string>& codes) {
  LoadedRecordManager manager(TestLibrary());
  Database database(manager);
  database.SetFolder(folder);
  database.Connect();
  Table clients(manager);
  Table deleted(manager);
  clients.SetTableName(folder + "/yclient.lf;RES:YCLIENT");
  deleted.SetTableName(folder + "/clntsave.lf;RES:YCLIENT");
  for (Table* table : {&clients, &deleted}) {
    table->SetKeyNumber(1);
    table->Open();
  }
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, codes.size() - 1);
  bool announced = false;
  for (;;) {
    const std::string& code = codes[pick(random)];
    const std::optional<ClientMoveFailure> failure =
        clients.FindKey({code}) ? MoveClientToDeleted(clients, deleted, database)
                                : MoveClientBack(deleted, clients, database, code);
    if (failure || announced) continue;
    std::cout << "ready" << std::endl;
    announced = true;
  }
}

}  // namespace
}  // namespace cw::testing

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: client_move_peer DATA_FOLDER SEED CODE...\n";
    return 2;
  }
  try {
    return cw::testing::MoveForever(argv[1], static_cast<unsigned>(std::stoul(argv[2])),
                                    std::vector<std::string>(argv + 3, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
