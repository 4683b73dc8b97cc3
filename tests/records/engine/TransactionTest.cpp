// One client's transactions over several files: all of it or nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {
namespace {

// Both files are created from PeopleLayout and opened, each by its own handle in files_ at the
// same index as its path in paths_. Each starts with two records: KEEP named kept and GONE named
// deleted.
class TransactionTest : public RecordFolderTest {
 protected:
  void SetUp() override {
    RecordFolderTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* name : {"first.lf", "second.lf"}) {
      paths_.push_back(folder_.File(name));
      // Handles are held by pointer, so growing the vector never moves a handle.
      auto& file = files_.emplace_back(std::make_unique<RecordHandle>());
      ASSERT_EQ(file->Create(paths_.back(), PeopleLayout()), RM_STATUS_OK);
      ASSERT_EQ(file->Open(paths_.back()), RM_STATUS_OK);
      ASSERT_EQ(file->Insert(Person("KEEP", "kept")), RM_STATUS_OK);
      ASSERT_EQ(file->Insert(Person("GONE", "deleted")), RM_STATUS_OK);
    }
  }

  // Inserts, updates and deletes in both files.
  void ChangeBothFiles() {
    // In each file this adds NEW, renames KEEP to changed and deletes GONE. Once committed, each
    // file holds changed and added.
    for (auto& file : files_) {
      ASSERT_EQ(file->Insert(Person("NEW", "added")), RM_STATUS_OK);
      ASSERT_EQ(file->Get(RM_GET_EQUAL, 0, Padded("KEEP", 8)), RM_STATUS_OK);
      ASSERT_EQ(file->Update(Person("KEEP", "changed")), RM_STATUS_OK);
      ASSERT_EQ(file->Get(RM_GET_EQUAL, 0, Padded("GONE", 8)), RM_STATUS_OK);
      ASSERT_EQ(file->Delete(), RM_STATUS_OK);
    }
  }

  // What another client sees of file i: the names in code order.
  std::string Names(size_t i) {
    // A new handle under client 77 on every call reads each file as a second client would.
    RecordHandle reader(ClientId(77));
    EXPECT_EQ(reader.Open(paths_[i]), RM_STATUS_OK);
    std::string names;
    for (int status = reader.Get(RM_GET_FIRST, 0); status == RM_STATUS_OK;
         status = reader.Get(RM_GET_NEXT, 0))
      names += reader.record().substr(8, 8) + "|";
    return names;
  }

  std::vector<std::string> paths_;
  std::vector<std::unique_ptr<RecordHandle>> files_;
};

TEST_P(TransactionTest, AbortUndoesEveryChangeInEveryFile) {
  std::string before0 = Names(0), before1 = Names(1);
  // A Begin through file 0 also covers the changes to file 1, since the transaction belongs to the
  // client.
  ASSERT_EQ(files_[0]->Begin(), RM_STATUS_OK);
  ChangeBothFiles();
  ASSERT_EQ(files_[0]->Abort(), RM_STATUS_OK);
  EXPECT_EQ(Names(0), before0);
  EXPECT_EQ(Names(1), before1);
  std::string stat;
  ASSERT_EQ(files_[1]->Stat(&stat), RM_STATUS_OK);
  // After Abort, file 1 is back to its two records.
  EXPECT_EQ(FromLittleEndian(stat, 6, 4), 2);
}

TEST_P(TransactionTest, EndKeepsEveryChangeAndOthersSeeItOnlyThen) {
  ASSERT_EQ(files_[1]->Begin(), RM_STATUS_OK);
  ChangeBothFiles();
  EXPECT_EQ(Names(0), "deleted |kept    |") << "others read the last committed state";
  ASSERT_EQ(files_[0]->Get(RM_GET_EQUAL, 0, Padded("NEW", 8)), RM_STATUS_OK)
      << "the transaction reads its own writes";
  std::string stat;
  // One insert and one delete leave two records either way. So this shows only that Stat answers
  // inside a transaction.
  ASSERT_EQ(files_[0]->Stat(&stat), RM_STATUS_OK);
  EXPECT_EQ(FromLittleEndian(stat, 6, 4), 2);
  // End goes through the same handle as Begin, and both files commit at once.
  ASSERT_EQ(files_[1]->End(), RM_STATUS_OK);
  EXPECT_EQ(Names(0), "changed |added   |");
  EXPECT_EQ(Names(1), "changed |added   |");
}

TEST_P(TransactionTest, BeginEndAndAbortAnswerOutOfTurn) {
  EXPECT_EQ(files_[0]->End(), RM_STATUS_NO_TRANSACTION);
  EXPECT_EQ(files_[0]->Abort(), RM_STATUS_NO_TRANSACTION);
  ASSERT_EQ(files_[0]->Begin(), RM_STATUS_OK);
  // Client 0 already has a transaction open through file 0, so a Begin through file 1 is refused.
  EXPECT_EQ(files_[1]->Begin(), RM_STATUS_TRANSACTION_ACTIVE) << "one transaction per client";
  EXPECT_EQ(files_[0]->End(), RM_STATUS_OK) << "nothing written: nothing to commit";
  EXPECT_EQ(files_[0]->End(), RM_STATUS_NO_TRANSACTION);
  // ClientId(3) is a different client from the one behind files_, so its Begin succeeds.
  RecordHandle other(ClientId(3));
  EXPECT_EQ(other.Begin(), RM_STATUS_OK) << "another client has a transaction of its own";
  EXPECT_EQ(other.Abort(), RM_STATUS_OK);
}

TEST_P(TransactionTest, AFileClosedInsideATransactionStaysInIt) {
  ASSERT_EQ(files_[0]->Begin(), RM_STATUS_OK);
  ASSERT_EQ(files_[0]->Insert(Person("NEW", "added")), RM_STATUS_OK);
  // Closing file 0 does not commit its insert. The Abort through file 1 then takes back the writes
  // to both files.
  ASSERT_EQ(files_[0]->Close(), RM_STATUS_OK);
  ASSERT_EQ(files_[1]->Insert(Person("NEW", "added")), RM_STATUS_OK);
  ASSERT_EQ(files_[1]->Abort(), RM_STATUS_OK);
  EXPECT_EQ(Names(0), "deleted |kept    |");
  EXPECT_EQ(Names(1), "deleted |kept    |");
}

TEST_P(TransactionTest, MoreFilesThanOneCommitCanHoldAreRefused) {
  // SQLite attaches ten files to the first one written; the twelfth is refused
  // and the transaction goes on with the eleven. A server's transaction holds
  // them all.
  const int held = OnServer() ? 12 : 11;
  std::vector<std::unique_ptr<RecordHandle>> many;
  for (int i = 0; i < 12; ++i) {
    std::string path = folder_.File("many" + std::to_string(i) + ".lf");
    auto& file = many.emplace_back(std::make_unique<RecordHandle>());
    ASSERT_EQ(file->Create(path, PeopleLayout()), RM_STATUS_OK);
    ASSERT_EQ(file->Open(path), RM_STATUS_OK);
  }
  ASSERT_EQ(many[0]->Begin(), RM_STATUS_OK);
  for (int i = 0; i < held; ++i)
    ASSERT_EQ(many[i]->Insert(Person("X", "x")), RM_STATUS_OK) << i;
  if (held < 12) {
    // The twelfth file's insert is refused, but the eleven earlier inserts stay in the transaction
    // and are committed by End.
    EXPECT_EQ(many[11]->Insert(Person("X", "x")), RM_STATUS_TRANSACTION_ERROR);
  }
  ASSERT_EQ(many[0]->End(), RM_STATUS_OK);
  for (int i = 0; i < 12; ++i) {
    std::string stat;
    ASSERT_EQ(many[i]->Stat(&stat), RM_STATUS_OK);
    // Files up to index held - 1 were written in the committed transaction and hold one record;
    // the rest hold none.
    EXPECT_EQ(FromLittleEndian(stat, 6, 4), i < held ? 1 : 0) << i;
  }
}

TEST_P(TransactionTest, StoppingTheLibraryAbortsTransactionsAndClosesEveryFile) {
  ASSERT_EQ(files_[0]->Begin(), RM_STATUS_OK);
  ChangeBothFiles();
  {
    // A loader going away stops the library for the whole process.
    RecordManagerLoader another(CASEWRIGHT_TEST_RECMGR);
    ASSERT_EQ(another.Load(), RM_STATUS_OK);
  }
  // Once the library has stopped, file_ handles are no longer open and no transaction is left to
  // End. Neither file kept any of the uncommitted changes.
  EXPECT_EQ(files_[0]->Get(RM_GET_FIRST, 0), RM_STATUS_FILE_NOT_OPEN);
  EXPECT_EQ(files_[0]->End(), RM_STATUS_NO_TRANSACTION);
  EXPECT_EQ(Names(0), "deleted |kept    |");
  EXPECT_EQ(Names(1), "deleted |kept    |");
}

TEST_P(TransactionTest, ReadOnlyHandlesDoNotWrite) {
  RecordHandle reader;
  ASSERT_EQ(reader.Open(paths_[0], RM_MODE_READ_ONLY), RM_STATUS_OK);
  // A read-only handle can still read and make a record current, but Insert, Update and Delete
  // answer ACCESS_DENIED.
  EXPECT_EQ(reader.Insert(Person("NEW", "x")), RM_STATUS_ACCESS_DENIED);
  ASSERT_EQ(reader.Get(RM_GET_FIRST, 0), RM_STATUS_OK);
  EXPECT_EQ(reader.Update(Person("GONE", "x")), RM_STATUS_ACCESS_DENIED);
  EXPECT_EQ(reader.Delete(), RM_STATUS_ACCESS_DENIED);
}

TEST_P(TransactionTest, AFailedWriteTakesBackOnlyItselfAndTheTransactionGoesOn) {
  ASSERT_EQ(files_[0]->Begin(), RM_STATUS_OK);
  ASSERT_EQ(files_[0]->Insert(Person("NEW", "added")), RM_STATUS_OK);
  // Within the transaction, the duplicate insert is refused on its own, while the earlier insert
  // into file 0 and the later update to file 1 stay.
  EXPECT_EQ(files_[1]->Insert(Person("KEEP", "twice")), RM_STATUS_DUPLICATE_KEY);
  ASSERT_EQ(files_[1]->Get(RM_GET_EQUAL, 0, Padded("KEEP", 8)), RM_STATUS_OK);
  ASSERT_EQ(files_[1]->Update(Person("KEEP", "changed")), RM_STATUS_OK);
  ASSERT_EQ(files_[0]->End(), RM_STATUS_OK);
  // In code order: GONE is deleted, KEEP is kept and NEW is added.
  EXPECT_EQ(Names(0), "deleted |kept    |added   |");
  EXPECT_EQ(Names(1), "deleted |changed |");
  std::string stat;
  ASSERT_EQ(files_[1]->Stat(&stat), RM_STATUS_OK);
  EXPECT_EQ(FromLittleEndian(stat, 6, 4), 2) << "the refused record is not counted";
}

TEST_P(TransactionTest, OneTransactionDoesNotSpanLocalAndServerFiles) {
  if (!OnServer()) GTEST_SKIP() << "needs a folder bound to a server";
  EXPECT_FALSE(std::filesystem::exists(paths_[0])) << "the file lives on the server";
  TempFolder localFolder;
  std::string localPath = localFolder.File("local.lf");
  RecordHandle local;
  ASSERT_EQ(local.Create(localPath, PeopleLayout()), RM_STATUS_OK);
  ASSERT_EQ(local.Open(localPath), RM_STATUS_OK);

  // Either kind first: the second is refused, the first goes on.
  ASSERT_EQ(files_[0]->Begin(), RM_STATUS_OK);
  ASSERT_EQ(files_[0]->Insert(Person("S1", "server")), RM_STATUS_OK);
  // A local-file write inside a transaction that already holds a server file is refused.
  EXPECT_EQ(local.Insert(Person("L1", "local")), RM_STATUS_TRANSACTION_ERROR);
  ASSERT_EQ(files_[0]->End(), RM_STATUS_OK);
  ASSERT_EQ(local.Begin(), RM_STATUS_OK);
  ASSERT_EQ(local.Insert(Person("L2", "local")), RM_STATUS_OK);
  // The same refusal applies the other way round: a server-file write inside a transaction that
  // already holds a local file is refused.
  EXPECT_EQ(files_[1]->Insert(Person("S2", "server")), RM_STATUS_TRANSACTION_ERROR);
  ASSERT_EQ(local.End(), RM_STATUS_OK);

  // S1 was committed with the server transaction. S2 was never written.
  EXPECT_EQ(Names(0), "deleted |kept    |server  |");
  EXPECT_EQ(Names(1), "deleted |kept    |");
  ASSERT_EQ(local.Get(RM_GET_FIRST, 0), RM_STATUS_OK);
  EXPECT_EQ(local.record(), Person("L2", "local"));
  EXPECT_EQ(local.Get(RM_GET_NEXT, 0), RM_STATUS_END_OF_FILE);
}

RECORD_FOLDER_TEST_SUITE(TransactionTest);

}  // namespace
}  // namespace cw::testing
