// The server's record store: the same records through it and through the
// local engine's store read back in the same orders and answer the same
// statuses; and what only a shared server shows: other sessions' locks,
// lost updates and commits.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>

#include "records/RecordManagerApi.h"
#include "records/engine/FileSchema.h"
#include "records/engine/RecordStore.h"
#include "records/server/ServerRecordStore.h"
#include "tests/records/server/ServerTestDatabase.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {
namespace {

using recmgr::Counters;
using recmgr::FileLayout;
using recmgr::RecordRow;
using recmgr::Seek;

// Builds the key bytes the stores compare for one key of a record, with the engine's
// SortableKeyOfRecord. Both stores are given, and compared on, the same bytes.
std::string Sortable(const recmgr::KeyDefinition& key, const std::string& record) {
  std::string sortable;
  recmgr::SortableKeyOfRecord(key, reinterpret_cast<const uint8_t*>(record.data()), &sortable);
  return sortable;
}

// Gives one sortable string per key of the layout, in key order, which is the form Insert and
// Update take.
std::vector<std::string> Sortables(const FileLayout& layout, const std::string& record) {
  std::vector<std::string> sortables;
  for (const recmgr::KeyDefinition& key : layout.keys)
    sortables.push_back(Sortable(key, record));
  return sortables;
}

// One record file in each store, written and read alike. The local one is an
// SQLite file in a folder of the test's own.
class BothStores {
 public:
  // Builds the local side first. It writes an empty record file, opens it, and reads the layout
  // back from that file. ReadLayout also reports whether the file keeps checksums, and RecordStore
  // is told so. The same layout is then created as a server file. EXPECT is used throughout
  // because gtest's fatal assertions cannot be used in a constructor.
  BothStores(recmgr::PgConnection* connection, const FileLayout& layout, const std::string& name)
      : layout_(layout), connection_(connection) {
    std::string path = folder_.File(name);
    EXPECT_EQ(recmgr::WriteEmptyRecordFile(path, layout), RM_STATUS_OK);
    EXPECT_EQ(recmgr::Connection::Open(path, &local_), RM_STATUS_OK);
    bool checksums = false;
    EXPECT_EQ(recmgr::ReadLayout(local_->db(), "main", &localLayout_, &checksums), RM_STATUS_OK);
    // The local store keeps a pointer to localLayout_, which is a member so it lives as long as
    // the store.
    localStore_ =
        std::make_unique<recmgr::RecordStore>(local_->db(), "main", &localLayout_, checksums);
    // The false argument asks CreateRecordFile not to replace an existing file of that name.
    EXPECT_EQ(recmgr::CreateRecordFile(connection, name, layout, false, &file_), RM_STATUS_OK)
        << connection->LastError();
    // The server store keeps a pointer to file_, likewise a member.
    serverStore_ = std::make_unique<recmgr::ServerRecordStore>(connection, &file_);
  }

  // Inserts `records` at positions 1, 2, ... in one transaction of each store.
  void InsertAll(const std::vector<std::string>& records) {
    recmgr::StartBusyBudget();
    // BEGIN IMMEDIATE takes SQLite's write lock at once rather than at the first write.
    ASSERT_EQ(local_->Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
    for (const std::string& record : records) {
      // The pre-increment makes position and version both equal to the running count, so the first
      // record is at position 1 with version 1. A second InsertAll would continue from the next
      // position.
      RecordRow row{++inserted_, inserted_, record};
      ASSERT_EQ(localStore_->Insert(row, Sortables(layout_, record)), RM_STATUS_OK);
      ASSERT_EQ(serverStore_->Insert(row, Sortables(layout_, record)), RM_STATUS_OK)
          << connection_->LastError();
    }
    // The local transaction commits before the server's. If an assertion stops the loop earlier,
    // neither transaction is committed.
    ASSERT_EQ(local_->Exec("COMMIT"), SQLITE_OK);
    ASSERT_EQ(connection_->Commit(), RM_STATUS_OK);
  }

  recmgr::RecordStore& local() { return *localStore_; }
  recmgr::ServerRecordStore& server() { return *serverStore_; }
  const recmgr::ServerFile& file() const { return file_; }

 private:
  // folder_ is declared before local_ and so is destroyed after it, which closes the SQLite
  // connection before the folder goes.
  TempFolder folder_;
  // layout_ is the caller's layout, used to compute sortables. localLayout_ is the one read back
  // from the local file.
  FileLayout layout_;
  FileLayout localLayout_;
  // The connection is not owned and must outlive this object.
  recmgr::PgConnection* connection_;
  std::unique_ptr<recmgr::Connection> local_;
  std::unique_ptr<recmgr::RecordStore> localStore_;
  recmgr::ServerFile file_;
  std::unique_ptr<recmgr::ServerRecordStore> serverStore_;
  // Counts the records inserted so far; it serves as both the position and the version of the next
  // one.
  int64_t inserted_ = 0;
};

// The positions of every record in `key` order, as a caller reads them: the
// first (or last), then scans of two records from each one reached.
template <typename Store>
std::vector<int64_t> Walk(Store& store, const FileLayout& layout, size_t key, bool forward) {
  std::vector<int64_t> positions;
  RecordRow row;
  // kFirst and kLast take no key, so an empty sortable is passed.
  int status = store.Find(key, forward ? Seek::kFirst : Seek::kLast, "", &row);
  if (status != RM_STATUS_OK) {
    // The only failure allowed here is end of file, which means the file is empty.
    EXPECT_EQ(status, RM_STATUS_END_OF_FILE);
    return positions;
  }
  positions.push_back(row.position);
  std::vector<RecordRow> rows;
  // count starts at 1 only to enter the loop. Each Scan asks for at most two rows after the last
  // row reached, given by its sortable and its position, so that a run of duplicates is continued
  // exactly past that row. The loop ends on the first scan that returns nothing. For five records:
  // Find gives one, the scans give 2, 2, then 0.
  for (size_t count = 1; count > 0;) {
    EXPECT_EQ(store.Scan(key, forward, Sortable(layout.keys[key], row.data), row.position, 2, &rows,
                         &count),
              RM_STATUS_OK);
    for (size_t i = 0; i < count; ++i)
      positions.push_back(rows[i].position);
    // When nothing is returned, row is left alone; rows may hold stale entries past count.
    if (count > 0) row = rows[count - 1];
  }
  return positions;
}

// A found record's position, or the status when none is found.
template <typename Store>
int64_t Seeking(Store& store, size_t key, Seek seek, const std::string& sortable) {
  RecordRow row;
  int status = store.Find(key, seek, sortable, &row);
  // The status is negated so it cannot be taken for a position, which counts from 1. One int64_t
  // comparison then checks either outcome.
  return status == RM_STATUS_OK ? row.position : -status;
}

class ServerRecordStoreTest : public ServerTest {};

TEST_F(ServerRecordStoreTest, EveryKindOfKeyReadsInTheSameOrderAsOnTheLocalEngine) {
  // Records are the key bytes followed by a tag naming the record.
  struct OrderCase {
    const char* name;
    std::vector<SegmentSpec> segments;  // over the key bytes, from position 1
    std::vector<std::string> keys;      // inserted in this order, tagged 'a', 'b', ...
    std::string order;                  // the tags in key order
  };
  const uint16_t dup = RM_KEY_DUPLICATES;
  const uint16_t seg = RM_KEY_SEGMENTED;
  const uint16_t nocase = RM_KEY_CASE_INSENSITIVE;
  auto le = LittleEndian;
  // Worked orders. For "unsigned 2", the values 300, 2, 65535 and 256 are tagged a to d and ascend
  // as 2 b, 256 d, 300 a, 65535 c, giving "bdac". For "string bytes", NUL sorts before space and
  // upper case before lower, so "A   " e comes first and "abc " f last. le(-1, 8) is all ones, the
  // largest unsigned value, so it sorts last in "unsigned 8". For duplicates, x at a, c, d and y
  // at b, e follow w at f, giving "facdbe".
  const OrderCase cases[] = {
      {"string bytes",
       {{1, 4}},
       {"ABC ", std::string("AB\0\0", 4), "AB  ", "B   ", "A   ", "abc "},
       "ebcadf"},
      {"case-insensitive",
       {{1, 6, nocase}},
       {"beta  ", "Alpha ", "gamma ", "DELTA ", "\xC9tude ", "Zulu  "},
       "badcfe"},
      {"unsigned 2",
       {{1, 2, 0, RM_TYPE_UNSIGNED}},
       {le(300, 2), le(2, 2), le(65535, 2), le(256, 2)},
       "bdac"},
      {"unsigned 8", {{1, 8, 0, RM_TYPE_UNSIGNED}}, {le(-1, 8), le(1, 8), le(INT64_MAX, 8)}, "bca"},
      {"signed 2",
       {{1, 2, 0, RM_TYPE_INTEGER}},
       {le(5, 2), le(-5, 2), le(SHRT_MIN, 2), le(0, 2), le(SHRT_MAX, 2)},
       "cbdae"},
      {"signed 8",
       {{1, 8, 0, RM_TYPE_INTEGER}},
       {le(1, 8), le(INT64_MIN, 8), le(INT64_MAX, 8), le(-1, 8)},
       "bdac"},
      {"auto-increment 4",
       {{1, 4, 0, RM_TYPE_AUTOINCREMENT}},
       {le(7, 4), le(1, 4), le(70000, 4), le(300, 4)},
       "badc"},
      {"string then unsigned",
       {{1, 2, seg}, {3, 2, 0, RM_TYPE_UNSIGNED}},
       {"AA" + le(5, 2), "AB" + le(0, 2), "AA" + le(1, 2), "AA" + le(256, 2)},
       "cadb"},
      {"duplicates keep insertion order", {{1, 1, dup}}, {"x", "y", "x", "x", "y", "w"}, "facdbe"},
      {"case-insensitive duplicates",
       {{1, 1, dup | seg}, {2, 1, dup | nocase}},
       {"1a", "1A", "0z", "1a"},
       "cabd"},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each record is its key bytes plus one tag byte.
    FileLayout layout = Layout(static_cast<uint16_t>(c.keys.front().size() + 1), c.segments);
    // Each case creates its own file on the shared connection, named after the case so that names
    // do not collide.
    BothStores stores(connection_.get(), layout, std::string(c.name) + ".DAT");
    std::vector<std::string> records;
    for (size_t i = 0; i < c.keys.size(); ++i)
      records.push_back(c.keys[i] + static_cast<char>('a' + i));
    stores.InsertAll(records);
    for (bool forward : {true, false}) {
      // In each direction, the server's positions must equal the local engine's. Their tags must
      // also spell the expected order, read backward on a backward walk.
      std::vector<int64_t> server = Walk(stores.server(), layout, 0, forward);
      EXPECT_EQ(server, Walk(stores.local(), layout, 0, forward)) << forward;
      std::string tags;
      for (int64_t position : server)
        tags += static_cast<char>('a' + position - 1);
      EXPECT_EQ(tags, forward ? c.order : std::string(c.order.rbegin(), c.order.rend()));
    }
  }
}

// Values 20, 10, 30, 20 at positions 1 to 4 on a key allowing duplicates.
class SeekTest : public ServerRecordStoreTest {
 protected:
  void SetUp() override {
    ServerRecordStoreTest::SetUp();
    // If the base SetUp failed fatally, the connection may be unusable, so no stores are built.
    if (HasFatalFailure()) return;
    // The stores are created empty. Only tests that call Fill get the four records, so the
    // empty-file test sees none.
    stores_ = std::make_unique<BothStores>(connection_.get(), layout_, "SEEK.DAT");
  }
  void Fill() {
    std::vector<std::string> records;
    for (int value : {20, 10, 30, 20})
      records.push_back(Value(value) + "....");
    stores_->InsertAll(records);
  }
  std::string Value(int value) const { return LittleEndian(value, 4); }
  std::string SortableOf(int value) const {
    return Sortable(layout_.keys[0], Value(value) + "....");
  }

  // There is one key, a 4-byte signed integer at byte 1, with duplicates. Records are eight bytes:
  // the value, then four dots.
  const FileLayout layout_ = Layout(8, {{1, 4, RM_KEY_DUPLICATES, RM_TYPE_INTEGER}});
  std::unique_ptr<BothStores> stores_;
};

TEST_F(SeekTest, TheSevenSeeksLandOnTheSameRecordsAsOnTheLocalEngine) {
  Fill();
  struct Probe {
    Seek seek;
    int value;
    int64_t found;  // a position, or minus the status
  };
  // The records are 20 at 1, 10 at 2, 30 at 3 and 20 at 4. kEqual 20 takes the first duplicate in
  // insertion order, position 1. kGreater 20 skips both 20s to 30 at 3. kLess 20 gives 10 at 2.
  // kLessOrEqual 20 lands on the last duplicate, position 4. kFirst and kLast ignore the value. A
  // missed kEqual answers key not found; running off either end answers end of file.
  const Probe probes[] = {
      {Seek::kEqual, 20, 1},
      {Seek::kEqual, 15, -RM_STATUS_KEY_NOT_FOUND},
      {Seek::kGreater, 20, 3},
      {Seek::kGreater, 30, -RM_STATUS_END_OF_FILE},
      {Seek::kGreaterOrEqual, 11, 1},
      {Seek::kGreaterOrEqual, 20, 1},
      {Seek::kGreaterOrEqual, 31, -RM_STATUS_END_OF_FILE},
      {Seek::kLess, 20, 2},
      {Seek::kLess, 10, -RM_STATUS_END_OF_FILE},
      {Seek::kLessOrEqual, 20, 4},
      {Seek::kLessOrEqual, 100, 3},
      {Seek::kLessOrEqual, 9, -RM_STATUS_END_OF_FILE},
      {Seek::kFirst, 0, 2},
      {Seek::kLast, 0, 3},
  };
  for (const Probe& p : probes) {
    // The Seek value is printed as its number so that a failing probe can be identified.
    SCOPED_TRACE(::testing::Message() << "seek " << static_cast<int>(p.seek) << " " << p.value);
    EXPECT_EQ(Seeking(stores_->server(), 0, p.seek, SortableOf(p.value)), p.found);
    EXPECT_EQ(Seeking(stores_->local(), 0, p.seek, SortableOf(p.value)), p.found);
  }
}

TEST_F(SeekTest, EverySeekInAnEmptyFileFindsNothing) {
  for (int seek = 0; seek < 7; ++seek) {
    // The loop runs over the seven Seek values by number. Only value 0 is expected to answer key
    // not found, as kEqual does for a miss among the probes.
    int64_t expected = seek == 0 ? -RM_STATUS_KEY_NOT_FOUND : -RM_STATUS_END_OF_FILE;
    EXPECT_EQ(Seeking(stores_->server(), 0, static_cast<Seek>(seek), SortableOf(20)), expected)
        << seek;
    EXPECT_EQ(Seeking(stores_->local(), 0, static_cast<Seek>(seek), SortableOf(20)), expected)
        << seek;
  }
}

TEST_F(SeekTest, ScansGoOnFromAMiddleRecordAmongItsDuplicates) {
  Fill();
  struct Case {
    bool forward;
    int64_t from;  // the position of a record of value 20
    size_t limit;
    std::vector<int64_t> positions;
  };
  // Duplicates of 20 run in insertion order, 1 then 4. Forward from 1 gives 4, then 30 at 3;
  // backward from 4 gives 1, then 10 at 2. A limit of 1 keeps only the first of these.
  const Case cases[] = {{true, 1, 10, {4, 3}},  {true, 1, 1, {4}},   {true, 4, 10, {3}},
                        {false, 4, 10, {1, 2}}, {false, 1, 10, {2}}, {false, 4, 1, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.forward << " from " << c.from << " limit " << c.limit);
    std::vector<RecordRow> rows;
    size_t count = 0;
    ASSERT_EQ(stores_->server().Scan(0, c.forward, SortableOf(20), c.from, c.limit, &rows, &count),
              RM_STATUS_OK);
    std::vector<int64_t> positions;
    for (size_t i = 0; i < count; ++i)
      positions.push_back(rows[i].position);
    EXPECT_EQ(positions, c.positions);
    // The local engine is held to the same number of rows.
    ASSERT_EQ(stores_->local().Scan(0, c.forward, SortableOf(20), c.from, c.limit, &rows, &count),
              RM_STATUS_OK);
    EXPECT_EQ(count, c.positions.size());
  }
}

TEST_F(SeekTest, FetchAndHighestKeyAnswerAsOnTheLocalEngine) {
  std::string highest;
  bool found = true;
  // On an empty file, HighestSortable answers OK with found false rather than an error status.
  // found starts true so the change shows.
  ASSERT_EQ(stores_->server().HighestSortable(0, &highest, &found), RM_STATUS_OK);
  EXPECT_FALSE(found);
  Fill();
  ASSERT_EQ(stores_->server().HighestSortable(0, &highest, &found), RM_STATUS_OK);
  EXPECT_TRUE(found);
  EXPECT_EQ(highest, SortableOf(30));
  RecordRow row;
  ASSERT_EQ(stores_->server().Fetch(2, &row), RM_STATUS_OK);
  EXPECT_EQ(row.data, Value(10) + "....");
  // The version is 2 because InsertAll gives each record a version equal to its position.
  EXPECT_EQ(row.version, 2);
  // Position 5 lies past the four records and answers invalid position on both stores.
  EXPECT_EQ(stores_->server().Fetch(5, &row), RM_STATUS_INVALID_POSITION);
  EXPECT_EQ(stores_->local().Fetch(5, &row), RM_STATUS_INVALID_POSITION);
}

// Writes through the server store, one file of unique names and numbers.
class ServerWriteTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (HasFatalFailure()) return;
    // Each test starts from a newly created NAMES.DAT on its fixture's connection.
    ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "NAMES.DAT", layout_, false, &file_),
              RM_STATUS_OK);
    store_ = std::make_unique<recmgr::ServerRecordStore>(connection_.get(), &file_);
  }

  // A record: a 6-byte name (the unique key) and a 2-byte number.
  std::string Record(const std::string& name, int number) const {
    return Padded(name, 6) + LittleEndian(number, 2);
  }
  int Insert(recmgr::ServerRecordStore* store, int64_t position, const std::string& record) {
    // The position is passed as the version too, so a record inserted at 1 has version 1.
    return store->Insert({position, position, record}, Sortables(layout_, record));
  }

  const FileLayout layout_ =
      Layout(8, {{1, 6, RM_KEY_CASE_INSENSITIVE}, {7, 2, RM_KEY_DUPLICATES, RM_TYPE_UNSIGNED}});
  recmgr::ServerFile file_;
  std::unique_ptr<recmgr::ServerRecordStore> store_;
};

TEST_F(ServerWriteTest, ATakenUniqueKeyAnswers5AndATakenPositionAnswers2) {
  ASSERT_EQ(Insert(store_.get(), 1, Record("Smith", 1)), RM_STATUS_OK);
  struct Case {
    int64_t position;
    std::string record;
    int status;
  };
  // "SMITH" collides with "Smith" because the name key ignores case, and answers duplicate key.
  // Reusing position 1 under a new name answers an I/O error.
  const Case cases[] = {{2, Record("SMITH", 2), RM_STATUS_DUPLICATE_KEY},
                        {1, Record("Jones", 2), RM_STATUS_IO_ERROR}};
  for (const Case& c : cases) {
    // Each failing insert runs in its own transaction, which is rolled back afterwards.
    ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
    EXPECT_EQ(Insert(store_.get(), c.position, c.record), c.status) << c.record;
    ASSERT_EQ(connection_->Rollback(), RM_STATUS_OK);
  }
  RecordRow row;
  // Position 2 is absent, so the rejected duplicate left no record behind.
  EXPECT_EQ(store_->Fetch(2, &row), RM_STATUS_INVALID_POSITION);
}

TEST_F(ServerWriteTest, CountersAreWrittenAndReadBack) {
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  ASSERT_EQ(store_->TakeWriteLock(), RM_STATUS_OK);
  // The braces fill recordCount, nextPosition and changeSequence in that order. The counters are
  // written inside a transaction holding the write lock and read back after the commit.
  ASSERT_EQ(store_->WriteCounters({3, 7, 11}), RM_STATUS_OK);
  ASSERT_EQ(connection_->Commit(), RM_STATUS_OK);
  Counters counters;
  ASSERT_EQ(store_->ReadCounters(&counters), RM_STATUS_OK);
  EXPECT_EQ(counters.recordCount, 3);
  EXPECT_EQ(counters.nextPosition, 7);
  EXPECT_EQ(counters.changeSequence, 11);
}

TEST_F(ServerWriteTest, UpdatesReplaceTheRecordAndItsKeys) {
  ASSERT_EQ(Insert(store_.get(), 1, Record("Smith", 1)), RM_STATUS_OK);
  std::string changed = Record("Brown", 9);
  // The arguments are position 1, new version 5, the new bytes, their sortables, and the version
  // last read, 1.
  ASSERT_EQ(store_->Update({1, 5, changed}, Sortables(layout_, changed), 1), RM_STATUS_OK);
  RecordRow row;
  ASSERT_EQ(store_->Find(0, Seek::kEqual, Sortable(layout_.keys[0], changed), &row), RM_STATUS_OK);
  EXPECT_EQ(row.data, changed);
  EXPECT_EQ(row.version, 5);
  // The old name's key entry must be gone once the record is renamed.
  EXPECT_EQ(store_->Find(0, Seek::kEqual, Sortable(layout_.keys[0], Record("Smith", 1)), &row),
            RM_STATUS_KEY_NOT_FOUND);
  // Key 1 also reaches the record by its new number.
  ASSERT_EQ(store_->Find(1, Seek::kFirst, "", &row), RM_STATUS_OK);
  EXPECT_EQ(row.data, changed);

  ASSERT_EQ(Insert(store_.get(), 2, Record("Jones", 2)), RM_STATUS_OK);
  std::string taken = Record("BROWN", 2);
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  // Renaming Jones to "BROWN" collides with "Brown" on the case-insensitive key. After the
  // rollback, Jones is unchanged at position 2.
  EXPECT_EQ(store_->Update({2, 6, taken}, Sortables(layout_, taken), 2), RM_STATUS_DUPLICATE_KEY);
  ASSERT_EQ(connection_->Rollback(), RM_STATUS_OK);
  ASSERT_EQ(store_->Fetch(2, &row), RM_STATUS_OK);
  EXPECT_EQ(row.data, Record("Jones", 2));
}

TEST_F(ServerWriteTest, WritesOfARecordChangedOrDeletedSinceItWasReadAnswer80) {
  ASSERT_EQ(Insert(store_.get(), 1, Record("Smith", 1)), RM_STATUS_OK);
  std::string mine = Record("Smith", 2);
  std::string theirs = Record("Smith", 3);
  // Another workstation read version 1 as well and wrote first.
  auto other = Connect();
  recmgr::ServerRecordStore otherStore(other.get(), &file_);
  // The other session writes version 2 first, expecting version 1.
  ASSERT_EQ(otherStore.Update({1, 2, theirs}, Sortables(layout_, theirs), 1), RM_STATUS_OK);

  // Update and Delete both carry the version the caller read. Version 1 is stale, so both answer
  // conflict and the other session's bytes stay.
  EXPECT_EQ(store_->Update({1, 3, mine}, Sortables(layout_, mine), 1), RM_STATUS_CONFLICT);
  EXPECT_EQ(store_->Delete(1, 1), RM_STATUS_CONFLICT);
  RecordRow row;
  ASSERT_EQ(store_->Fetch(1, &row), RM_STATUS_OK);
  EXPECT_EQ(row.data, theirs);

  ASSERT_EQ(otherStore.Delete(1, 2), RM_STATUS_OK);
  // Once the record is deleted, even its last version, 2, answers conflict rather than success.
  EXPECT_EQ(store_->Update({1, 3, mine}, Sortables(layout_, mine), 2), RM_STATUS_CONFLICT);
  EXPECT_EQ(store_->Delete(1, 2), RM_STATUS_CONFLICT);
  EXPECT_EQ(store_->Fetch(1, &row), RM_STATUS_INVALID_POSITION);
}

TEST_F(ServerWriteTest, ARecordWhoseBytesDoNotMatchItsChecksumAnswers2) {
  ASSERT_EQ(Insert(store_.get(), 1, Record("Smith", 1)), RM_STATUS_OK);
  ASSERT_EQ(Insert(store_.get(), 2, Record("Jones", 2)), RM_STATUS_OK);
  struct Damage {
    const char* what;
    std::string sql;
  };
  // Each damage edits the data column directly. "3 - t.position" swaps the bytes of positions 1
  // and 2, which keeps each record's bytes whole but moves them. Detection must therefore cover
  // which position the bytes belong to, not only the bytes.
  const Damage damages[] = {
      {"changed byte", "UPDATE " + file_.table + " SET data = overlay(data placing 'X' from 2)"},
      {"short record", "UPDATE " + file_.table + " SET data = substring(data from 2)"},
      {"swapped records", "UPDATE " + file_.table + " AS t SET data = (SELECT data FROM " +
                              file_.table + " AS o WHERE o.position = 3 - t.position)"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Each damage runs in a transaction that is rolled back, so the next damage starts from intact
    // rows.
    ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
    ASSERT_EQ(connection_->Exec(d.sql), RM_STATUS_OK) << connection_->LastError();
    RecordRow row;
    // Fetch by position and Find by key must both answer an I/O error on damaged bytes.
    EXPECT_EQ(store_->Fetch(1, &row), RM_STATUS_IO_ERROR);
    EXPECT_EQ(store_->Find(1, Seek::kFirst, "", &row), RM_STATUS_IO_ERROR);
    ASSERT_EQ(connection_->Rollback(), RM_STATUS_OK);
  }
}

TEST_F(ServerWriteTest, TheWriteLockWaitsForAnotherClientsTransactionThenAnswers85) {
  auto other = Connect();
  recmgr::ServerRecordStore otherStore(other.get(), &file_);
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  // The first session holds the write lock inside its open transaction.
  ASSERT_EQ(store_->TakeWriteLock(), RM_STATUS_OK);

  ASSERT_EQ(other->Begin(), RM_STATUS_OK);
  // While that transaction is open, the second session's TakeWriteLock returns file locked; it is
  // then rolled back.
  EXPECT_EQ(otherStore.TakeWriteLock(), RM_STATUS_FILE_LOCKED) << other->LastError();
  ASSERT_EQ(other->Rollback(), RM_STATUS_OK);

  ASSERT_EQ(connection_->Commit(), RM_STATUS_OK);
  ASSERT_EQ(other->Begin(), RM_STATUS_OK);
  // After the holder commits, the lock is free and the other session takes it.
  EXPECT_EQ(otherStore.TakeWriteLock(), RM_STATUS_OK) << other->LastError();
  ASSERT_EQ(other->Commit(), RM_STATUS_OK);
}

TEST_F(ServerWriteTest, AnotherClientSeesAnInsertOnceItIsCommitted) {
  auto other = Connect();
  recmgr::ServerRecordStore otherStore(other.get(), &file_);
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  ASSERT_EQ(store_->TakeWriteLock(), RM_STATUS_OK);
  ASSERT_EQ(Insert(store_.get(), 1, Record("Smith", 1)), RM_STATUS_OK);
  ASSERT_EQ(store_->WriteCounters({1, 2, 1}), RM_STATUS_OK);

  RecordRow row;
  Counters counters;
  // Before the commit, the other session sees nothing of the insert: no record at the position, an
  // empty key, and zero records in the counters.
  EXPECT_EQ(otherStore.Fetch(1, &row), RM_STATUS_INVALID_POSITION);
  EXPECT_EQ(otherStore.Find(0, Seek::kFirst, "", &row), RM_STATUS_END_OF_FILE);
  ASSERT_EQ(otherStore.ReadCounters(&counters), RM_STATUS_OK);
  EXPECT_EQ(counters.recordCount, 0);

  ASSERT_EQ(connection_->Commit(), RM_STATUS_OK);
  // After the commit, the record, its key entry and both counters are visible to the other
  // session.
  ASSERT_EQ(otherStore.Fetch(1, &row), RM_STATUS_OK);
  EXPECT_EQ(row.data, Record("Smith", 1));
  ASSERT_EQ(otherStore.Find(0, Seek::kFirst, "", &row), RM_STATUS_OK);
  ASSERT_EQ(otherStore.ReadCounters(&counters), RM_STATUS_OK);
  EXPECT_EQ(counters.recordCount, 1);
  EXPECT_EQ(counters.nextPosition, 2);
}

}  // namespace
}  // namespace cw::testing
