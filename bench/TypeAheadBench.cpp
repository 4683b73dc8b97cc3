// What a keystroke in the client screen's code and name boxes costs with their
// drop-down lists open, on a demo office of 250 clients and on a generated one
// of 100,000: typing one more character of a client spread over the list, and
// the first character, which opens the list. The real client panel is driven,
// so the cost includes the delinquent-notes check; the offices have a note for
// every tenth client, as an office's notes grow with its clients.
//
// Run with scripts/bench.sh typeahead (a Release build without sanitizers).
// Set CASEWRIGHT_BENCH_DIR to put the offices on another disk (default: /tmp);
// they are made once per run and removed at its end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "app/StartupValues.h"
#include "bench/BenchOffice.h"
#include "client/ClientLookU.h"
#include "data/CWWDatModU.h"
#include "data/ClientTexts.h"
#include "lookups/LookupDropDown.h"
#include "platform/qt/RecordText.h"
#include "records/LoadedRecordManager.h"
#include "records/RecordFileLayer.h"
#include "records/RecordFileService.h"

namespace {

constexpr int kNotesFile = 60;
constexpr int kTargets = 16;

// One office with the client panel attached to it.
struct Office {
  explicit Office(int clients) {
    demo = std::make_unique<cw::bench::DemoOffice>(
        "casewright-typeahead-bench-" + std::to_string(clients), clients, manager);
    data_folder = demo->data_folder();

    dm = std::make_unique<cw::TDM>(manager, data_folder);
    layer = std::make_unique<cw::RecordFileLayer>(manager);
    values.data_folder = data_folder;
    for (std::string& right : values.rights.file)
      right = "Y";
    for (std::string& right : values.rights.report)
      right = "Y";
    AddNotesAndPickTargets();
  }
  ~Office() {
    panel.reset();
    layer.reset();
    dm.reset();
  }

  // A note for every tenth client in code order; the targets are clients spread
  // evenly over each order.
  void AddNotesAndPickTargets() {
    cw::Table clients(manager);
    clients.SetTableName(data_folder + "/yclient.lf;RES:YCLIENT");
    clients.Open();
    clients.SetKeyNumber(1);
    const std::int64_t count = clients.RecordCount();
    layer->OpenRecordFile(kNotesFile, data_folder + "/note.lf");
    layer->BeginTransaction();
    std::int64_t row = 0;
    for (clients.First(); !clients.Eof(); clients.Next(), ++row) {
      const std::string code = clients.FieldByName("Client Code").RawText();
      if (row % 10 == 0) layer->InsertRecord(kNotesFile, code + std::string(86, ' '));
      if (row % (count / kTargets) == 0 && codes.size() < kTargets) codes.push_back(code);
    }
    layer->CommitTransaction();
    layer->CloseRecordFile(kNotesFile);
    clients.SetKeyNumber(3);
    row = 0;
    for (clients.First(); !clients.Eof(); clients.Next(), ++row) {
      const std::string last = clients.FieldByName("Client Last Name").AsString();
      if (row % (count / kTargets) == 0 && names.size() < kTargets && !last.empty()) {
        // Up to the first letter of the first name, past the comma.
        const std::string name =
            cw::LastCommaFirst(clients.FieldByName("Client First Name").AsString(), last);
        names.push_back(name.substr(0, std::min(name.size(), last.size() + 3)));
      }
    }
  }

  // A client panel as the screen makes it, its tables open and lists made.
  cw::TClientLookF& NewPanel() {
    panel = std::make_unique<cw::TClientLookF>();
    panel->Attach(dm.get(), &values, layer.get(), &record_files);
    panel->CodeBoxEntered();
    return *panel;
  }
  cw::TClientLookF& Panel() { return panel ? *panel : NewPanel(); }

  cw::LoadedRecordManager manager;
  cw::LocalRecordFileService record_files{*cw::Env::Default()};
  std::unique_ptr<cw::bench::DemoOffice> demo;
  std::string data_folder;
  std::unique_ptr<cw::TDM> dm;
  std::unique_ptr<cw::RecordFileLayer> layer;
  cw::StartupValues values;
  std::unique_ptr<cw::TClientLookF> panel;
  std::vector<std::string> codes;  // raw, padded
  std::vector<std::string> names;
};

// The offices of the run, by size; their panels go before the application.
std::map<int, std::unique_ptr<Office>>& Offices() {
  static std::map<int, std::unique_ptr<Office>> offices;
  return offices;
}

Office& OfficeOf(int clients) {
  auto& office = Offices()[clients];
  if (!office) office = std::make_unique<Office>(clients);
  return *office;
}

QString Trimmed(const std::string& text) {
  return cw::ScreenText(text).trimmed();
}

// Types the last character of each target in turn into `box`, the rest of it
// typed beforehand with the list open.
void TypeOneMore(benchmark::State& state, QLineEdit* box, cw::LookupDropDown* list,
                 const std::vector<std::string>& targets) {
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = Trimmed(targets[next++ % targets.size()]);
    box->clear();
    QTest::keyClicks(box, target.left(target.size() - 1));
    if (!list->IsOpen()) state.SkipWithError("the list did not open");
    state.ResumeTiming();
    QTest::keyClick(box, target.back().toLatin1());
  }
}

void TypeIntoCodeBox(benchmark::State& state) {
  Office& office = OfficeOf(static_cast<int>(state.range(0)));
  cw::TClientLookF& panel = office.Panel();
  TypeOneMore(state, panel.ClientCode(), panel.CodeList(), office.codes);
}

void TypeIntoNameBox(benchmark::State& state) {
  Office& office = OfficeOf(static_cast<int>(state.range(0)));
  cw::TClientLookF& panel = office.Panel();
  TypeOneMore(state, panel.ClientName(), panel.NameList(), office.names);
}

// The first character typed into a new panel's box: the list is made, opened
// and pointed at the text.
void OpenList(benchmark::State& state, bool code_box) {
  Office& office = OfficeOf(static_cast<int>(state.range(0)));
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cw::TClientLookF& panel = office.NewPanel();
    QLineEdit* box = code_box ? panel.ClientCode() : panel.ClientName();
    const std::vector<std::string>& targets = code_box ? office.codes : office.names;
    const QString target = Trimmed(targets[next++ % targets.size()]);
    state.ResumeTiming();
    QTest::keyClick(box, target.front().toLatin1());
    state.PauseTiming();
    if (!(code_box ? panel.CodeList() : panel.NameList())->IsOpen()) {
      state.SkipWithError("the list did not open");
    }
    state.ResumeTiming();
  }
}

void OpenCodeList(benchmark::State& state) {
  OpenList(state, true);
}
void OpenNameList(benchmark::State& state) {
  OpenList(state, false);
}

}  // namespace

BENCHMARK(TypeIntoCodeBox)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeIntoNameBox)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCodeList)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenNameList)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Offices().clear();
  return 0;
}
