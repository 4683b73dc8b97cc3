// What the grid view costs a user on a demo office of 250 clients and on a
// generated one of 100,000, driven as the user drives it (offscreen):
//   OpenGrid           the grid view made, placed, shown on the remembered
//                      client (one half-way through the codes) and its first
//                      screenful painted, then closed;
//   SortByName/ByCode  a click on the Name (Code) button of the sort box until
//                      the first screen in that order is painted;
//   IncrementalSearch  a client's code typed into the incremental search box,
//                      each key moving the current row, until it is painted;
//   SearchClients      Search for the last names starting "smi": the criteria
//                      dialog filled in and OK pressed, then every match read
//                      from the whole table; with "Only show found records"
//                      unticked (the matches selected) and ticked (the grid
//                      shows them alone, and they are selected too).
// The goal: opening and the first screen take the same order of time on both
// offices, as the rows are read lazily.
//
// Run with scripts/bench.sh grid (a Release build without sanitizers).
// Set CASEWRIGHT_BENCH_DIR to put the offices on another disk (default: /tmp);
// they are made once per run and removed at its end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/StartupValues.h"
#include "bench/BenchOffice.h"
#include "data/CWWDatModU.h"
#include "data/DM2U.h"
#include "data/TableModel.h"
#include "grid/ClientGridU.h"
#include "grid/ClientGridView.h"
#include "grid/ReplaceLog.h"
#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"
#include "records/LoadedRecordManager.h"

namespace {

constexpr int kTargets = 16;
// The grid as the client screen places it at the default size.
constexpr double kFontPoints = 7.0;
constexpr int kWidth = 1100;
constexpr char kSearchField[] = "Client Last Name";
constexpr char kSearchValue[] = "smi";

// Counts the paint events of a widget.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

cw::ClientGridView* ViewOf(cw::TClientGridF& grid) {
  return grid.findChild<cw::ClientGridView*>("ClientGrid");
}

// Processes events until the grid's view has painted rows; false when it has
// none to paint.
bool PaintFirstScreen(cw::TClientGridF& grid, PaintCounter& counter) {
  cw::ClientGridView* view = ViewOf(grid);
  const int before = counter.paints;
  for (int round = 0; round < 100; ++round) {
    QCoreApplication::processEvents();
    if (view->Rows() != nullptr && view->Rows()->rowCount() > 0 && counter.paints > before) {
      return true;
    }
  }
  if (view->Rows() == nullptr || view->Rows()->rowCount() == 0) return false;
  view->viewport()->repaint();
  return counter.paints > before;
}

// One office, its data modules and what the grid view is handed.
struct Office {
  explicit Office(int clients) {
    demo = std::make_unique<cw::bench::DemoOffice>(
        "casewright-grid-bench-" + std::to_string(clients), clients, manager);
    data_folder = demo->data_folder();

    dm = std::make_unique<cw::TDM>(manager, data_folder);
    dm2 = std::make_unique<cw::TDM2>(manager, data_folder);
    values.data_folder = data_folder;
    for (std::string& right : values.rights.file)
      right = "Y";
    for (std::string& right : values.rights.report)
      right = "Y";
    PickTargets();
    remembered_code = codes[codes.size() / 2];
  }
  ~Office() {
    grid.reset();
    dm2.reset();
    dm.reset();
  }

  // Client codes spread evenly over the code order.
  void PickTargets() {
    cw::Table clients(manager);
    clients.SetTableName(data_folder + "/yclient.lf;RES:YCLIENT");
    clients.Open();
    clients.SetKeyNumber(1);
    const std::int64_t count = clients.RecordCount();
    std::int64_t row = 0;
    for (clients.First(); !clients.Eof(); clients.Next(), ++row) {
      if (row % (count / kTargets) == 0 && codes.size() < kTargets)
        codes.push_back(clients.FieldByName("Client Code").AsString());
    }
  }

  // A grid view as the client screen opens it, not yet shown.
  std::unique_ptr<cw::TClientGridF> NewGrid() {
    auto made = std::make_unique<cw::TClientGridF>(
        cw::ClientGridContext{*dm, *dm2, values, replace_log, remembered_code});
    made->Place(kFontPoints, kWidth, 0, 0);
    return made;
  }

  // The grid view open on its first screen, kept for the benchmarks that work in it.
  cw::TClientGridF& OpenGrid() {
    if (grid) return *grid;
    grid = NewGrid();
    counter = new PaintCounter(ViewOf(*grid)->viewport());
    grid->show();
    PaintFirstScreen(*grid, *counter);
    return *grid;
  }

  cw::LoadedRecordManager manager;
  std::unique_ptr<cw::bench::DemoOffice> demo;
  std::string data_folder;
  std::unique_ptr<cw::TDM> dm;
  std::unique_ptr<cw::TDM2> dm2;
  cw::StartupValues values;
  cw::ReplaceLog replace_log;
  std::string remembered_code;
  std::vector<std::string> codes;  // trimmed
  std::unique_ptr<cw::TClientGridF> grid;
  PaintCounter* counter = nullptr;  // owned by the grid's viewport
};

// The offices of the run, by size; their grids go before the application.
std::map<int, std::unique_ptr<Office>>& Offices() {
  static std::map<int, std::unique_ptr<Office>> offices;
  return offices;
}

Office& OfficeOf(int clients) {
  auto& office = Offices()[clients];
  if (!office) office = std::make_unique<Office>(clients);
  return *office;
}

cw::bench::SilentBoxes& Boxes() {
  static cw::bench::SilentBoxes boxes;
  return boxes;
}

void OpenGrid(benchmark::State& state) {
  Office& office = OfficeOf(static_cast<int>(state.range(0)));
  office.grid.reset();  // the grid the other benchmarks keep open
  for (auto _ : state) {
    std::unique_ptr<cw::TClientGridF> grid = office.NewGrid();
    PaintCounter* counter = new PaintCounter(ViewOf(*grid)->viewport());
    grid->show();
    if (!PaintFirstScreen(*grid, *counter)) state.SkipWithError("no rows painted");
    state.PauseTiming();
    if (ViewOf(*grid)->CurrentText("Client Code") != office.remembered_code)
      state.SkipWithError("not on the remembered client");
    state.ResumeTiming();
    grid->close();
    grid->Client1_.Close();
  }
}

QRadioButton* SortButton(cw::TClientGridF& grid, const char* caption) {
  for (QRadioButton* button :
       grid.findChild<QGroupBox*>("RadioGroupSort")->findChildren<QRadioButton*>()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

// Clicks `to`, timed, and `back`, untimed; the current client stays.
void ClickSort(benchmark::State& state, const char* to, const char* back) {
  Office& office = OfficeOf(static_cast<int>(state.range(0)));
  cw::TClientGridF& grid = office.OpenGrid();
  QRadioButton* to_button = SortButton(grid, to);
  QRadioButton* back_button = SortButton(grid, back);
  QTest::mouseClick(back_button, Qt::LeftButton);
  PaintFirstScreen(grid, *office.counter);
  const std::string current = ViewOf(grid)->CurrentText("Client Code");
  for (auto _ : state) {
    QTest::mouseClick(to_button, Qt::LeftButton);
    if (!PaintFirstScreen(grid, *office.counter)) state.SkipWithError("no rows painted");
    state.PauseTiming();
    if (ViewOf(grid)->CurrentText("Client Code") != current)
      state.SkipWithError("the current client changed");
    QTest::mouseClick(back_button, Qt::LeftButton);
    PaintFirstScreen(grid, *office.counter);
    state.ResumeTiming();
  }
}

void SortByName(benchmark::State& state) {
  ClickSort(state, "Name", "Code");
}
void SortByCode(benchmark::State& state) {
  ClickSort(state, "Code", "Name");
}

void IncrementalSearch(benchmark::State& state) {
  Office& office = OfficeOf(static_cast<int>(state.range(0)));
  cw::TClientGridF& grid = office.OpenGrid();
  QTest::mouseClick(SortButton(grid, "Code"), Qt::LeftButton);
  auto* box = grid.findChild<QLineEdit*>("IncrementalSearchEdit");
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string& target = office.codes[next++ % office.codes.size()];
    box->clear();
    state.ResumeTiming();
    QTest::keyClicks(box, cw::ScreenText(target).toLower());
    if (!PaintFirstScreen(grid, *office.counter)) state.SkipWithError("no rows painted");
    state.PauseTiming();
    if (ViewOf(grid)->CurrentText("Client Code") != target)
      state.SkipWithError("the current row is not on the typed client");
    state.ResumeTiming();
  }
}

// Fills in the criteria dialog, once it is open, and presses OK.
void AnswerCriteriaDialog() {
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    auto* fields = dialog->findChild<QTreeWidget*>("FieldList");
    QTreeWidgetItem* item = fields->findItems(kSearchField, Qt::MatchExactly).value(0);
    fields->scrollToItem(item);
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {},
                      fields->visualItemRect(item).center());
    QTest::keyClicks(dialog->findChild<QLineEdit*>("SearchValueEdit"), kSearchValue);
    QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  });
}

void SearchClients(benchmark::State& state) {
  Office& office = OfficeOf(static_cast<int>(state.range(0)));
  const bool found_only = state.range(1) != 0;
  cw::TClientGridF& grid = office.OpenGrid();
  grid.findChild<QCheckBox*>("CBShowFoundOnly")->setChecked(found_only);
  auto* find = grid.findChild<QPushButton*>("BitBtnFind");
  auto* show_all = grid.findChild<QPushButton*>("BitBtn4");
  for (auto _ : state) {
    Boxes().last.clear();
    AnswerCriteriaDialog();
    QTest::mouseClick(find, Qt::LeftButton);
    if (!PaintFirstScreen(grid, *office.counter)) state.SkipWithError("no rows painted");
    state.PauseTiming();
    const bool found =
        found_only ? show_all->isEnabled() : !Boxes().last.empty() && std::isdigit(Boxes().last[0]);
    if (!found) state.SkipWithError("nothing found");
    if (show_all->isEnabled()) QTest::mouseClick(show_all, Qt::LeftButton);
    PaintFirstScreen(grid, *office.counter);
    state.ResumeTiming();
  }
  if (!found_only) state.SetLabel(Boxes().last.substr(0, Boxes().last.find(" records")));
}

}  // namespace

BENCHMARK(OpenGrid)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByName)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByCode)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(IncrementalSearch)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchClients)
    ->ArgsProduct({{250, 100000}, {0, 1}})
    ->ArgNames({"clients", "found_only"})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  cw::SetMessageBoxService(&Boxes());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Offices().clear();
  cw::SetMessageBoxService(nullptr);
  return 0;
}
