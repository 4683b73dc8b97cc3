// The dummy-receptor reallocation of the demo's DUMMY1 on an office of 100,000
// clients, with 10,000 dummy transactions added to its two dummy cases (the
// crash test's mix: fees with and without rate groups, costs, halves and
// thirds in tenths of an hour), each with two or three stale receptors.
//
// Each iteration times a whole run as the window makes it: the files opened,
// the case list built, every dummy of the added date reallocated (one
// record-manager transaction each: the dummy converted, its receptors deleted,
// new ones written) and the files closed. Every iteration after the first
// reallocates again what the one before left, the same amount of work: the
// receptors it deletes are those the last run wrote.
//
// Run with scripts/bench.sh reallocation (a Release build without sanitizers).
// Set CASEWRIGHT_BENCH_DIR to put the office on another disk (default: /tmp).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchOffice.h"
#include "platform/MessageBox.h"
#include "records/LoadedRecordManager.h"
#include "records/RecordFileLayer.h"
#include "reports/Reallocation.h"
#include "tests/reports/DummyTransactions.h"

namespace {

constexpr int kClients = 100000;
constexpr int kDummies = 10000;
constexpr char kClient[] = "DUMMY1";
constexpr char kDate[] = "500601";
constexpr char kWorkingDate[] = "450301";

struct Office {
  Office() {
    cw::SetMessageBoxService(&boxes);
    demo =
        std::make_unique<cw::bench::DemoOffice>("casewright-reallocation-bench", kClients, manager);
    data_folder = demo->data_folder();
    AddDummies();
  }
  ~Office() { cw::SetMessageBoxService(nullptr); }

  void AddDummies() {
    cw::RecordFileLayer writer(manager);
    constexpr int kFile = 40;
    writer.OpenRecordFile(kFile, data_folder + "/Fee.lf");
    writer.BeginTransaction();
    for (int i = 0; i < kDummies; ++i) {
      char sequence[9];
      std::snprintf(sequence, sizeof sequence, "92%06d", i);
      for (const cw::testing::Fee& fee : cw::testing::DummyWithStaleReceptors(i, sequence, kDate))
        writer.InsertRecord(kFile, cw::testing::FeeText(fee));
    }
    writer.CommitTransaction();
    writer.CloseRecordFile(kFile);
  }

  cw::bench::SilentBoxes boxes;
  cw::LoadedRecordManager manager;
  std::unique_ptr<cw::bench::DemoOffice> demo;
  std::string data_folder;
};

Office& TheOffice() {
  static Office office;
  return office;
}

void ReallocateDummyClient(benchmark::State& state) {
  Office& office = TheOffice();
  cw::RecordFileLayer layer(office.manager);
  for (auto _ : state) {
    cw::Reallocation run(layer, office.data_folder, kClient, kWorkingDate);
    run.OpenFiles();
    const int count = run.Process(run.BuildCaseList(), kDate, kDate, {});
    run.CloseFiles();
    if (count != kDummies) state.SkipWithError("wrong count");
  }
  state.counters["dummies"] = kDummies;
  state.counters["per dummy"] = benchmark::Counter(
      kDummies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(ReallocateDummyClient)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
