// Two workstations as two processes: record locks, lost updates and
// transactions across processes, and what a killed process leaves behind.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

class ProcessesTest : public RecordFolderTest {
 protected:
  // Each test starts with shared.lf created in the folder under test, holding the records X and Y,
  // and left open in local_.
  void SetUp() override {
    RecordFolderTest::SetUp();
    if (HasFatalFailure()) return;
    path_ = folder_.File("shared.lf");
    ASSERT_EQ(local_.Create(path_, PeopleLayout()), RM_STATUS_OK);
    ASSERT_EQ(local_.Open(path_), RM_STATUS_OK);
    for (const char* code : {"X", "Y"})
      ASSERT_EQ(local_.Insert(Person(code, code)), RM_STATUS_OK);
  }

  // Starts a peer process and asks it to open the shared file in `mode`, expecting the answer "0".
  // EXPECT is used rather than ASSERT, because ASSERT cannot appear in a function that returns a
  // value.
  std::unique_ptr<ChildProcess> StartPeer(const std::string& mode = "0") {
    auto peer = std::make_unique<ChildProcess>(PeerProgram(), std::vector<std::string>{});
    EXPECT_TRUE(peer->started());
    EXPECT_EQ(peer->Ask("open " + path_ + " " + mode), "0");
    return peer;
  }

  // Keys are eight bytes, padded by Padded, so probes must be padded the same way.
  static std::string Code(const char* code) { return Padded(code, 8); }

  std::string path_;
  RecordHandle local_;
};

TEST_P(ProcessesTest, ALockHeldByAnotherProcessEndsWhenThatProcessIsKilled) {
  auto peer = StartPeer();
  ASSERT_EQ(peer->Ask("lock X"), "0");
  // The peer holds the lock on X, so a no-wait lock request is refused at once rather than
  // blocking.
  EXPECT_EQ(local_.Get(RM_GET_EQUAL + RM_LOCK_SINGLE_NO_WAIT, 0, Code("X")),
            RM_STATUS_RECORD_LOCKED);
  // A plain read of the locked record still succeeds; only the update below is refused.
  ASSERT_EQ(local_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK);
  EXPECT_EQ(local_.Update(Person("X", "local")), RM_STATUS_RECORD_LOCKED);
  peer->Kill();
  // Files drop a dead process's locks at once; a server ends its session
  // within moments of noticing the connection gone.
  int status = RM_STATUS_RECORD_LOCKED;
  // The lock is retried for up to 500 × 10 ms, about five seconds, to give a server time to end
  // the dead peer's session.
  for (int attempt = 0; attempt < 500 && status == RM_STATUS_RECORD_LOCKED; ++attempt) {
    status = local_.Get(RM_GET_EQUAL + RM_LOCK_SINGLE_NO_WAIT, 0, Code("X"));
    if (status == RM_STATUS_RECORD_LOCKED)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(status, RM_STATUS_OK);
  EXPECT_EQ(local_.Update(Person("X", "local")), RM_STATUS_OK);
}

TEST_P(ProcessesTest, AnUpdateOverAnotherProcessesChangeAnswers80) {
  auto peer = StartPeer();
  ASSERT_EQ(local_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK);
  ASSERT_EQ(peer->Ask("read X"), "0");
  ASSERT_EQ(peer->Ask("update X peer"), "0");
  // X changed after local_ read it, so the update is refused with a conflict rather than written
  // over the peer's change.
  EXPECT_EQ(local_.Update(Person("X", "local")), RM_STATUS_CONFLICT);
  ASSERT_EQ(local_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK);
  EXPECT_EQ(local_.record(), Person("X", "peer"));
}

TEST_P(ProcessesTest, AnotherProcessesTransactionHoldsItsFileUntilItEnds) {
  auto peer = StartPeer();
  ASSERT_EQ(peer->Ask("begin"), "0");
  ASSERT_EQ(peer->Ask("insert W peer"), "0");
  // While the peer's transaction is open, local inserts are refused with a file lock, and the
  // peer's uncommitted W stays invisible, yet reads of committed records still succeed.
  EXPECT_EQ(local_.Insert(Person("V", "local")), RM_STATUS_FILE_LOCKED);
  EXPECT_EQ(local_.Get(RM_GET_EQUAL, 0, Code("W")), RM_STATUS_KEY_NOT_FOUND);
  EXPECT_EQ(local_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK) << "reads go on";
  ASSERT_EQ(peer->Ask("end"), "0");
  EXPECT_EQ(local_.Insert(Person("V", "local")), RM_STATUS_OK);
  EXPECT_EQ(local_.Get(RM_GET_EQUAL, 0, Code("W")), RM_STATUS_OK);
}

TEST_P(ProcessesTest, AWalkShowsAnotherProcessesCommitsWithinMoments) {
  // Get Next reads ahead; what it read ahead must not hide a later commit of
  // another workstation for longer than a moment.
  for (const char* code : {"P1", "P2", "P3"})
    ASSERT_EQ(local_.Insert(Person(code, code)), RM_STATUS_OK);
  auto peer = StartPeer();
  ASSERT_EQ(local_.Get(RM_GET_FIRST, 0), RM_STATUS_OK);
  ASSERT_EQ(local_.Get(RM_GET_NEXT, 0), RM_STATUS_OK);  // P2, with P3, X and Y read ahead
  ASSERT_EQ(peer->Ask("read Y"), "0");
  ASSERT_EQ(peer->Ask("update Y peer"), "0");
  // Gives the read-ahead a moment to be overtaken, so the walk must show Y as the peer committed
  // it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (const char* code : {"P3", "X", "Y"}) {
    ASSERT_EQ(local_.Get(RM_GET_NEXT, 0), RM_STATUS_OK);
    ASSERT_EQ(local_.record().substr(0, 8), Code(code));
  }
  EXPECT_EQ(local_.record(), Person("Y", "peer"));
}

TEST_P(ProcessesTest, AKilledTransactionLeavesNothingBehind) {
  auto peer = StartPeer();
  ASSERT_EQ(peer->Ask("begin"), "0");
  ASSERT_EQ(peer->Ask("insert W peer"), "0");
  ASSERT_EQ(peer->Ask("read X"), "0");
  ASSERT_EQ(peer->Ask("update X peer"), "0");
  peer->Kill();
  // The killed peer's insert of W and its update of X are both undone.
  EXPECT_EQ(local_.Get(RM_GET_EQUAL, 0, Code("W")), RM_STATUS_KEY_NOT_FOUND);
  ASSERT_EQ(local_.Get(RM_GET_EQUAL, 0, Code("X")), RM_STATUS_OK);
  EXPECT_EQ(local_.record(), Person("X", "X"));
  EXPECT_EQ(local_.Insert(Person("V", "local")), RM_STATUS_OK) << "nothing holds the file";
}

TEST_P(ProcessesTest, AnExclusiveOpenInAnotherProcessKeepsThisOneOut) {
  std::string exclusive = "open " + path_ + " " + std::to_string(RM_MODE_EXCLUSIVE);
  // The peer is refused an exclusive open while local_ still has the file open.
  ChildProcess refused(PeerProgram(), {});
  EXPECT_EQ(refused.Ask(exclusive), std::to_string(RM_STATUS_INCOMPATIBLE_MODE))
      << "this process has the file open";
  ASSERT_EQ(local_.Close(), RM_STATUS_OK);
  ChildProcess peer(PeerProgram(), {});
  ASSERT_EQ(peer.Ask(exclusive), "0");
  // While the peer holds the file exclusively, local_ cannot open it; once the peer quits and
  // exits with 0, the open succeeds.
  EXPECT_EQ(local_.Open(path_), RM_STATUS_FILE_LOCKED);
  peer.Send("quit");
  EXPECT_EQ(peer.Wait(), 0);
  EXPECT_EQ(local_.Open(path_), RM_STATUS_OK);
}

RECORD_FOLDER_TEST_SUITE(ProcessesTest);

}  // namespace
}  // namespace cw::testing
