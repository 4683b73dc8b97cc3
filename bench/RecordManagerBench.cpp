// The record manager against SQLite used directly, doing the same work on the
// same data: 100,000 records of 393 bytes with three keys (an auto-increment
// number, a unique 7-character code, and last + first name, case-insensitive
// with duplicates), as the suite's client file has. Our side runs twice: on
// a local folder and on a folder bound to a record server the benchmark starts
// (Local... and Server... below; the server side is made only when one of its
// benchmarks runs).
//
// Run with scripts/bench.sh recmgr: a Release build without sanitizers, so that
// the library beside the program is the optimised one.
// Set CASEWRIGHT_BENCH_DIR to put the files on another disk (default: /tmp).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchServer.h"
#include "records/RecordManagerApi.h"
#include "records/RecordManagerLoader.h"

namespace {

// Each side's file is filled with kRecords client records once; each insert iteration adds
// kInserted more.
constexpr int kRecords = 100000;
constexpr int kInserted = 10000;
// The code starts at byte 4, after the four-byte auto-increment number; the name field runs 70
// bytes from byte 17, the last name in its first 40 and the first name in the next 30.
constexpr uint16_t kRecordLength = 393;
constexpr int kCodeAt = 4, kCodeLength = 7;
constexpr int kNameAt = 17, kNameLength = 70;  // last name (40) and first name (30)

// The modulus keeps the number to six digits, so every code is "C" plus six digits, exactly
// kCodeLength: 42 gives "C000042", 200000 gives "C200000".
std::string Code(int number) {
  char code[16];
  std::snprintf(code, sizeof code, "C%06d", number % 1000000);
  return code;
}

// A client record: number, code, names drawn from a few hundred, filler.
std::string ClientRecord(int number, std::mt19937& random) {
  // Mixed case on purpose: the name key and the folded SQLite column must both treat "jones" and
  // "Jones" alike. Ten stems with a suffix of 0 to 39 give 400 last names, with 300 first names,
  // so the name key holds many duplicates.
  static const char* const kLast[] = {"Smith", "jones",  "Brown",   "TAYLOR", "wilson",
                                      "Evans", "Thomas", "Roberts", "Walker", "White"};
  std::string record(kRecordLength, ' ');
  // The auto-increment field starts at zero in every record, on both sides.
  uint32_t zero = 0;
  std::memcpy(record.data(), &zero, 4);
  record.replace(kCodeAt, kCodeLength, Code(number));
  std::string last = std::string(kLast[random() % 10]) + std::to_string(random() % 40);
  std::string first = "First" + std::to_string(random() % 300);
  record.replace(kNameAt, last.size(), last);
  record.replace(kNameAt + 40, first.size(), first);
  // Filler from byte 100 to the end is a letter pattern that depends only on the number, so the
  // same number always yields the same filler.
  for (int i = 100; i < kRecordLength; ++i)
    record[i] = static_cast<char>('a' + (number + i) % 26);
  return record;
}

// Uppercases byte by byte so SQLite's plain BLOB index orders names as the case-insensitive key
// does; the cast to unsigned char keeps bytes above 127 valid for std::toupper.
std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return folded;
}

// Throws instead of returning, so a failure inside a static setup object or a benchmark loop stops
// the run with the given message.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// Builds the create buffer as little-endian 16-bit fields: record length, 4096, and 3 for the
// keys. Then one 16-byte block per segment follows. Four segments make three keys because
// RM_KEY_SEGMENTED joins the last-name segment to the first-name one after it. Positions are
// 1-based, hence the +1 on each offset.
std::string CreateBuffer() {
  auto put16 = [](std::string* s, uint16_t v) {
    s->push_back(static_cast<char>(v & 0xFF));
    s->push_back(static_cast<char>(v >> 8));
  };
  std::string buffer;
  put16(&buffer, kRecordLength);
  put16(&buffer, 4096);
  put16(&buffer, 3);
  buffer += std::string(3, '\0') + '\1' + std::string(6, '\0');
  struct Segment {
    uint16_t position, length, flags;
    uint8_t type;
  };
  const Segment segments[] = {
      {1, 4, RM_KEY_EXTENDED_TYPE, RM_TYPE_AUTOINCREMENT},
      {kCodeAt + 1, kCodeLength, RM_KEY_EXTENDED_TYPE, RM_TYPE_STRING},
      {kNameAt + 1, 40,
       RM_KEY_EXTENDED_TYPE | RM_KEY_SEGMENTED | RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE |
           RM_KEY_CASE_INSENSITIVE,
       RM_TYPE_STRING},
      {kNameAt + 41, 30,
       RM_KEY_EXTENDED_TYPE | RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE | RM_KEY_CASE_INSENSITIVE,
       RM_TYPE_STRING}};
  for (const Segment& s : segments) {
    put16(&buffer, s.position);
    put16(&buffer, s.length);
    put16(&buffer, s.flags);
    buffer += std::string(4, '\0') + static_cast<char>(s.type) + std::string(5, '\0');
  }
  return buffer;
}

// Our library through its C entry points, as the program calls it.
class Ours {
 public:
  explicit Ours(const std::string& path) {
    cw::RecordManagerLoader& library = cw::RecordManagerLoader::Instance();
    Check(library.Loaded(), "librecmgr.so not found beside the program");
    std::string create = CreateBuffer();
    // RM_CREATE_REPLACE in the key-number slot replaces any file left at the path; the file is
    // then opened for every later call through this object.
    Check(Call(RM_CREATE, create.data(), create.size(), path, RM_CREATE_REPLACE) == 0, "create");
    Check(Call(RM_OPEN, nullptr, 0, path, 0) == 0, "open");
  }
  ~Ours() { Call(RM_CLOSE, nullptr, 0, "", 0); }

  // The key buffer is zero-filled and truncated one byte short of its size, so a long key still
  // ends in a NUL. length_ is a member rather than a local because the library receives its
  // address and may write through it.
  int Call(uint16_t operation, void* data, size_t length, const std::string& key,
           int8_t keyNumber) {
    std::memset(key_, 0, sizeof key_);
    std::memcpy(key_, key.data(), std::min(key.size(), sizeof key_ - 1));
    length_ = static_cast<uint16_t>(length);
    return cw::RecordManagerLoader::Instance().Call(operation, block_.data(), data, &length_, key_,
                                                    255, keyNumber);
  }
  // Every read lands in record_; value is the key to search for, empty for first and next.
  int Get(uint16_t operation, int8_t key, const std::string& value = "") {
    return Call(operation, record_, sizeof record_, value, key);
  }

  char record_[kRecordLength];

 private:
  // The position block carries the open file and current position between calls; RM_GET_NEXT
  // depends on the block RM_GET_FIRST left, so each Ours serves one file.
  cw::PositionBlock block_{};
  char key_[RM_KEY_BUFFER_SIZE];
  uint16_t length_ = 0;
};

// SQLite used directly with prepared statements: the same records, keys as
// columns with an index each, the same journal and synchronous settings.
class Raw {
 public:
  // Deletes any earlier database. DELETE journaling with FULL sync matches the durability the
  // library is measured with. An INTEGER PRIMARY KEY given NULL gets the next id, the counterpart
  // of the auto-increment key.
  explicit Raw(const std::string& path) {
    std::filesystem::remove(path);
    Check(sqlite3_open(path.c_str(), &db_) == SQLITE_OK, "raw open");
    Exec(
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
        "CREATE TABLE clients(id INTEGER PRIMARY KEY, code BLOB NOT NULL, name BLOB NOT NULL,"
        " data BLOB NOT NULL);"
        "CREATE UNIQUE INDEX clients_code ON clients(code);"
        "CREATE INDEX clients_name ON clients(name);");
    // Statements are prepared once and reset after each use, so the timed loops pay no SQL
    // parsing.
    insert_ = Prepare("INSERT INTO clients VALUES(NULL, ?1, ?2, ?3)");
    walk_ = Prepare("SELECT data FROM clients ORDER BY code");
    equal_ = Prepare("SELECT data FROM clients WHERE code = ?1");
  }
  ~Raw() {
    // Statements are finalized before sqlite3_close, which refuses to close a connection that
    // still has open statements.
    for (sqlite3_stmt* statement : {insert_, walk_, equal_})
      sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0, sql); }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
    return statement;
  }
  // The name column gets all 70 bytes, padding included, uppercased. SQLITE_STATIC requires the
  // bound buffers to outlive the step; name and record stay alive until after the reset.
  void Insert(const std::string& record) {
    std::string name = Folded(record.substr(kNameAt, kNameLength));
    sqlite3_bind_blob(insert_, 1, record.data() + kCodeAt, kCodeLength, SQLITE_STATIC);
    sqlite3_bind_blob(insert_, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insert_, 3, record.data(), kRecordLength, SQLITE_STATIC);
    Check(sqlite3_step(insert_) == SQLITE_DONE, "raw insert");
    sqlite3_reset(insert_);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_;
  sqlite3_stmt* walk_;
  sqlite3_stmt* equal_;
  char record_[kRecordLength];
};

// A fresh folder in $CASEWRIGHT_BENCH_DIR (default /tmp).
std::string MakeFolder() {
  const char* configured = std::getenv("CASEWRIGHT_BENCH_DIR");
  std::string pattern = std::string(configured ? configured : "/tmp") + "/casewright-bench-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, hence the writable data() of the string that is then
  // returned.
  Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  return pattern;
}

// Each record is generated once and inserted into both stores, each in a single transaction, so
// the two hold identical data. The same generator then shuffles the codes into a fixed random
// lookup order.
struct Data {
  Data() {
    folder = MakeFolder();
    ours = std::make_unique<Ours>(folder + "/clients.lf");
    raw = std::make_unique<Raw>(folder + "/clients.db");
    std::mt19937 random(42);
    Check(ours->Call(RM_BEGIN_TRANSACTION, nullptr, 0, "", 0) == 0, "begin");
    raw->Exec("BEGIN");
    for (int i = 0; i < kRecords; ++i) {
      std::string record = ClientRecord(i, random);
      Check(ours->Call(RM_INSERT, record.data(), record.size(), "", 0) == 0, "insert");
      raw->Insert(record);
    }
    Check(ours->Call(RM_END_TRANSACTION, nullptr, 0, "", 0) == 0, "end");
    raw->Exec("COMMIT");
    for (int i = 0; i < kRecords; ++i)
      codes.push_back(Code(i));
    std::shuffle(codes.begin(), codes.end(), random);
  }
  ~Data() {
    // Both files are closed before their folder is removed.
    ours.reset();
    raw.reset();
    std::filesystem::remove_all(folder);
  }

  std::string folder;
  std::unique_ptr<Ours> ours;
  std::unique_ptr<Raw> raw;
  std::vector<std::string> codes;
  int nextNumber = kRecords;
};

// Built on first use by any Local or Raw benchmark, before its timed loop, so loading is never
// timed.
Data& Shared() {
  static Data data;
  return data;
}

// The same records through our library in a folder bound to a record server.
struct ServerData {
  // The folder is bound to the server before the file is created, so every call through this Ours
  // goes through the server. Seed 42 reproduces the local records exactly.
  ServerData() : folder(MakeFolder()) {
    server.Bind(folder);
    ours = std::make_unique<Ours>(folder + "/clients.lf");
    std::mt19937 random(42);
    Check(ours->Call(RM_BEGIN_TRANSACTION, nullptr, 0, "", 0) == 0, "begin");
    for (int i = 0; i < kRecords; ++i) {
      std::string record = ClientRecord(i, random);
      Check(ours->Call(RM_INSERT, record.data(), record.size(), "", 0) == 0, "server insert");
    }
    Check(ours->Call(RM_END_TRANSACTION, nullptr, 0, "", 0) == 0, "end");
  }
  ~ServerData() {
    ours.reset();
    std::filesystem::remove_all(folder);
  }

  cw::bench::BenchServer server;
  std::string folder;
  std::unique_ptr<Ours> ours;
};

Ours& LocalFile() {
  return *Shared().ours;
}

Ours& ServerFile() {
  static ServerData data;
  return *data.ours;
}

void OursGetNext(benchmark::State& state, Ours& (*file)()) {
  Ours& ours = file();
  for (auto _ : state) {
    int count = 0;
    for (int status = ours.Get(RM_GET_FIRST, 1); status == 0; status = ours.Get(RM_GET_NEXT, 1))
      ++count;
    // At least, not exactly: insert iterations already run (with repetitions, say) leave more
    // records in the file.
    Check(count >= kRecords, "walk");
    benchmark::DoNotOptimize(ours.record_);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void RawGetNext(benchmark::State& state) {
  Raw& raw = *Shared().raw;
  for (auto _ : state) {
    int count = 0;
    while (sqlite3_step(raw.walk_) == SQLITE_ROW) {
      std::memcpy(raw.record_, sqlite3_column_blob(raw.walk_, 0), kRecordLength);
      ++count;
    }
    sqlite3_reset(raw.walk_);
    Check(count >= kRecords, "raw walk");
    benchmark::DoNotOptimize(raw.record_);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void OursGetEqual(benchmark::State& state, Ours& (*file)()) {
  Ours& ours = file();
  // The server file holds the same codes, so its lookups also use the local shuffled list; this
  // builds the local Data too.
  const std::vector<std::string>& codes = Shared().codes;
  size_t next = 0;
  for (auto _ : state) {
    // The modulus wraps the index, so iterations beyond 100,000 revisit codes in the same order.
    Check(ours.Get(RM_GET_EQUAL, 1, codes[next++ % codes.size()]) == 0, "equal");
    benchmark::DoNotOptimize(ours.record_);
  }
  state.SetItemsProcessed(state.iterations());
}

void RawGetEqual(benchmark::State& state) {
  Raw& raw = *Shared().raw;
  const std::vector<std::string>& codes = Shared().codes;
  size_t next = 0;
  for (auto _ : state) {
    const std::string& code = codes[next++ % codes.size()];
    // Only the seven code bytes are bound, matching the code column exactly.
    sqlite3_bind_blob(raw.equal_, 1, code.data(), kCodeLength, SQLITE_STATIC);
    Check(sqlite3_step(raw.equal_) == SQLITE_ROW, "raw equal");
    std::memcpy(raw.record_, sqlite3_column_blob(raw.equal_, 0), kRecordLength);
    sqlite3_reset(raw.equal_);
    benchmark::DoNotOptimize(raw.record_);
  }
  state.SetItemsProcessed(state.iterations());
}

// Both sides insert the same new records, so the files stay alike.
std::vector<std::string> NextBatch(int* first) {
  std::mt19937 random(static_cast<unsigned>(*first));
  std::vector<std::string> batch;
  for (int i = 0; i < kInserted; ++i)
    batch.push_back(ClientRecord((*first)++, random));
  return batch;
}

void OursInsert10000(benchmark::State& state, Ours& (*file)()) {
  Ours& ours = file();
  // Kept across runs and files: a repeated run (--benchmark_repetitions)
  // inserts new codes, not the ones the file already holds.
  static int first = 200000;
  for (auto _ : state) {
    // Generating the batch is left out of the timing; only the transaction is measured.
    state.PauseTiming();
    std::vector<std::string> batch = NextBatch(&first);
    state.ResumeTiming();
    Check(ours.Call(RM_BEGIN_TRANSACTION, nullptr, 0, "", 0) == 0, "begin");
    for (std::string& record : batch)
      Check(ours.Call(RM_INSERT, record.data(), record.size(), "", 0) == 0, "insert");
    Check(ours.Call(RM_END_TRANSACTION, nullptr, 0, "", 0) == 0, "end");
  }
  state.SetItemsProcessed(state.iterations() * kInserted);
}

void RawInsert10000(benchmark::State& state) {
  Raw& raw = *Shared().raw;
  // Its own counter, so the SQLite file gets the same new codes as the first local run of the
  // library.
  static int first = 200000;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> batch = NextBatch(&first);
    state.ResumeTiming();
    raw.Exec("BEGIN");
    for (const std::string& record : batch)
      raw.Insert(record);
    raw.Exec("COMMIT");
  }
  state.SetItemsProcessed(state.iterations() * kInserted);
}

BENCHMARK_CAPTURE(OursGetNext, Local, &LocalFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursGetNext, Server, &ServerFile)->Unit(benchmark::kMillisecond);
BENCHMARK(RawGetNext)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursGetEqual, Local, &LocalFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OursGetEqual, Server, &ServerFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawGetEqual)->Unit(benchmark::kMicrosecond);
// Five fixed iterations, since each one permanently adds 10,000 records to a shared file; these
// run after the walks and lookups, which so see the loaded size.
BENCHMARK_CAPTURE(OursInsert10000, Local, &LocalFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(OursInsert10000, Server, &ServerFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(RawInsert10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
