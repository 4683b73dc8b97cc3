// Several clients (client ids) of one process working on the same file: record
// locks, lost updates, transactions holding files, exclusive opens.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

// A locking read is the get operation plus a lock bias: single or multiple, neither waiting.
constexpr uint16_t kLockedEqual = RM_GET_EQUAL + RM_LOCK_SINGLE_NO_WAIT;
constexpr uint16_t kMultipleEqual = RM_GET_EQUAL + RM_LOCK_MULTIPLE_NO_WAIT;

class ClientsTest : public RecordFolderTest {
 protected:
  // setup_ writes X, Y and Z and closes before a_ and b_ open. The two clients therefore start
  // with no locks and no current records.
  void SetUp() override {
    RecordFolderTest::SetUp();
    if (HasFatalFailure()) return;
    path_ = folder_.File("shared.lf");
    ASSERT_EQ(setup_.Create(path_, PeopleLayout()), RM_STATUS_OK);
    ASSERT_EQ(setup_.Open(path_), RM_STATUS_OK);
    for (const char* code : {"X", "Y", "Z"})
      ASSERT_EQ(setup_.Insert(Person(code, code)), RM_STATUS_OK);
    ASSERT_EQ(setup_.Close(), RM_STATUS_OK);
    ASSERT_EQ(a_.Open(path_), RM_STATUS_OK);
    ASSERT_EQ(b_.Open(path_), RM_STATUS_OK);
  }

  // Key 0 values are 8 bytes wide, so codes are space-padded to match.
  static std::string Code(const char* code) { return Padded(code, 8); }

  std::string path_;
  RecordHandle setup_;
  // Handles with the same ClientId share locks, as aAgain shows below.
  RecordHandle a_{ClientId(1)};
  RecordHandle b_{ClientId(2)};
};

TEST_P(ClientsTest, ALockedRecordIsRefusedToOtherClientsButNotToPlainReads) {
  // a_ single-locks X. Every locking read by b_ that reaches X is refused, including first-record,
  // since X sorts first.
  ASSERT_EQ(a_.Get(kLockedEqual, 0, Code("X")), RM_STATUS_OK);
  EXPECT_EQ(b_.Get(kLockedEqual, 0, Code("X")), RM_STATUS_RECORD_LOCKED);
  EXPECT_EQ(b_.Get(kMultipleEqual, 0, Code("X")), RM_STATUS_RECORD_LOCKED);
  EXPECT_EQ(b_.Get(RM_GET_FIRST + RM_LOCK_SINGLE_NO_WAIT, 0), RM_STATUS_RECORD_LOCKED);
  ASSERT_EQ(b_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK) << "plain reads are never blocked";
  // b_'s current record is X from the plain read, so its update and delete run into a_'s lock.
  EXPECT_EQ(b_.Update(Person("X", "b was here")), RM_STATUS_RECORD_LOCKED);
  EXPECT_EQ(b_.Delete(), RM_STATUS_RECORD_LOCKED);
  EXPECT_EQ(b_.Get(kLockedEqual, 0, Code("Y")), RM_STATUS_OK) << "only that record";

  // A second handle under client 1 gets the lock and can update, so a lock belongs to the client
  // id, not to the handle.
  RecordHandle aAgain(ClientId(1));
  ASSERT_EQ(aAgain.Open(path_), RM_STATUS_OK);
  EXPECT_EQ(aAgain.Get(kLockedEqual, 0, Code("X")), RM_STATUS_OK) << "the holder's own handle";
  ASSERT_EQ(aAgain.Update(Person("X", "a's update")), RM_STATUS_OK);
}

TEST_P(ClientsTest, ARecordLockEndsWithEachWayOfLettingItGo) {
  struct Release {
    const char* name;
    std::function<int(RecordHandle&)> action;
  };
  // Each action must answer OK and end a_'s lock on X. Every pass opens a fresh client-1 handle.
  const Release releases[] = {
      {"unlock", [](RecordHandle& a) { return a.Unlock(0); }},
      {"update", [](RecordHandle& a) { return a.Update(Person("X", "updated")); }},
      {"another single lock", [](RecordHandle& a) { return a.Get(kLockedEqual, 0, Code("Z")); }},
      {"close", [](RecordHandle& a) { return a.Close(); }},
      {"abort", [](RecordHandle& a) { return a.Abort(); }},
  };
  for (const Release& release : releases) {
    RecordHandle a(ClientId(1));
    ASSERT_EQ(a.Open(path_), RM_STATUS_OK);
    // Abort needs an open transaction, so only that pass begins one before locking.
    if (std::string(release.name) == "abort") {
      ASSERT_EQ(a.Begin(), RM_STATUS_OK);
    }
    ASSERT_EQ(a.Get(kLockedEqual, 0, Code("X")), RM_STATUS_OK) << release.name;
    ASSERT_EQ(b_.Get(kLockedEqual, 0, Code("X")), RM_STATUS_RECORD_LOCKED) << release.name;
    // For "another single lock", locking Z drops the lock on X, because a single lock covers one
    // record at a time.
    ASSERT_EQ(release.action(a), RM_STATUS_OK) << release.name;
    EXPECT_EQ(b_.Get(kLockedEqual, 0, Code("X")), RM_STATUS_OK) << release.name;
    // b_ gives X back so the next pass can lock it again.
    ASSERT_EQ(b_.Unlock(0), RM_STATUS_OK);
  }
}

TEST_P(ClientsTest, MultipleLocksAccumulateAndAreReleasedOneByOneOrAllAtOnce) {
  // Multiple locks add up: X, Y and Z all stay held by a_.
  ASSERT_EQ(a_.Get(kMultipleEqual, 0, Code("X")), RM_STATUS_OK);
  uint32_t x = 0;
  ASSERT_EQ(a_.GetPosition(&x), RM_STATUS_OK);
  ASSERT_EQ(a_.Get(kMultipleEqual, 0, Code("Y")), RM_STATUS_OK);
  ASSERT_EQ(a_.Get(kMultipleEqual, 0, Code("Z")), RM_STATUS_OK);
  for (const char* code : {"X", "Y", "Z"})
    EXPECT_EQ(b_.Get(kLockedEqual, 0, Code(code)), RM_STATUS_RECORD_LOCKED) << code;
  // Unlock -1 with a position frees only that record: X is freed and Y stays locked.
  ASSERT_EQ(a_.Unlock(-1, x), RM_STATUS_OK);
  EXPECT_EQ(b_.Get(kLockedEqual, 0, Code("X")), RM_STATUS_OK);
  EXPECT_EQ(b_.Get(kLockedEqual, 0, Code("Y")), RM_STATUS_RECORD_LOCKED);
  // Unlock -2 frees all of a_'s remaining multiple locks.
  ASSERT_EQ(a_.Unlock(-2), RM_STATUS_OK);
  EXPECT_EQ(b_.Get(kMultipleEqual, 0, Code("Y")), RM_STATUS_OK);
  EXPECT_EQ(b_.Get(kMultipleEqual, 0, Code("Z")), RM_STATUS_OK);
  // b_ now holds Z, so a_ is refused in turn.
  EXPECT_EQ(a_.Get(kLockedEqual, 0, Code("Z")), RM_STATUS_RECORD_LOCKED);
  // -3 is not an unlock kind the engine accepts.
  EXPECT_EQ(a_.Unlock(-3), RM_STATUS_INVALID_OPERATION);
}

TEST_P(ClientsTest, AnUpdateOverAnotherClientsChangeAnswers80) {
  // Both clients read X without locks, and b_ writes first.
  ASSERT_EQ(a_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK);
  ASSERT_EQ(b_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK);
  ASSERT_EQ(b_.Update(Person("X", "b first")), RM_STATUS_OK);
  // b_ changed X after a_ read it, so a_'s copy is stale. Both update and delete refuse rather
  // than overwrite.
  EXPECT_EQ(a_.Update(Person("X", "a second")), RM_STATUS_CONFLICT);
  EXPECT_EQ(a_.Delete(), RM_STATUS_CONFLICT);
  // Reading again refreshes a_'s copy, after which the update goes through.
  ASSERT_EQ(a_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK);
  EXPECT_EQ(a_.record(), Person("X", "b first")) << "nothing was lost";
  EXPECT_EQ(a_.Update(Person("X", "a second")), RM_STATUS_OK) << "after reading it again";

  // A record deleted and inserted again under the same key is another record.
  ASSERT_EQ(a_.Get(RM_GET_EQUAL, 0, Code("Y")), RM_STATUS_OK);
  ASSERT_EQ(b_.Get(RM_GET_EQUAL, 0, Code("Y")), RM_STATUS_OK);
  ASSERT_EQ(b_.Delete(), RM_STATUS_OK);
  ASSERT_EQ(b_.Insert(Person("Y", "new y")), RM_STATUS_OK);
  // The same key now belongs to a new record, so a_'s read of the old Y no longer matches.
  EXPECT_EQ(a_.Update(Person("Y", "old y")), RM_STATUS_CONFLICT);
}

TEST_P(ClientsTest, AnotherClientsTransactionHoldsTheFilesItWrote) {
  RecordHandle aOther(ClientId(1));
  RecordHandle bOther(ClientId(2));
  std::string otherPath = folder_.File("other.lf");
  ASSERT_EQ(aOther.Create(otherPath, PeopleLayout()), RM_STATUS_OK);
  ASSERT_EQ(aOther.Open(otherPath), RM_STATUS_OK);
  ASSERT_EQ(bOther.Open(otherPath), RM_STATUS_OK);

  // a_'s transaction has written shared.lf, so other clients' writes to that file are refused
  // until End.
  ASSERT_EQ(a_.Begin(), RM_STATUS_OK);
  ASSERT_EQ(a_.Insert(Person("W", "a's")), RM_STATUS_OK);
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(b_.Insert(Person("V", "b's")), RM_STATUS_FILE_LOCKED);
  auto waited = std::chrono::steady_clock::now() - started;
  // The refusal comes within two seconds instead of blocking until the transaction ends.
  EXPECT_LT(waited, std::chrono::seconds(2)) << "the wait is short and bounded";
  ASSERT_EQ(b_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK);
  // A plain read still works, but the update is a write and is refused.
  EXPECT_EQ(b_.Update(Person("X", "b's")), RM_STATUS_FILE_LOCKED);
  EXPECT_EQ(b_.Get(RM_GET_EQUAL, 0, Code("W")), RM_STATUS_KEY_NOT_FOUND)
      << "others read the last committed state";
  // a_'s transaction has not written other.lf, so client 2 can write there.
  EXPECT_EQ(bOther.Insert(Person("V", "b's")), RM_STATUS_OK) << "a file it did not write is free";

  // After End the hold is lifted and W is committed.
  ASSERT_EQ(a_.End(), RM_STATUS_OK);
  EXPECT_EQ(b_.Insert(Person("V", "b's")), RM_STATUS_OK);
  EXPECT_EQ(b_.Get(RM_GET_EQUAL, 0, Code("W")), RM_STATUS_OK);
}

TEST_P(ClientsTest, TwoTransactionsWantingEachOthersFilesBothGetAnAnswer) {
  RecordHandle aOther(ClientId(1));
  RecordHandle bOther(ClientId(2));
  std::string otherPath = folder_.File("other.lf");
  ASSERT_EQ(aOther.Create(otherPath, PeopleLayout()), RM_STATUS_OK);
  ASSERT_EQ(aOther.Open(otherPath), RM_STATUS_OK);
  ASSERT_EQ(bOther.Open(otherPath), RM_STATUS_OK);

  // a_ writes shared.lf and bOther, in client 2's transaction, writes other.lf. Then each side
  // asks for the other's file, and both are refused at once instead of waiting on each other.
  ASSERT_EQ(a_.Begin(), RM_STATUS_OK);
  ASSERT_EQ(b_.Begin(), RM_STATUS_OK);
  ASSERT_EQ(a_.Insert(Person("A", "a")), RM_STATUS_OK);
  ASSERT_EQ(bOther.Insert(Person("B", "b")), RM_STATUS_OK);
  EXPECT_EQ(aOther.Insert(Person("A", "a")), RM_STATUS_FILE_LOCKED);
  EXPECT_EQ(b_.Insert(Person("B", "b")), RM_STATUS_FILE_LOCKED);
  // Once a_ ends, b_ can write shared.lf. After b_ ends, a_ sees B.
  ASSERT_EQ(a_.End(), RM_STATUS_OK);
  EXPECT_EQ(b_.Insert(Person("B", "b")), RM_STATUS_OK);
  ASSERT_EQ(b_.End(), RM_STATUS_OK);
  EXPECT_EQ(a_.Get(RM_GET_EQUAL, 0, Code("B")), RM_STATUS_OK);
}

TEST_P(ClientsTest, AnExclusiveOpenKeepsOtherClientsOut) {
  RecordHandle exclusive(ClientId(3));
  // An exclusive open fails while a_ and b_ hold the file open.
  EXPECT_EQ(exclusive.Open(path_, RM_MODE_EXCLUSIVE), RM_STATUS_INCOMPATIBLE_MODE)
      << "others have it open";
  ASSERT_EQ(a_.Close(), RM_STATUS_OK);
  ASSERT_EQ(b_.Close(), RM_STATUS_OK);
  ASSERT_EQ(exclusive.Open(path_, RM_MODE_EXCLUSIVE), RM_STATUS_OK);
  // While client 3 holds the file exclusively, a_ is refused, but another handle of client 3
  // opens.
  EXPECT_EQ(a_.Open(path_), RM_STATUS_FILE_LOCKED);
  RecordHandle sameClient(ClientId(3));
  EXPECT_EQ(sameClient.Open(path_), RM_STATUS_OK);
  ASSERT_EQ(sameClient.Close(), RM_STATUS_OK);
  ASSERT_EQ(exclusive.Close(), RM_STATUS_OK);
  // Closing the exclusive handle lets other clients back in.
  EXPECT_EQ(a_.Open(path_), RM_STATUS_OK);
}

RECORD_FOLDER_TEST_SUITE(ClientsTest);

}  // namespace
}  // namespace cw::testing
