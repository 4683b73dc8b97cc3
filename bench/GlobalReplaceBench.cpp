// A global replace of the last name SMITH by SMYTHE over every client of a demo
// office of 100,000 clients, through RunGlobalReplace, against the same change
// made with SQLite directly on the record files.
//
// The demo generator writes names in mixed case ("Smith"), so the office is
// given its upper-case clients here: every second "Smith" becomes "SMITH" (some
// hundreds of clients, each with matters), beside the few clients the demo
// office holds as "SMITH" already. The other "Smith" clients must not change;
// both benchmarks check the number of rows they changed.
//
// RawSqlLastName does in one transaction, on a connection whose main database
// is yclient.lf with ycase.lf attached (synchronous=FULL, as the record
// manager's files are written):
//   1. UPDATE ... FROM: every matter whose key (client code and case suffix)
//      begins with the code of a client whose trimmed last name is 'SMITH'
//      gets the new First 10 Client Last and its client's CCA as Client Coord
//      Atty, in the record's bytes, and a new version;
//   2. every client whose trimmed last name is 'SMITH' gets the new last name
//      and First 6 Last Name in the record's bytes, the two key columns that
//      hold them (first six letters and code; last and first name, upper-cased
//      as the case-insensitive key keeps them) and a new version;
//   3. both files' change sequence moves on.
// The files then hold what the record manager would have written, but for
// each record's checksum, which SQL does not compute: the record manager then
// refuses those records (status 2) as changed behind its back. So SQL works
// only after the program's own runs: RawSqlLastName first checks that both
// ways leave the same bytes and keys, then times SQL, and runs last.
//
// ProgramLastName runs twice: on the office's local files (Local) and on the
// same office moved to a record server the benchmark starts (Server, made only
// when it runs).
//
// Each iteration times the replace SMITH -> SMYTHE only; the way back runs with
// the timer paused, through the program for ProgramLastName and through SQL for
// RawSqlLastName.
//
// Run with scripts/bench.sh replace (a Release build without sanitizers).
// Set CASEWRIGHT_BENCH_DIR to put the office on another disk (default: /tmp).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchOffice.h"
#include "bench/BenchServer.h"
#include "data/CWWDatModU.h"
#include "data/DM2U.h"
#include "grid/GlobalReplace.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "records/LoadedRecordManager.h"
#include "tools/setup/OfficeServerMove.h"

namespace {

constexpr int kClients = 100000;
constexpr char kFind[] = "SMITH";
constexpr char kReplace[] = "SMYTHE";

const cw::ReplaceField& LastNameEntry() {
  for (const cw::ReplaceField& field : cw::ReplaceFieldList()) {
    if (cw::ReplaceFieldName(field) == "Last Name") return field;
  }
  throw std::logic_error("no Last Name entry");
}

void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// yclient.lf with ycase.lf attached as "matters".
class RawFiles {
 public:
  explicit RawFiles(const std::string& data_folder) {
    Check(sqlite3_open_v2((data_folder + "/yclient.lf").c_str(), &db_, SQLITE_OPEN_READWRITE,
                          nullptr),
          db_, "open");
    sqlite3_busy_timeout(db_, 3000);
    Exec("ATTACH DATABASE '" + data_folder + "/ycase.lf' AS matters");
    Exec("PRAGMA main.synchronous=FULL; PRAGMA matters.synchronous=FULL");
  }
  ~RawFiles() {
    sqlite3_finalize(matters_);
    sqlite3_finalize(clients_);
    sqlite3_close(db_);
  }
  RawFiles(const RawFiles&) = delete;
  RawFiles& operator=(const RawFiles&) = delete;

  // The replace of the head comment; answers the number of clients changed.
  int Replace(const std::string& find, const std::string& replace) {
    const std::string last = cw::PadText(replace, 40);
    const std::string first6 = cw::ToUpperAscii(last.substr(0, 6));
    const std::string first10 = cw::ToUpperAscii(last.substr(0, 10));
    const std::string folded = cw::ToUpperAscii(last);  // the replacement is ASCII
    Prepare(&matters_,
            "UPDATE matters.records AS m SET"
            "  version = (SELECT change_sequence + 1 FROM matters.counters),"
            "  data = CAST(substr(m.data, 1, 129) || ?2 || substr(c.data, 370, 4)"
            "              || substr(m.data, 144) AS BLOB)"
            " FROM main.records AS c"
            " WHERE trim(CAST(substr(c.data, 48, 40) AS TEXT)) = ?1"
            "   AND m.key1 > c.key1 AND m.key1 < CAST(c.key1 || X'FF' AS BLOB)");
    Prepare(&clients_,
            "UPDATE main.records SET"
            "  version = (SELECT change_sequence + 1 FROM main.counters),"
            "  data = CAST(substr(data, 1, 11) || ?2 || substr(data, 18, 30) || ?3"
            "              || substr(data, 88) AS BLOB),"
            "  key2 = CAST(?2 || substr(key2, 7) AS BLOB),"
            "  key3 = CAST(?4 || substr(key3, 41) AS BLOB)"
            " WHERE trim(CAST(substr(data, 48, 40) AS TEXT)) = ?1");
    Exec("BEGIN IMMEDIATE");
    BindText(matters_, 1, find);
    BindBlob(matters_, 2, first10);
    Step(matters_);
    BindText(clients_, 1, find);
    BindBlob(clients_, 2, first6);
    BindBlob(clients_, 3, last);
    BindBlob(clients_, 4, folded);
    Step(clients_);
    const int changed = sqlite3_changes(db_);
    Exec(
        "UPDATE main.counters SET change_sequence = change_sequence + 1;"
        "UPDATE matters.counters SET change_sequence = change_sequence + 1; COMMIT");
    return changed;
  }

  // A digest of every record's bytes and keys (not its version) in both files.
  std::size_t Digest() {
    std::size_t digest = 0;
    for (const char* sql :
         {"SELECT position, data, key1, key2, key3 FROM main.records ORDER BY position",
          "SELECT position, data, key1 FROM matters.records ORDER BY position"}) {
      sqlite3_stmt* statement = nullptr;
      Check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), db_, sql);
      while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
          const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
          const std::string value(
              bytes != nullptr ? bytes : "",
              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
          digest = digest * 1000003 ^ std::hash<std::string>()(value);
        }
      }
      sqlite3_finalize(statement);
    }
    return digest;
  }

 private:
  void Exec(const std::string& sql) {
    Check(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), db_, sql.c_str());
  }
  void Prepare(sqlite3_stmt** statement, const char* sql) {
    if (*statement == nullptr)
      Check(sqlite3_prepare_v2(db_, sql, -1, statement, nullptr), db_, sql);
  }
  static void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }
  static void BindBlob(sqlite3_stmt* statement, int index, const std::string& bytes) {
    sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
  }
  void Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      Check(rc, db_, "update");
    }
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* matters_ = nullptr;
  sqlite3_stmt* clients_ = nullptr;
};

// The grid's client table and the data modules, open as the grid view has them.
struct GridTables {
  GridTables(cw::LoadedRecordManager& manager, const std::string& data_folder)
      : dm(manager, data_folder), dm2(manager, data_folder), clients(manager) {
    clients.SetTableName(dm.TableName("yclient.lf", "YCLIENT"));
    clients.SetKeyNumber(3);  // name order: renamed clients move in the walk
    clients.Open();
    dm.Client1_.Open();
  }

  // Rows changed; a failed run throws.
  int Replace(const std::string& find, const std::string& replace) {
    const cw::ReplaceResult result = cw::RunGlobalReplace(
        {&LastNameEntry(), find, replace, "", "", false}, clients, {}, dm, dm2);
    if (!result.succeeded) throw std::runtime_error("the replace failed");
    return result.changed;
  }

  cw::TDM dm;
  cw::TDM2 dm2;
  cw::Table clients;
};

// A demo office with its upper-case Smiths; with a `server`, moved onto it.
struct Office {
  explicit Office(const std::string& name, const cw::bench::BenchServer* server = nullptr) {
    cw::SetMessageBoxService(&boxes);
    demo = std::make_unique<cw::bench::DemoOffice>(name, kClients, manager);
    data_folder = demo->data_folder();
    MakeUpperCaseSmiths();
    if (server != nullptr) cw::setup::MoveOfficeToServer(data_folder, server->conninfo(), false);
  }
  ~Office() { cw::SetMessageBoxService(nullptr); }

  void MakeUpperCaseSmiths() {
    cw::TDM dm(manager, data_folder);
    cw::TDM2 dm2(manager, data_folder);
    cw::Table clients(manager);
    clients.SetTableName(dm.TableName("yclient.lf", "YCLIENT"));
    clients.SetKeyNumber(1);
    clients.Open();
    dm2.CWDatabase.StartTransaction();
    int smiths = 0;
    for (; !clients.Eof(); clients.Next()) {
      const std::string last_name = clients.FieldByName("Client Last Name").AsString();
      if (last_name == kFind) ++upper_case;
      if (last_name != "Smith") continue;
      if (smiths++ % 2 != 0) {
        ++mixed_case;
        continue;
      }
      clients.Edit();
      clients.FieldByName("Client Last Name").SetAsString(kFind);
      clients.FieldByName("First 6 Last Name").SetAsString(kFind);
      clients.Post();
      ++upper_case;
    }
    dm2.CWDatabase.Commit();
  }

  // Both ways from the same office leave the same records and keys.
  // REQUIRES: the clients are as MakeUpperCaseSmiths left them.
  void CheckBothWaysAgree() {
    std::size_t by_program = 0;
    {
      GridTables grid(manager, data_folder);
      const int changed = grid.Replace(kFind, kReplace);
      if (changed != upper_case)
        throw std::runtime_error("the replace changed " + std::to_string(changed) +
                                 " clients, not " + std::to_string(upper_case));
    }
    RawFiles raw(data_folder);
    by_program = raw.Digest();
    if (raw.Replace(kReplace, kFind) != upper_case || raw.Replace(kFind, kReplace) != upper_case ||
        raw.Digest() != by_program || raw.Replace(kReplace, kFind) != upper_case) {
      throw std::runtime_error("SQL and the program disagree");
    }
  }

  cw::bench::SilentBoxes boxes;
  cw::LoadedRecordManager manager;
  std::unique_ptr<cw::bench::DemoOffice> demo;
  bool checked_both_ways = false;  // CheckBothWaysAgree ran: SQL has written the records
  std::string data_folder;
  int upper_case = 0;
  int mixed_case = 0;
};

Office& LocalOffice() {
  static Office office("casewright-replace-bench");
  return office;
}

Office& ServerOffice() {
  static struct {
    cw::bench::BenchServer server;
    Office office{"casewright-replace-bench-server", &server};
  } bound;
  return bound.office;
}

void ProgramLastName(benchmark::State& state, Office& (*office_of)()) {
  Office& office = office_of();
  GridTables grid(office.manager, office.data_folder);
  for (auto _ : state) {
    try {
      if (grid.Replace(kFind, kReplace) != office.upper_case) state.SkipWithError("wrong count");
      state.PauseTiming();
      if (grid.Replace(kReplace, kFind) != office.upper_case)
        state.SkipWithError("wrong count on the way back");
      state.ResumeTiming();
    } catch (const std::runtime_error& failure) {
      const std::string why =
          std::string(failure.what()) + "; the program said: " + office.boxes.last;
      state.SkipWithError(why.c_str());
      break;
    }
  }
  state.counters["changed"] = office.upper_case;
  state.counters["unchanged Smith"] = office.mixed_case;
}

void RawSqlLastName(benchmark::State& state) {
  Office& office = LocalOffice();
  if (!office.checked_both_ways) {
    office.CheckBothWaysAgree();
    office.checked_both_ways = true;
  }
  RawFiles raw(office.data_folder);
  for (auto _ : state) {
    if (raw.Replace(kFind, kReplace) != office.upper_case) state.SkipWithError("wrong count");
    state.PauseTiming();
    raw.Replace(kReplace, kFind);
    state.ResumeTiming();
  }
  state.counters["changed"] = office.upper_case;
}

}  // namespace

BENCHMARK_CAPTURE(ProgramLastName, Local, &LocalOffice)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ProgramLastName, Server, &ServerOffice)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RawSqlLastName)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
