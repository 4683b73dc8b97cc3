/*
 * Exercises SuiteBus, which reaches listeners through the socket ("<id>.sock") and identity
 * ("<id>.who") files they put into a shared runtime folder. Each test gets its own folder from the
 * fixture. It starts listeners either on this thread (BusListener, served by this thread's event
 * loop) or on their own threads (ThreadedListener), adds raw or left-behind sockets from the test
 * kit, and checks what Broadcast reports and what each listener received. BroadcastOutcome is
 * compared as three counts: handled, unanswered, and a third that the cases show counting stale
 * sockets that were cleared. The Find methods return a BusPeer that RequestActivation and SendTo
 * then aim at.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLocalSocket>
#include <filesystem>

#include "platform/bus/BusListener.h"
#include "platform/bus/SuiteBus.h"
#include "tests/platform/bus/BusTestKit.h"

namespace cw {
namespace {

using std::chrono::milliseconds;
using testing::ElapsedSince;
using testing::LeftBehindListener;
using testing::RawSocket;
using testing::SpinUntil;
using testing::ThreadedListener;
using Clock = std::chrono::steady_clock;

// symlink_status looks at the directory entry itself, so a socket file counts as present and no
// link is followed.
bool Exists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// The explicit length keeps the embedded null byte and the literal's closing one, which a C-string
// constructor would cut off, so the broadcast has to carry arbitrary bytes intact.
const std::string kRecordText = std::string("C001   Smith, Jo\0\xE9\r", 20);

class SuiteBusTest : public ::testing::Test {
 protected:
  // Short limits keep the tests quick; the defaults are checked where they matter.
  BusTimeouts Quick() {
    // Only the send limit is shortened; sendGivingUp and any other limits keep their defaults.
    BusTimeouts timeouts;
    timeouts.send = milliseconds(1500);
    return timeouts;
  }

  // A folder per test, so the listeners and leftovers of one test are never reached by another.
  testing::PrivateRuntimeFolder runtime_;
};

TEST_F(SuiteBusTest, ABroadcastReachesEveryListenerTheSendersOwnIncluded) {
  // The identity lists program, window class, caption and process id, the fields the Find methods
  // below match on.
  BusListener own(runtime_.path(), {"zovozuri", "TClientF", "caption", 0});
  ASSERT_TRUE(own.Listen().ok());
  std::vector<BusMessage> ownMessages;
  QObject::connect(&own, &BusListener::messageReceived,
                   [&](const BusMessage& message) { ownMessages.push_back(message); });
  ThreadedListener matters(runtime_.path(), {"matters", {}, {}, 0});
  ThreadedListener acctstat(runtime_.path(), {"acctstat", {}, {}, 0});

  // The sender's own instance id is in the message, yet its own listener is still reached, as the
  // count of three below shows.
  const BusMessage message{"CW_Msg_JustCalledFromClient", own.instanceId(), kRecordText};
  const BroadcastOutcome outcome =
      SuiteBus(runtime_.path(), Quick()).Broadcast(message, SendKind::kSend);

  // Three handled: the sender's own listener plus matters and acctstat.
  EXPECT_EQ((BroadcastOutcome{3, 0, 0}), outcome);
  EXPECT_EQ(std::vector<BusMessage>{message}, ownMessages) << "handled before the call returned";
  EXPECT_EQ(std::vector<BusMessage>{message}, matters.messages());
  EXPECT_EQ(std::vector<BusMessage>{message}, acctstat.messages());
}

TEST_F(SuiteBusTest, SocketsLeftByEndedProgramsAreSkippedAndRemoved) {
  ThreadedListener matters(runtime_.path(), {"matters", {}, {}, 0});
  // A process id known not to be running, so the bus can tell that this listener's owner has
  // ended.
  const std::int64_t dead = testing::DeadProcessId();
  // Leaves "1-1.sock" and "1-1.who" behind, as a program that died without cleaning up would.
  LeftBehindListener crashed(runtime_.path(), "1-1", {"acctstat", {}, {}, dead});
  // A socket with no identity beside it was never a complete listener.
  RawSocket orphan(runtime_.File("2-1.sock"), RawSocket::Mode::kLeftBehind);

  const BroadcastOutcome outcome =
      SuiteBus(runtime_.path(), Quick())
          .Broadcast({"CW_Message_Minimize", "", "x"}, SendKind::kSend);

  // One handled (matters), none unanswered, two cleared: the dead "1-1" pair and the "2-1" socket
  // that has no identity file.
  EXPECT_EQ((BroadcastOutcome{1, 0, 2}), outcome);
  EXPECT_EQ(1u, matters.messages().size());
  for (const char* name : {"1-1.sock", "1-1.who", "2-1.sock"})
    EXPECT_FALSE(Exists(runtime_.File(name))) << name;
}

TEST_F(SuiteBusTest, ARefusingSocketOfALiveProgramIsLeftAlone) {
  // Between creating its socket and listening on it a starting program refuses
  // connections; removing its socket then would cut it off the bus for good.
  LeftBehindListener starting(runtime_.path(), "3-1", {"matters", {}, {}, ::getpid()});
  const BroadcastOutcome outcome = SuiteBus(runtime_.path(), Quick())
                                       .Broadcast({"CW_Message_Minimize", "", ""}, SendKind::kSend);
  // The owner is this live process, so its refusal counts as unanswered and its socket stays.
  EXPECT_EQ((BroadcastOutcome{0, 1, 0}), outcome);
  EXPECT_TRUE(Exists(runtime_.File("3-1.sock")));
}

// Each kind against a slow receiver (its handler takes 800 ms) and one that never
// answers at all.
TEST_F(SuiteBusTest, EachSendKindWaitsAsLongAsItPromises) {
  // One row per send kind, with the window the elapsed time must fall in and the counts expected.
  struct Case {
    SendKind kind;
    milliseconds atLeast;  // the call waited for the slow receiver's handler
    milliseconds atMost;
    int handled;
    int unanswered;
    bool slowHandledOnReturn;
  };
  BusTimeouts timeouts;
  timeouts.send = milliseconds(1200);
  timeouts.sendGivingUp = milliseconds(250);
  // For kSend, 800 ms for the slow handler plus the full 1200 ms limit on the hung socket is 2000
  // ms, so at least 1950 ms leaves 50 ms of slack. kSendGivingUp waits 2 x 250 = 500 ms and counts
  // both receivers unanswered. kPost waits for nobody and counts both as handled, and its 700 ms
  // bound is below the 800 ms handler.
  const Case cases[] = {
      // 800 ms handling + 1200 ms for the hung receiver
      {SendKind::kSend, milliseconds(1950), milliseconds(5000), 1, 1, true},
      // 250 ms for each of the two
      {SendKind::kSendGivingUp, milliseconds(480), milliseconds(1500), 0, 2, false},
      {SendKind::kPost, milliseconds(0), milliseconds(700), 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // A fresh folder per case, so the hung socket and slow listener of one case are never reached
    // by the next.
    testing::PrivateRuntimeFolder runtime;
    ThreadedListener slow(runtime.path(), {"matters", {}, {}, 0}, milliseconds(800));
    // A socket that takes the connection but never replies, with no identity beside it; unlike the
    // refusing orphan above, it is kept and counted.
    RawSocket hung(runtime.File("0-0.sock"), RawSocket::Mode::kNeverAnswers);

    const auto start = Clock::now();
    const BroadcastOutcome outcome =
        SuiteBus(runtime.path(), timeouts).Broadcast({"N", "S", "T"}, c.kind);
    const milliseconds took = ElapsedSince(start);

    EXPECT_GE(took, c.atLeast);
    EXPECT_LE(took, c.atMost);
    EXPECT_EQ(c.handled, outcome.handled);
    EXPECT_EQ(c.unanswered, outcome.unanswered);
    // Only kSend returns after the slow handler has finished.
    EXPECT_EQ(c.slowHandledOnReturn, slow.messages().size() == 1);
    // Whatever the sender stopped waiting for still arrives.
    EXPECT_TRUE(slow.WaitForMessages(1));
  }
}

// The sender gives up while the receiver's handler runs a nested event loop, in
// which the abandoned connection goes away; the receiver must neither answer it
// nor stop serving.
TEST_F(SuiteBusTest, AReceiverOutlivesASenderThatGaveUpDuringItsModalLoop) {
  // Its handler runs a nested event loop for 600 ms; the unanswered count of 1 below shows that
  // the default giving-up limit ended the first send before that.
  ThreadedListener modal(runtime_.path(), {"matters", {}, {}, 0}, milliseconds(600),
                         ThreadedListener::Handling::kNestedLoop);
  SuiteBus bus(runtime_.path(), Quick());
  EXPECT_EQ(1, bus.Broadcast({"N", "", "first"}, SendKind::kSendGivingUp).unanswered);
  ASSERT_TRUE(modal.WaitForMessages(1));
  // A plain send afterwards must be handled, proving the listener kept serving after the dropped
  // connection.
  EXPECT_EQ(1, bus.Broadcast({"N", "", "second"}, SendKind::kSend).handled);
  EXPECT_EQ(2u, modal.messages().size());
}

TEST_F(SuiteBusTest, AReceiverOnTheSendersThreadGetsAPostOnlyFromTheEventLoop) {
  BusListener own(runtime_.path(), {"zovozuri", {}, {}, 0});
  ASSERT_TRUE(own.Listen().ok());
  std::vector<std::string> received;
  QObject::connect(&own, &BusListener::messageReceived,
                   [&](const BusMessage& message) { received.push_back(message.text); });
  SuiteBus bus(runtime_.path(), Quick());
  // The post to a listener on this thread is only queued, while the send after it is handled at
  // once. So "sent" arrives first, and "posted" arrives only once the event loop runs during the
  // wait below.
  bus.Broadcast({"N", own.instanceId(), "posted"}, SendKind::kPost);
  bus.Broadcast({"N", own.instanceId(), "sent"}, SendKind::kSend);
  EXPECT_EQ(std::vector<std::string>{"sent"}, received);
  ASSERT_TRUE(SpinUntil([&] { return received.size() == 2; }));
  EXPECT_EQ("posted", received[1]);
}

TEST_F(SuiteBusTest, PostsFromOneSenderArriveInOrder) {
  ThreadedListener matters(runtime_.path(), {"matters", {}, {}, 0});
  SuiteBus bus(runtime_.path(), Quick());
  // Three posts with no waiting between them; they must not overtake one another.
  for (const char* text : {"1", "2", "3"})
    bus.Broadcast({"N", "", text}, SendKind::kPost);
  ASSERT_TRUE(matters.WaitForMessages(3));
  std::vector<std::string> texts;
  for (const BusMessage& message : matters.messages())
    texts.push_back(message.text);
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), texts);
}

TEST_F(SuiteBusTest, AnEmptyOrMissingFolderHasNobodyToReach) {
  // Both an empty folder and one that does not exist give an all-zero outcome rather than failing.
  EXPECT_EQ(BroadcastOutcome{},
            SuiteBus(runtime_.path()).Broadcast({"N", "", ""}, SendKind::kSend));
  EXPECT_EQ(BroadcastOutcome{},
            SuiteBus(runtime_.File("missing")).Broadcast({"N", "", ""}, SendKind::kSend));
}

TEST_F(SuiteBusTest, ListenersAreFoundByWindowProgramOrProcess) {
  // Forty leading blanks, so dropping even one (substr(1)) must fail the exact caption match.
  const std::string caption = std::string(40, ' ') + "Casewright Client Entry and Maintenance";
  const std::int64_t dead = testing::DeadProcessId();
  // Ordered before the live ones, so a lookup has to pass over it.
  LeftBehindListener crashed(runtime_.path(), "0-1", {"zovozuri", "TClientF", caption, dead});
  ThreadedListener client(runtime_.path(), {"zovozuri", "TClientF", caption, 0});
  ThreadedListener other(runtime_.path(), {"CwMain", "TMainF", "Casewright", 0});
  SuiteBus bus(runtime_.path(), Quick());

  struct Case {
    const char* what;
    std::optional<BusPeer> found;
    std::optional<std::string> expected;
  };
  // Program names match regardless of case: a lower-case name finds the listener registered in
  // mixed case, while the window lookup needs both class and caption to match exactly.
  const Case cases[] = {
      {"window", bus.FindByWindow("TClientF", caption), client.instanceId()},
      {"caption must match exactly", bus.FindByWindow("TClientF", caption.substr(1)), std::nullopt},
      {"class must match", bus.FindByWindow("TMainF", caption), std::nullopt},
      {"program in another case", bus.FindByProgram("cwmain"), other.instanceId()},
      {"unknown program", bus.FindByProgram("matters"), std::nullopt},
      {"empty program", bus.FindByProgram(""), std::nullopt},
      {"dead process", bus.FindByProcess(dead), std::nullopt},
  };
  // Compares only instance ids, with an empty optional when nothing was found.
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, c.found ? std::optional(c.found->instanceId) : std::nullopt) << c.what;
  // Both live listeners were given process id 0, yet they are found under this process's id, and
  // the returned identity reports that id.
  const std::optional<BusPeer> ours = bus.FindByProcess(::getpid());
  ASSERT_TRUE(ours.has_value());
  EXPECT_EQ(::getpid(), ours->identity.pid);
  EXPECT_FALSE(Exists(runtime_.File("0-1.sock"))) << "the lookup cleared what it passed over";
}

TEST_F(SuiteBusTest, ActivationAndSingleSendsReachOnlyTheirPeer) {
  ThreadedListener client(runtime_.path(), {"zovozuri", "TClientF", "c", 0});
  ThreadedListener bystander(runtime_.path(), {"matters", {}, {}, 0});
  SuiteBus bus(runtime_.path(), Quick());
  const std::optional<BusPeer> peer = bus.FindByProgram("zovozuri");
  ASSERT_TRUE(peer.has_value());

  // "99-1" names the requesting instance; only the peer found above may record it.
  EXPECT_TRUE(bus.RequestActivation(*peer, "99-1"));
  EXPECT_TRUE(bus.SendTo(*peer, {"N", "99-1", "only you"}));

  EXPECT_EQ(std::vector<std::string>{"99-1"}, client.activations());
  EXPECT_EQ((std::vector<BusMessage>{{"N", "99-1", "only you"}}), client.messages());
  EXPECT_TRUE(bystander.activations().empty());
  EXPECT_TRUE(bystander.messages().empty());
}

TEST_F(SuiteBusTest, AListenerShrugsOffDamagedInputAndServesTheNextCaller) {
  ThreadedListener matters(runtime_.path(), {"matters", {}, {}, 0});
  {
    QLocalSocket vandal;
    // Connects straight to the listener's socket file, bypassing SuiteBus.
    vandal.connectToServer(QString::fromStdString(runtime_.File(matters.instanceId() + ".sock")));
    ASSERT_TRUE(vandal.waitForConnected(1000));
    // Bytes that do not form a valid message.
    vandal.write("\xFF\xFF\xFF\xFFgarbage");
    ASSERT_TRUE(vandal.waitForBytesWritten(1000));
    EXPECT_TRUE(vandal.waitForDisconnected(2000)) << "the listener hangs up on garbage";
  }
  // The same listener still handles a proper broadcast afterwards.
  EXPECT_EQ(1,
            SuiteBus(runtime_.path(), Quick()).Broadcast({"N", "", "ok"}, SendKind::kSend).handled);
}

TEST_F(SuiteBusTest, AListenerRemovesItsFilesWhenItGoes) {
  std::string id;
  {
    // Scoped so that destroying the listener must remove both of its files.
    BusListener listener(runtime_.path(), {"matters", {}, {}, 0});
    ASSERT_TRUE(listener.Listen().ok());
    id = listener.instanceId();
    EXPECT_TRUE(Exists(runtime_.File(id + ".sock")));
    EXPECT_TRUE(Exists(runtime_.File(id + ".who")));
  }
  EXPECT_FALSE(Exists(runtime_.File(id + ".sock")));
  EXPECT_FALSE(Exists(runtime_.File(id + ".who")));
}

TEST_F(SuiteBusTest, ListeningFailsLoudlyWhenTheFolderCannotBeMadePrivate) {
  testing::TempFolder temp;
  const std::string notAFolder = temp.File("file");
  // A plain file stands where the folder should be, so the listener cannot create or restrict its
  // folder.
  ASSERT_TRUE(Env::Default()->WriteFile(notAFolder, "x").ok());
  BusListener listener(notAFolder, {"matters", {}, {}, 0});
  // Listen reports kIOError instead of running without a usable folder.
  EXPECT_EQ(Status::Code::kIOError, listener.Listen().code());
}

}  // namespace
}  // namespace cw
