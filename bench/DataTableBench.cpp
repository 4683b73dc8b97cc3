// The data tables over a client file of 100,000 clients: how soon a grid over it
// shows its first screenful, and a full scan in name order (key 3) through a
// table against the record manager's own Get Next loop over the same file.
//
// Run with scripts/bench.sh data (a Release build without sanitizers).
// Set CASEWRIGHT_BENCH_DIR to put the files on another disk (default: /tmp).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "data/Database.h"
#include "data/TableModel.h"
#include "records/LoadedRecordManager.h"
#include "records/RecordManagerApi.h"
#include "tools/setup/SetupEnvironment.h"

namespace {

// The number of clients FillClients inserts, and the count that both scans must reach.
constexpr int kClients = 100000;

// Built once, on first use, through TheOffice. The folder is removed first, so each run starts
// from empty files, and it is removed again when the static object is destroyed at exit.
struct Office {
  Office() {
    const char* base = std::getenv("CASEWRIGHT_BENCH_DIR");
    root = std::string(base != nullptr ? base : "/tmp") + "/casewright-data-bench";
    std::filesystem::remove_all(root);
    cw::setup::InitOptions options;
    options.root = root;
    options.binding = &manager;
    data_folder = cw::setup::InitEnvironment(options).paths.data_folder;
    FillClients();
  }
  ~Office() { std::filesystem::remove_all(root); }

  // The table is returned unopened; callers open it or hand it to a model. Key 1 is code order and
  // key 3 is name order.
  std::unique_ptr<cw::Table> Clients(int key_number) {
    auto table = std::make_unique<cw::Table>(manager);
    table->SetTableName(data_folder + "/yclient.lf;RES:YCLIENT");
    table->SetKeyNumber(key_number);
    return table;
  }

  void FillClients() {
    static const char* const kLast[] = {"Smith", "Jones",  "Brown",   "Taylor", "Wilson",
                                        "Evans", "Thomas", "Roberts", "Walker", "White"};
    // The fixed seed gives the same names every run. A last name is, for example, Smith followed
    // by a number from 0 to 499. The codes C100000 to C199999 are unique.
    std::mt19937 random(7);
    cw::Database database(manager);
    database.Connect();
    auto clients = Clients(1);
    clients->Open();
    // All 100,000 inserts share one transaction with a single commit.
    database.StartTransaction();
    for (int number = 0; number < kClients; ++number) {
      clients->Insert();
      clients->FieldByName("Client Code").SetAsString("C" + std::to_string(100000 + number));
      clients->FieldByName("Client Last Name")
          .SetAsString(std::string(kLast[random() % 10]) + std::to_string(random() % 500));
      clients->FieldByName("Client First Name")
          .SetAsString("First" + std::to_string(random() % 300));
      clients->FieldByName("City").SetAsString("Springfield");
      clients->Post();
    }
    database.Commit();
  }

  cw::LoadedRecordManager manager;
  std::string root;
  std::string data_folder;
};

Office& TheOffice() {
  static Office office;
  return office;
}

void ModelFirstScreenful(benchmark::State& state) {
  Office& office = TheOffice();
  // The table is made outside the loop, so an iteration times only building the model and its
  // first fetchMore.
  auto source = office.Clients(3);
  for (auto _ : state) {
    cw::TableModel model(*source);
    model.fetchMore(QModelIndex());
    benchmark::DoNotOptimize(model.rowCount());
  }
}

void TableScanInNameOrder(benchmark::State& state) {
  Office& office = TheOffice();
  auto table = office.Clients(3);
  // The table is opened once; each iteration rewinds it with First.
  table->Open();
  for (auto _ : state) {
    int rows = 0;
    for (table->First(); !table->Eof(); table->Next())
      ++rows;
    if (rows != kClients) state.SkipWithError("wrong row count");
  }
}

void EngineScanInNameOrder(benchmark::State& state) {
  Office& office = TheOffice();
  cw::PositionBlock block{};
  // The 256-byte key buffer holds the file path followed by zero bytes, and 255 is passed as its
  // length.
  std::string key(256, '\0');
  std::string path = office.data_folder + "/yclient.lf";
  key.replace(0, path.size(), path);
  std::uint16_t length = 0;
  office.manager.Call(RM_OPEN, block.data(), nullptr, &length, key.data(), 255, 0);
  std::string record(393, '\0');
  for (auto _ : state) {
    int rows = 0;
    // The length is reset before every call because it is passed by pointer and may come back
    // changed.
    length = 393;
    int status =
        office.manager.Call(RM_GET_FIRST, block.data(), record.data(), &length, key.data(), 255, 3);
    // Any nonzero status ends the loop, whether end of file or error; the row check then catches a
    // scan that stopped early.
    while (status == 0) {
      ++rows;
      length = 393;
      status = office.manager.Call(RM_GET_NEXT, block.data(), record.data(), &length, key.data(),
                                   255, 3);
    }
    if (rows != kClients) state.SkipWithError("wrong row count");
  }
  // The file is closed once, after every iteration has run.
  office.manager.Call(RM_CLOSE, block.data(), nullptr, &length, key.data(), 255, 0);
}

}  // namespace

BENCHMARK(ModelFirstScreenful)->Unit(benchmark::kMillisecond);
BENCHMARK(TableScanInNameOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineScanInNameOrder)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
