// Record files on the server: the catalogue, creating (and replacing),
// finding and dropping them, and the byte order their keys sort in.

#include <gtest/gtest.h>

#include <array>

#include "records/RecordManagerApi.h"
#include "records/server/ServerRecordStore.h"
#include "records/server/ServerSchema.h"
#include "tests/records/server/ServerTestDatabase.h"

namespace cw::testing {
namespace {

using recmgr::FileLayout;
using recmgr::PgParam;
using recmgr::PgResult;
using recmgr::ServerFile;

class ServerSchemaTest : public ServerTest {
 protected:
  // rows starts at -1 so a failed read shows, and the result must have exactly one row.
  int64_t CountRows(const std::string& table) {
    PgResult result;
    int64_t rows = -1;
    EXPECT_EQ(connection_->Exec("SELECT count(*) FROM " + table, {}, &result), RM_STATUS_OK)
        << connection_->LastError();
    EXPECT_TRUE(result.rows() == 1 && result.Int64(0, 0, &rows));
    return rows;
  }

  // to_regclass yields NULL for a table that does not exist, so Int64 fails and the function
  // returns false. The oid is cast to int8 because Int64 reads only int8 columns. The name goes as
  // bytes and is converted from UTF8 on the server.
  bool TableExists(const std::string& table) {
    const std::array<PgParam, 1> params = {std::string_view(table)};
    PgResult result;
    EXPECT_EQ(connection_->Exec("SELECT to_regclass(convert_from($1, 'UTF8'))::oid::int8", params,
                                &result),
              RM_STATUS_OK);
    int64_t oid = 0;
    return result.Int64(0, 0, &oid);
  }

  // The two layouts differ in record length and keys, so a test can tell which one a found file
  // carries.
  const FileLayout clients_ = Layout(40, {{1, 8}, {9, 20, RM_KEY_DUPLICATES}});
  const FileLayout matters_ = Layout(12, {{1, 4, 0, RM_TYPE_AUTOINCREMENT}});
};

TEST_F(ServerSchemaTest, ACreatedFileIsFoundByItsPathWithItsLayoutAndEmptyCounters) {
  ServerFile created;
  ASSERT_EQ(
      recmgr::CreateRecordFile(connection_.get(), "DATA/CLIENTS.DAT", clients_, false, &created),
      RM_STATUS_OK)
      << connection_->LastError();
  ServerFile found;
  ASSERT_EQ(recmgr::FindRecordFile(connection_.get(), "DATA/CLIENTS.DAT", &found), RM_STATUS_OK);
  EXPECT_EQ(found.id, created.id);
  EXPECT_EQ(found.table, created.table);
  EXPECT_EQ(found.layout, clients_);

  PgResult result;
  const std::array<PgParam, 1> id = {found.id};
  // The catalogue row keeps the layout's CreateBuffer bytes for the file.
  ASSERT_EQ(connection_->Exec("SELECT create_buffer FROM recmgr.files WHERE id = $1", id, &result),
            RM_STATUS_OK);
  EXPECT_EQ(result.Bytes(0, 0), clients_.CreateBuffer());
  recmgr::Counters counters;
  recmgr::ServerRecordStore store(connection_.get(), &found);
  // A new file starts with no records, next position 1 and change sequence 0, and its table is
  // empty.
  ASSERT_EQ(store.ReadCounters(&counters), RM_STATUS_OK);
  EXPECT_EQ(counters.recordCount, 0);
  EXPECT_EQ(counters.nextPosition, 1);
  EXPECT_EQ(counters.changeSequence, 0);
  EXPECT_EQ(CountRows(found.table), 0);
}

TEST_F(ServerSchemaTest, PathsNameFilesExactly) {
  ServerFile file;
  ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "DATA/CLIENTS.DAT", clients_, false, &file),
            RM_STATUS_OK);
  // Lookup is exact: a change of case, a shortened name, and a missing folder each answer file not
  // found.
  for (const char* other : {"DATA/clients.dat", "DATA/CLIENTS.DA", "CLIENTS.DAT"})
    EXPECT_EQ(recmgr::FindRecordFile(connection_.get(), other, &file), RM_STATUS_FILE_NOT_FOUND)
        << other;
  // A path that differs only in case is a separate file, and creating it leaves the first file's
  // layout alone.
  ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "DATA/clients.dat", matters_, false, &file),
            RM_STATUS_OK);
  ASSERT_EQ(recmgr::FindRecordFile(connection_.get(), "DATA/CLIENTS.DAT", &file), RM_STATUS_OK);
  EXPECT_EQ(file.layout, clients_);
}

TEST_F(ServerSchemaTest, PathsThatAreNotRelativeAreRefused) {
  ServerFile file;
  // Both an empty path and an absolute path are refused, with the same status, by create, find and
  // drop.
  for (const char* path : {"", "/srv/office/CLIENTS.DAT"}) {
    EXPECT_EQ(recmgr::CreateRecordFile(connection_.get(), path, clients_, false, &file),
              RM_STATUS_INVALID_FILE_NAME)
        << path;
    EXPECT_EQ(recmgr::FindRecordFile(connection_.get(), path, &file), RM_STATUS_INVALID_FILE_NAME);
    EXPECT_EQ(recmgr::DropRecordFile(connection_.get(), path), RM_STATUS_INVALID_FILE_NAME);
  }
}

TEST_F(ServerSchemaTest, CreatingAnExistingFileAnswers59AndLeavesItAlone) {
  ServerFile first;
  ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "M.DAT", matters_, false, &first),
            RM_STATUS_OK);
  ServerFile second;
  // Without the replace flag, an existing path answers file exists. No transaction is left open,
  // and the first file keeps its id and layout.
  EXPECT_EQ(recmgr::CreateRecordFile(connection_.get(), "M.DAT", clients_, false, &second),
            RM_STATUS_FILE_EXISTS);
  EXPECT_FALSE(connection_->InTransaction());
  ServerFile found;
  ASSERT_EQ(recmgr::FindRecordFile(connection_.get(), "M.DAT", &found), RM_STATUS_OK);
  EXPECT_EQ(found.id, first.id);
  EXPECT_EQ(found.layout, matters_);
}

TEST_F(ServerSchemaTest, ReplacingAFileDropsItsRecordsAndTakesTheNewLayout) {
  ServerFile old;
  ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "M.DAT", matters_, false, &old),
            RM_STATUS_OK);
  recmgr::ServerRecordStore store(connection_.get(), &old);
  std::string record = LittleEndian(1, 4) + std::string(8, 'x');
  std::string sortable;
  recmgr::SortableKeyOfRecord(matters_.keys[0], reinterpret_cast<const uint8_t*>(record.data()),
                              &sortable);
  // This insert runs outside any explicit transaction.
  ASSERT_EQ(store.Insert({1, 1, record}, {sortable}), RM_STATUS_OK) << connection_->LastError();

  ServerFile replaced;
  // With the replace flag set, the old table goes, a new empty table and id take its place, and
  // the catalogue keeps one row for the path.
  ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "M.DAT", clients_, true, &replaced),
            RM_STATUS_OK)
      << connection_->LastError();
  EXPECT_NE(replaced.id, old.id);
  EXPECT_FALSE(TableExists(old.table));
  EXPECT_EQ(CountRows(replaced.table), 0);
  ServerFile found;
  ASSERT_EQ(recmgr::FindRecordFile(connection_.get(), "M.DAT", &found), RM_STATUS_OK);
  EXPECT_EQ(found.id, replaced.id);
  EXPECT_EQ(found.layout, clients_);
  EXPECT_EQ(CountRows("recmgr.files"), 1);
}

TEST_F(ServerSchemaTest, ReplacingAFileAnotherClientsTransactionReadsAnswers85AndKeepsIt) {
  ServerFile old;
  ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "M.DAT", matters_, false, &old),
            RM_STATUS_OK);
  auto other = Connect();
  recmgr::ServerRecordStore reader(other.get(), &old);
  // The reader's open transaction has read from the old file.
  ASSERT_EQ(other->Begin(), RM_STATUS_OK);
  recmgr::RecordRow row;
  ASSERT_EQ(reader.Find(0, recmgr::Seek::kFirst, "", &row), RM_STATUS_END_OF_FILE);

  ServerFile replaced;
  // While that read transaction is open, the replace returns file locked. After the reader
  // commits, the old file, its id and its table are still in place.
  EXPECT_EQ(recmgr::CreateRecordFile(connection_.get(), "M.DAT", clients_, true, &replaced),
            RM_STATUS_FILE_LOCKED);
  ASSERT_EQ(other->Commit(), RM_STATUS_OK);
  ServerFile found;
  ASSERT_EQ(recmgr::FindRecordFile(connection_.get(), "M.DAT", &found), RM_STATUS_OK);
  EXPECT_EQ(found.id, old.id);
  EXPECT_TRUE(TableExists(old.table));
}

TEST_F(ServerSchemaTest, DroppingAFileRemovesItAndItsTable) {
  ServerFile file;
  ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "M.DAT", matters_, false, &file),
            RM_STATUS_OK);
  ASSERT_EQ(recmgr::DropRecordFile(connection_.get(), "M.DAT"), RM_STATUS_OK)
      << connection_->LastError();
  EXPECT_FALSE(TableExists(file.table));
  ServerFile found;
  EXPECT_EQ(recmgr::FindRecordFile(connection_.get(), "M.DAT", &found), RM_STATUS_FILE_NOT_FOUND);
  // A second drop of the same path answers file not found, and neither drop leaves a transaction
  // open.
  EXPECT_EQ(recmgr::DropRecordFile(connection_.get(), "M.DAT"), RM_STATUS_FILE_NOT_FOUND);
  EXPECT_FALSE(connection_->InTransaction());
}

TEST_F(ServerSchemaTest, CreatingOrDroppingInsideTheCallersTransactionAnswers37AndKeepsIt) {
  ServerFile file;
  ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "M.DAT", matters_, false, &file),
            RM_STATUS_OK);
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  // Create and drop refuse to run inside the caller's open transaction, and the caller's
  // transaction stays open. After its rollback, M.DAT still exists and N.DAT was never made.
  EXPECT_EQ(recmgr::CreateRecordFile(connection_.get(), "N.DAT", matters_, false, &file),
            RM_STATUS_TRANSACTION_ACTIVE);
  EXPECT_EQ(recmgr::DropRecordFile(connection_.get(), "M.DAT"), RM_STATUS_TRANSACTION_ACTIVE);
  EXPECT_TRUE(connection_->InTransaction());
  ASSERT_EQ(connection_->Rollback(), RM_STATUS_OK);
  EXPECT_EQ(recmgr::FindRecordFile(connection_.get(), "M.DAT", &file), RM_STATUS_OK);
  EXPECT_EQ(recmgr::FindRecordFile(connection_.get(), "N.DAT", &file), RM_STATUS_FILE_NOT_FOUND);
}

TEST_F(ServerSchemaTest, AStoreOfADroppedFileAnswersThatItIsGone) {
  ServerFile file;
  ASSERT_EQ(recmgr::CreateRecordFile(connection_.get(), "M.DAT", matters_, false, &file),
            RM_STATUS_OK);
  // The store keeps the ServerFile it was built with. After the drop, both its reads and its write
  // lock answer file not found.
  recmgr::ServerRecordStore store(connection_.get(), &file);
  recmgr::Counters counters;
  ASSERT_EQ(store.ReadCounters(&counters), RM_STATUS_OK);
  ASSERT_EQ(recmgr::DropRecordFile(connection_.get(), "M.DAT"), RM_STATUS_OK);
  EXPECT_EQ(store.ReadCounters(&counters), RM_STATUS_FILE_NOT_FOUND);
  ASSERT_EQ(connection_->Begin(), RM_STATUS_OK);
  EXPECT_EQ(store.TakeWriteLock(), RM_STATUS_FILE_NOT_FOUND);
  ASSERT_EQ(connection_->Rollback(), RM_STATUS_OK);
}

TEST_F(ServerSchemaTest, KeyBytesOrderByteByByteWhateverTheDatabasesCollation) {
  // The test database orders text by language rules: lower case before upper
  // case, accents after letters. Key columns must not follow them.
  PgResult text;
  ASSERT_EQ(connection_->Exec("SELECT 'a' < 'B'", {}, &text), RM_STATUS_OK);
  // 'a' sorts after 'B' by bytes, so true, sent in binary as the single byte 1, means the database
  // orders text by language rules. Without that, the test could not tell byte order from collation
  // order.
  ASSERT_EQ(text.Bytes(0, 0), std::string(1, '\1')) << "the database orders text by bytes";

  ASSERT_EQ(connection_->Exec("CREATE TABLE keys (k bytea PRIMARY KEY)"), RM_STATUS_OK);
  // The keys mix case, a NUL, a two-byte sequence with high bytes, the byte 0x7F, and a prefix
  // with two longer keys that share it.
  const std::string keys[] = {"a",    "B",  "b", std::string("\0", 1), "\xC3\x89", "E",
                              "\x7F", "ab", "a "};
  for (const std::string& key : keys) {
    const std::array<PgParam, 1> params = {std::string_view(key)};
    ASSERT_EQ(connection_->Exec("INSERT INTO keys VALUES ($1)", params), RM_STATUS_OK);
  }
  PgResult sorted;
  ASSERT_EQ(connection_->Exec("SELECT k FROM keys ORDER BY k", {}, &sorted), RM_STATUS_OK);
  std::vector<std::string> expected(std::begin(keys), std::end(keys));
  // The expected order compares bytes as unsigned, because char may be signed. The cast keeps
  // bytes above 0x7F after 0x7F rather than before NUL.
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
    });
  });
  ASSERT_EQ(sorted.rows(), static_cast<int>(expected.size()));
  for (int i = 0; i < sorted.rows(); ++i)
    EXPECT_EQ(sorted.Bytes(i, 0), expected[i]) << i;
}

// Many files made and dropped in one transaction of the caller's: all of
// them, or with a rollback none, and never outside a transaction.
TEST_F(ServerSchemaTest, FilesMadeAndDroppedInTheCallersTransactionStandOrFallTogether) {
  recmgr::PgConnection* db = connection_.get();
  ServerFile file;
  // The InTransaction variants need the caller's transaction; outside one they answer no
  // transaction.
  EXPECT_EQ(recmgr::CreateRecordFileInTransaction(db, "a.lf", clients_, false, &file),
            RM_STATUS_NO_TRANSACTION);
  EXPECT_EQ(recmgr::DropRecordFileInTransaction(db, "a.lf"), RM_STATUS_NO_TRANSACTION);

  ASSERT_EQ(db->Begin(), RM_STATUS_OK);
  ASSERT_EQ(recmgr::CreateRecordFileInTransaction(db, "a.lf", clients_, false, &file),
            RM_STATUS_OK);
  const std::string rolled_back_table = file.table;
  ASSERT_EQ(recmgr::CreateRecordFileInTransaction(db, "b.lf", matters_, false, &file),
            RM_STATUS_OK);
  // Rolling back removes both catalogue entries and the table created for a.lf, so table creation
  // rides in the caller's transaction too.
  ASSERT_EQ(db->Rollback(), RM_STATUS_OK);
  std::vector<std::string> paths;
  ASSERT_EQ(recmgr::ListRecordFiles(db, &paths), RM_STATUS_OK);
  EXPECT_TRUE(paths.empty());
  EXPECT_FALSE(TableExists(rolled_back_table));

  ASSERT_EQ(db->Begin(), RM_STATUS_OK);
  for (const char* path : {"b.lf", "a.lf", "cmdata/c.lf"})
    ASSERT_EQ(recmgr::CreateRecordFileInTransaction(db, path, clients_, false, &file),
              RM_STATUS_OK);
  // A path already made in the same transaction answers file exists. The test then rolls back and
  // creates the three files again in a new transaction before it commits.
  EXPECT_EQ(recmgr::CreateRecordFileInTransaction(db, "a.lf", matters_, false, &file),
            RM_STATUS_FILE_EXISTS);
  ASSERT_EQ(db->Rollback(), RM_STATUS_OK);
  ASSERT_EQ(db->Begin(), RM_STATUS_OK);
  for (const char* path : {"b.lf", "a.lf", "cmdata/c.lf"})
    ASSERT_EQ(recmgr::CreateRecordFileInTransaction(db, path, clients_, false, &file),
              RM_STATUS_OK);
  ASSERT_EQ(db->Commit(), RM_STATUS_OK);
  ASSERT_EQ(recmgr::ListRecordFiles(db, &paths), RM_STATUS_OK);
  // The paths come back sorted, although they were created as b, a, then the one in a folder.
  EXPECT_EQ(paths, (std::vector<std::string>{"a.lf", "b.lf", "cmdata/c.lf"}));

  ASSERT_EQ(db->Begin(), RM_STATUS_OK);
  ASSERT_EQ(recmgr::DropRecordFileInTransaction(db, "a.lf"), RM_STATUS_OK);
  // A file dropped earlier in the same transaction is already not found. The rollback then brings
  // back all three.
  EXPECT_EQ(recmgr::DropRecordFileInTransaction(db, "a.lf"), RM_STATUS_FILE_NOT_FOUND);
  ASSERT_EQ(db->Rollback(), RM_STATUS_OK);
  ASSERT_EQ(recmgr::ListRecordFiles(db, &paths), RM_STATUS_OK);
  EXPECT_EQ(paths.size(), 3u);
}

}  // namespace
}  // namespace cw::testing
