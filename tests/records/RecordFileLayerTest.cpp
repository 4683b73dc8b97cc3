/*
 * Tests RecordFileLayer against ScriptedRecordManager, which records every call (operation, key,
 * key number, data, data length, position block) and answers through an installable function.
 * Script sets a queue of statuses for each operation; each call pops the next status, and an
 * unscripted operation or an empty queue returns -1 to fall back to success. A stepping clock
 * drives the lock waits, and ScriptedMessageBox checks each expected question and its answer.
 * Tests cover opening and closing, reads and locates with lock retries, writes, bookmarks, index
 * choice, transactions, standard files, and the file specification sent on create.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "platform/Termination.h"
#include "records/FileStructure.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"
#include "tests/records/ByteText.h"
#include "tests/records/ScriptedRecordManager.h"
#include "tests/support/ScriptedMessageBox.h"

// The layer's contract with the record manager: what each operation sends, and
// what it makes of each answer. The record manager here answers from a script;
// RecordFileEngineTest runs the same layer against the real library.

namespace cw {
namespace {

using testing::ManagerCall;
using testing::ToHex;

// These are the operation codes as the manager receives them; lock modes are added on top of the
// read codes, as ReadsWithTheLockModeAndTheRecordLength shows.
enum : std::uint16_t {
  kOpen = 0,
  kClose = 1,
  kInsert = 2,
  kUpdate = 3,
  kDelete = 4,
  kGetEqual = 5,
  kGetNext = 6,
  kGetFirst = 12,
  kCreate = 14,
  kStat = 15,
  kEnd = 20,
  kAbort = 21,
  kGetPosition = 22,
  kGetDirect = 23,
  kBeginConcurrent = 1019,
};

constexpr char kLockQuestion[] = "A record lock was encountered.  Retry?";

// The text of the SilentAbort `operation` raises; empty when it raises none.
std::string AbortText(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const SilentAbort& abort) {
    return abort.text();
  }
  return {};
}

class RecordFileLayerTest : public ::testing::Test {
 protected:
  // The clock starts at 1000 and steps by 1, so ordinary lock retries stay within the wait and no
  // question is asked.
  RecordFileLayerTest() : clock_(1000, 1), layer_(manager_, clock_) {}

  // Answers `operation` with the statuses in turn, then with success.
  void Script(std::uint16_t operation, std::deque<int> statuses) {
    // This replaces only the queue for the given operation and leaves the other queues in place.
    // It also reinstalls the answer function, which overrides any answer a test set directly on
    // manager_.
    scripts_[operation] = std::move(statuses);
    manager_.answer = [this](const ManagerCall& call, char* data, std::uint16_t* length) {
      // on_call_ runs before the status is chosen, so a test can fill the data buffer that the
      // layer then reads.
      if (on_call_) on_call_(call, data, length);
      auto script = scripts_.find(call.operation);
      // -1 tells the scripted manager to give its default successful answer.
      if (script == scripts_.end() || script->second.empty()) return -1;
      const int status = script->second.front();
      script->second.pop_front();
      return status;
    };
  }

  void Open(int file_number, const std::string& table_name) {
    layer_.OpenRecordFile(file_number, table_name);
    ASSERT_TRUE(layer_.IsFileOpen(file_number));
  }

  testing::ScriptedRecordManager manager_;
  testing::SteppingClock clock_;
  testing::ScriptedMessageBox boxes_;
  std::map<std::uint16_t, std::deque<int>> scripts_;
  std::function<void(const ManagerCall&, char*, std::uint16_t*)> on_call_;
  RecordFileLayer layer_;  // last: its files close while the script still answers
};

// ---- Opening and closing ----------------------------------------------------

TEST_F(RecordFileLayerTest, OpensThePathAndAttachesTheCodesStructure) {
  // The ;FE suffix is cut off, so only /data/Fee.lf goes to the open on key 0. A Stat call
  // follows, after which RecordLength reports 80.
  Open(3, "/data/Fee.lf;FE");
  ASSERT_EQ(2u, manager_.calls.size());
  EXPECT_EQ(kOpen, manager_.calls[0].operation);
  EXPECT_EQ("/data/Fee.lf", manager_.calls[0].key);
  EXPECT_EQ(0, manager_.calls[0].key_number);
  EXPECT_EQ(kStat, manager_.calls[1].operation);
  EXPECT_EQ(80, layer_.RecordLength(3));
  // DefineFields is off: a bare buffer of the fee record's length.
  ASSERT_NE(nullptr, layer_.StructureOf(3));
  EXPECT_EQ(80u, layer_.StructureOf(3)->buffer().size());
  EXPECT_EQ(0, layer_.StructureOf(3)->field_count());
  EXPECT_EQ(3, layer_.StructureOf(3)->file_number());

  // With DefineFields on, the HF structure carries its 18 fields and is the same object that
  // Structure returns for the code.
  layer_.SetDefineFields(true);
  Open(4, "/data/HFee.lf;HF");
  EXPECT_EQ(18, layer_.StructureOf(4)->field_count());
  EXPECT_EQ(layer_.StructureOf(4), layer_.Structure("HF"));
}

TEST_F(RecordFileLayerTest, OnlyTheExactCodesGetAStructure) {
  // A path without a suffix, an unknown or lowercase code, a resource name and a trailing
  // semicolon all open without a structure.
  const char* table_names[] = {"/data/NOTE.LF", "/data/x.lf;ZZ", "/data/x.lf;fe",
                               "/data/yclient.lf;RES:YCLIENT", "/data/x.lf;FE;"};
  int file_number = 20;
  for (const char* table_name : table_names) {
    SCOPED_TRACE(table_name);
    Open(file_number, table_name);
    EXPECT_EQ(nullptr, layer_.StructureOf(file_number));
    ++file_number;
  }
  // The fourth open shows that even the resource-style suffix is cut from the path sent to the
  // manager.
  EXPECT_EQ("/data/yclient.lf", manager_.CallsOf(kOpen)[3].key);
}

// Two files with one code get separate structures, and the code maps to the latest. Closing its
// file empties the slot, but Structure(code) still returns the structure.
TEST_F(RecordFileLayerTest, TheNewestStructureStandsForItsCode) {
  Open(1, "/data/a.lf;YE");
  Open(2, "/data/b.lf;YE");
  EXPECT_NE(layer_.StructureOf(1), layer_.StructureOf(2));
  EXPECT_EQ(layer_.StructureOf(2), layer_.Structure("YE"));
  layer_.CloseRecordFile(2);
  EXPECT_EQ(nullptr, layer_.StructureOf(2));
  EXPECT_NE(nullptr, layer_.Structure("YE"));  // closing does not free it
  EXPECT_EQ(nullptr, layer_.Structure("FE"));
}

// An open on a used slot aborts before any manager call and leaves the slot open; closing a free
// slot makes no call at all.
TEST_F(RecordFileLayerTest, ASlotInUseIsLeftAlone) {
  Open(7, "/data/a.lf");
  const std::size_t calls = manager_.calls.size();
  EXPECT_EQ("File already opened as number 7:\r/data/a.lf",
            AbortText([&] { layer_.OpenRecordFile(7, "/data/b.lf;FE"); }));
  EXPECT_EQ(calls, manager_.calls.size());
  layer_.CloseRecordFile(7);
  EXPECT_EQ(kClose, manager_.calls.back().operation);
  EXPECT_FALSE(layer_.IsFileOpen(7));
  layer_.CloseRecordFile(7);  // a free slot: nothing happens
  EXPECT_EQ(calls + 1, manager_.calls.size());
}

// Status 12 aborts with the full table name and the status description; nothing is registered, so
// later calls on slot 5 abort as an invalid file number.
TEST_F(RecordFileLayerTest, AFailedOpenLeavesTheSlotFree) {
  Script(kOpen, {12});
  EXPECT_EQ(
      "The file /data/x.lf;FE could not be opened.\r\rBtrieve status 12.\r"
      "Description of status 12.",
      AbortText([&] { layer_.OpenRecordFile(5, "/data/x.lf;FE"); }));
  EXPECT_FALSE(layer_.IsFileOpen(5));
  EXPECT_EQ(nullptr, layer_.Structure("FE"));
  EXPECT_EQ(kInvalidFileNumberMessage, AbortText([&] { layer_.RecordLength(5); }));
}

// Statuses 85 and 88 are both treated as file locks and retried while the wait lasts.
TEST_F(RecordFileLayerTest, AFileLockIsRetriedThenAsked) {
  const std::string question = "File:  /data/x.lf;FE\r\rA file lock was encountered.  Retry?";
  clock_ = testing::SteppingClock(0, 1000);
  // Opens at 0, 1000 and 2000 ms are refused; at 3000 the user says Yes; the
  // wait starts again and the third attempt after it succeeds.
  Script(kOpen, {85, 88, 85, 85, 85});
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kYes);
  Open(5, "/data/x.lf;FE");
  // Five refused opens plus the one that succeeds make six.
  EXPECT_EQ(6u, manager_.CallsOf(kOpen).size());
  layer_.CloseRecordFile(5);

  // Six refusals outlast the wait. Answering No aborts with the status of the last refusal and
  // leaves the slot free.
  Script(kOpen, {88, 88, 88, 88, 88, 88});
  boxes_.Expect(MessageKind::kConfirmation, question, MessageButtons::kYesNo, MessageAnswer::kNo);
  EXPECT_EQ(
      "The file /data/x.lf;FE could not be opened.\r\rBtrieve status 88.\r"
      "Description of status 88.",
      AbortText([&] { layer_.OpenRecordFile(5, "/data/x.lf;FE"); }));
  EXPECT_FALSE(layer_.IsFileOpen(5));
}

TEST_F(RecordFileLayerTest, AFailedCloseKeepsTheFile) {
  Open(2, "/data/x.lf");
  // A failed close aborts with the status description, and the slot stays open.
  Script(kClose, {3});
  EXPECT_EQ("The file /data/x.lf could not be closed.\r\rBtrieve status 3.\rThe file is not open",
            AbortText([&] { layer_.CloseRecordFile(2); }));
  EXPECT_TRUE(layer_.IsFileOpen(2));
}

// When the manager cannot load, opening fails quietly and later reads and inserts abort with
// kNotLoadedMessage. BeginTransaction reports that no file is open, CreateRecordFile returns false
// with the same message, and no call reaches the manager.
TEST(RecordFileLayerWithoutManagerTest, OpensQuietlyAndFailsOnTheNextOperation) {
  testing::ScriptedRecordManager manager;
  manager.loadable = false;
  testing::ScriptedMessageBox boxes;
  RecordFileLayer layer(manager);
  std::string message;
  EXPECT_FALSE(layer.LoadRecordManager(&message));
  EXPECT_FALSE(message.empty());
  layer.OpenRecordFile(1, "/data/Fee.lf;FE");
  EXPECT_FALSE(layer.IsFileOpen(1));
  std::string buffer(80, ' ');
  bool end_of_file = false;
  EXPECT_EQ(kNotLoadedMessage, AbortText([&] { layer.ReadFirst(1, buffer, &end_of_file); }));
  EXPECT_EQ(kNotLoadedMessage, AbortText([&] { layer.InsertRecord(1, "x"); }));
  EXPECT_EQ("No files are currently opened.\r\rYou must have a file open to begin a transaction.",
            AbortText([&] { layer.BeginTransaction(); }));
  message.clear();
  EXPECT_FALSE(
      layer.CreateRecordFile("/data/t.btr", 6, &message, false, {{0, 1, 4, false, false, true}}));
  EXPECT_EQ(kNotLoadedMessage, message);
  EXPECT_TRUE(manager.calls.empty());
}

// ---- Reading -----------------------------------------------------------------

TEST_F(RecordFileLayerTest, ReadsWithTheLockModeAndTheRecordLength) {
  Open(1, "/data/x.lf");
  struct Case {
    bool first;
    int lock_mode;
    std::uint16_t operation;
  };
  // Lock mode 1 adds 200 and mode 2 adds 400 to the read code: Get First 12 becomes 212 and 412,
  // and Get Next 6 becomes 206 and 406.
  for (const Case& c : {Case{true, 0, 12}, Case{true, 1, 212}, Case{true, 2, 412},
                        Case{false, 0, 6}, Case{false, 1, 206}, Case{false, 2, 406}}) {
    // The 5-byte buffer is resized to the 80-byte record length, and 80 is the length sent with
    // the read.
    std::string buffer = "short";
    bool end_of_file = true;
    if (c.first)
      layer_.ReadFirst(1, buffer, &end_of_file, c.lock_mode);
    else
      layer_.ReadNext(1, buffer, &end_of_file, c.lock_mode);
    EXPECT_EQ(c.operation, manager_.calls.back().operation);
    EXPECT_EQ(80, manager_.calls.back().data_length);
    EXPECT_EQ(80u, buffer.size());
    EXPECT_FALSE(end_of_file);
  }
  std::string buffer(80, ' ');
  bool end_of_file = false;
  // Lock mode 3 is not a valid mode and throws std::invalid_argument.
  EXPECT_THROW(layer_.ReadNext(1, buffer, &end_of_file, 3), std::invalid_argument);
}

TEST_F(RecordFileLayerTest, ReadFailures) {
  Open(1, "/data/x.lf");
  std::string buffer(80, ' ');
  bool end_of_file = false;

  // Status 9 on Get Next means end of file: it sets end_of_file and raises nothing.
  Script(kGetNext, {9});
  EXPECT_EQ("", AbortText([&] { layer_.ReadNext(1, buffer, &end_of_file); }));
  EXPECT_TRUE(end_of_file);

  // Status 2 aborts with its description and the file's path, and end_of_file stays false.
  Script(kGetFirst, {2});
  EXPECT_EQ(
      "A record could not be read from the file.\r\rBtrieve status 2.\r"
      "Description of status 2\r\rThe file is /data/x.lf.",
      AbortText([&] { layer_.ReadFirst(1, buffer, &end_of_file); }));
  EXPECT_FALSE(end_of_file);

  std::string empty;
  // An empty buffer is refused with kInvalidBufferMessage.
  EXPECT_EQ(kInvalidBufferMessage, AbortText([&] { layer_.ReadFirst(1, empty, &end_of_file); }));
  // Slot 2 was never opened; it and slots 0, 255, 256 and -1 all abort with
  // kInvalidFileNumberMessage.
  for (int file_number : {0, 2, 255, 256, -1}) {
    EXPECT_EQ(kInvalidFileNumberMessage,
              AbortText([&] { layer_.ReadFirst(file_number, buffer, &end_of_file); }))
        << file_number;
  }
}

TEST_F(RecordFileLayerTest, ALockedRecordIsRetriedAtOnceUntilTheWaitIsOver) {
  Open(1, "/data/x.lf");
  std::string buffer(80, ' ');
  bool end_of_file = false;

  // Within the wait nobody is asked.
  Script(206, {84, 85, 84});
  // Three lock statuses and then success make four calls to 206, all within the wait, with no
  // question asked.
  layer_.ReadNext(1, buffer, &end_of_file, 1);
  EXPECT_EQ(4u, manager_.CallsOf(206).size());

  // After it the user decides; Yes waits again, No gives up.
  clock_ = testing::SteppingClock(0, 1000);
  // Twenty lock statuses outlast two waits: the first Yes starts a new wait, and the No ends it
  // with kRecordLockMessage.
  Script(kGetNext, std::deque<int>(20, 84));
  boxes_.Expect(MessageKind::kConfirmation, kLockQuestion, MessageButtons::kYesNo,
                MessageAnswer::kYes);
  boxes_.Expect(MessageKind::kConfirmation, kLockQuestion, MessageButtons::kYesNo,
                MessageAnswer::kNo);
  EXPECT_EQ(kRecordLockMessage, AbortText([&] { layer_.ReadNext(1, buffer, &end_of_file); }));

  // Any other answer ends the retry with the operation's own failure.
  clock_ = testing::SteppingClock(0, 1);
  // The two lock statuses are retried, and status 2 then ends the read with its ordinary read
  // failure.
  Script(kGetFirst, {84, 84, 2});
  EXPECT_EQ(
      "A record could not be read from the file.\r\rBtrieve status 2.\r"
      "Description of status 2\r\rThe file is /data/x.lf.",
      AbortText([&] { layer_.ReadFirst(1, buffer, &end_of_file); }));
}

// The wait is timed on a 32-bit tick counter. Starting 1500 ticks before the wrap must give the
// same number of attempts as starting at 0, so the wait neither ends early nor runs on when the
// counter wraps.
TEST_F(RecordFileLayerTest, TheLockWaitSurvivesTheWrapOfTheTickCounter) {
  Open(1, "/data/x.lf");
  std::string buffer(80, ' ');
  bool end_of_file = false;
  std::vector<std::size_t> attempts;
  for (std::uint32_t start : {0u, 0xFFFFFFFFu - 1500}) {
    clock_ = testing::SteppingClock(start, 500);
    manager_.calls.clear();
    Script(kGetNext, std::deque<int>(50, 84));
    boxes_.Expect(MessageKind::kConfirmation, kLockQuestion, MessageButtons::kYesNo,
                  MessageAnswer::kNo);
    EXPECT_EQ(kRecordLockMessage, AbortText([&] { layer_.ReadNext(1, buffer, &end_of_file); }));
    attempts.push_back(manager_.calls.size());
  }
  EXPECT_EQ(attempts[0], attempts[1]);
  EXPECT_GT(attempts[0], 3u);
}

// Search modes 0 to 4 send operations 5, 8, 10, 9 and 11 with the given key and the index chosen
// by SetIndex; mode 5 returns false without calling the manager.
TEST_F(RecordFileLayerTest, LocatesWithEachSearchMode) {
  Open(1, "/data/x.lf");
  layer_.SetIndex(1, 2);
  std::string buffer(80, ' ');
  bool end_of_file = true;
  const std::uint16_t operations[] = {5, 8, 10, 9, 11};
  for (int mode = 0; mode < 5; ++mode) {
    EXPECT_TRUE(layer_.LocateRecord(1, "ACME", buffer, &end_of_file, mode));
    EXPECT_FALSE(end_of_file);
    EXPECT_EQ(operations[mode], manager_.calls.back().operation);
    EXPECT_EQ("ACME", manager_.calls.back().key);
    EXPECT_EQ(2, manager_.calls.back().key_number);
  }
  const std::size_t calls = manager_.calls.size();
  EXPECT_FALSE(layer_.LocateRecord(1, "ACME", buffer, &end_of_file, 5));
  EXPECT_EQ(calls, manager_.calls.size());
}

TEST_F(RecordFileLayerTest, LocateAnswersNotFoundQuietly) {
  Open(1, "/data/x.lf");
  std::string buffer(80, ' ');
  bool end_of_file = false;
  // Status 4 means not found: LocateRecord returns false and end_of_file is left unchanged.
  Script(kGetEqual, {4});
  EXPECT_FALSE(layer_.LocateRecord(1, "NONE", buffer, &end_of_file, 0));
  EXPECT_FALSE(end_of_file);

  // Status 9 on mode 3 (operation 9) means end of file: false, with end_of_file set.
  Script(9, {9});
  EXPECT_FALSE(layer_.LocateRecord(1, "ZZZ", buffer, &end_of_file, 3));
  EXPECT_TRUE(end_of_file);

  // Unlike reads, a locate is not retried on a lock: one call, then false.
  Script(kGetEqual, {84, 0});
  const std::size_t calls = manager_.calls.size();
  EXPECT_FALSE(layer_.LocateRecord(1, "LOCKED", buffer, &end_of_file, 0));
  EXPECT_EQ(calls + 1, manager_.calls.size());  // no retry

  // Any other status aborts with the locate failure and its description.
  Script(kGetEqual, {3});
  EXPECT_EQ(
      "A record could not be located in the file.\r\rBtrieve status 3.\r"
      "The file is not open",
      AbortText([&] { layer_.LocateRecord(1, "X", buffer, &end_of_file, 0); }));
}

TEST_F(RecordFileLayerTest, KeysHaveAtMost255Characters) {
  Open(1, "/data/x.lf");
  std::string buffer(80, ' ');
  bool end_of_file = false;
  // A 255-character key is sent whole; one more character aborts in both LocateRecord and
  // ReadEqual before any call is made.
  const std::string longest(255, 'K');
  EXPECT_TRUE(layer_.LocateRecord(1, longest, buffer, &end_of_file, 0));
  EXPECT_EQ(longest, manager_.calls.back().key);
  const std::size_t calls = manager_.calls.size();
  EXPECT_EQ("A key of 256 characters is too long; keys have at most 255.",
            AbortText([&] { layer_.LocateRecord(1, longest + "K", buffer, &end_of_file, 0); }));
  EXPECT_EQ("A key of 256 characters is too long; keys have at most 255.",
            AbortText([&] { layer_.ReadEqual(1, longest + "K", buffer); }));
  EXPECT_EQ(calls, manager_.calls.size());
}

TEST_F(RecordFileLayerTest, ReadEqualRetriesALockedRecord) {
  Open(1, "/data/x.lf");
  std::string buffer(80, ' ');
  // ReadEqual with lock mode 1 sends 205 and retries both lock statuses, so there are three calls.
  Script(205, {84, 84});
  EXPECT_TRUE(layer_.ReadEqual(1, "ACME", buffer, 1));
  EXPECT_EQ(3u, manager_.CallsOf(205).size());
  Script(kGetEqual, {4});
  EXPECT_FALSE(layer_.ReadEqual(1, "NONE", buffer));
}

// ---- Writing -----------------------------------------------------------------

TEST_F(RecordFileLayerTest, InsertPutsFourZeroBytesInFront) {
  // InsertRecord sends four zero bytes ahead of the text, so the 76-byte text makes an 80-byte
  // record; InsertRawRecord sends its bytes as given.
  Open(1, "/data/Fee.lf");
  const std::string text(76, 'T');
  layer_.InsertRecord(1, text);
  const ManagerCall& insert = manager_.calls.back();
  EXPECT_EQ(kInsert, insert.operation);
  EXPECT_EQ(80, insert.data_length);
  EXPECT_EQ(std::string(4, '\0') + text, insert.data);

  layer_.InsertRawRecord(1, "RAW");
  EXPECT_EQ("RAW", manager_.calls.back().data);

  // Status 5 aborts with the status description under the write failure.
  Script(kInsert, {5});
  EXPECT_EQ(
      "This record could not be written.\rBtrieve status 5.\r"
      "The record has a key field containing a duplicate key value",
      AbortText([&] { layer_.InsertRecord(1, text); }));
}

TEST_F(RecordFileLayerTest, UpdateKeepsTheAutoIncrementValueOfTheBuffer) {
  Open(1, "/data/Fee.lf");
  // The buffer's first four bytes hold the auto-increment value 0x2A that the update must keep.
  const std::string buffer = std::string("\x2A\x00\x00\x00", 4) + std::string(76, 'o');
  // Statuses 84 and 85 are both retried as locks, so three update calls are made.
  Script(kUpdate, {84, 85});
  layer_.UpdateRecord(1, "new text", buffer);
  EXPECT_EQ(3u, manager_.CallsOf(kUpdate).size());
  EXPECT_EQ(std::string("\x2A\x00\x00\x00", 4) + "new text", manager_.calls.back().data);

  Script(kUpdate, {80});
  EXPECT_EQ("This record could not be updated.\rBtrieve status 80.\rDescription of status 80",
            AbortText([&] { layer_.UpdateRecord(1, "x", buffer); }));
  // Buffers of 3 and 0 bytes are shorter than the 4-byte auto-increment value and abort with
  // kInvalidBufferMessage.
  EXPECT_EQ(kInvalidBufferMessage, AbortText([&] { layer_.UpdateRecord(1, "x", "abc"); }));
  EXPECT_EQ(kInvalidBufferMessage, AbortText([&] { layer_.UpdateRecord(1, "x", ""); }));
}

TEST_F(RecordFileLayerTest, DeleteRetriesALockThenReports) {
  Open(1, "/data/Fee.lf");
  // One lock status is retried, so two delete calls are made.
  Script(kDelete, {84});
  layer_.DeleteRecord(1);
  EXPECT_EQ(2u, manager_.CallsOf(kDelete).size());
  Script(kDelete, {8});
  EXPECT_EQ("This record could not be deleted.\rBtrieve status 8.\rDescription of status 8",
            AbortText([&] { layer_.DeleteRecord(1); }));
}

// ---- Bookmarks ---------------------------------------------------------------

TEST_F(RecordFileLayerTest, BookmarksRememberThePosition) {
  Open(1, "/data/Fee.lf");
  std::string buffer(80, 'r');
  // GotoFileBookmark aborts until GetFileBookmark has stored a position for the slot.
  EXPECT_EQ("No bookmark was set for this file.",
            AbortText([&] { layer_.GotoFileBookmark(1, buffer); }));

  // On Get Position the bytes 2A 01 00 00 are written into the data; the layer reads them as the
  // little-endian value 0x12A.
  on_call_ = [](const ManagerCall& call, char* data, std::uint16_t*) {
    if (call.operation == kGetPosition) std::copy_n("\x2A\x01\x00\x00", 4, data);
  };
  // An empty queue lets Get Position succeed through the -1 fallback while on_call_ still fills in
  // the position.
  Script(kGetPosition, {});
  EXPECT_EQ(0x12Au, layer_.GetFileBookmark(1, buffer));
  EXPECT_EQ(std::string(80, 'r'), buffer);  // the record stays as it was

  // Get Direct sends the stored position in the first four bytes of an 80-byte buffer.
  layer_.GotoFileBookmark(1, buffer);
  const ManagerCall& direct = manager_.calls.back();
  EXPECT_EQ(kGetDirect, direct.operation);
  EXPECT_EQ(80, direct.data_length);
  EXPECT_EQ("2A 01 00 00", ToHex(direct.data.substr(0, 4)));

  // Failing to take or return to a bookmark aborts with the status description.
  Script(kGetPosition, {8});
  EXPECT_EQ("A bookmark could not be established.\rBtrieve status 8.\rDescription of status 8",
            AbortText([&] { layer_.GetFileBookmark(1, buffer); }));
  Script(kGetDirect, {43});
  EXPECT_EQ("Unable to return to bookmark.\rBtrieve status 43.\rDescription of status 43",
            AbortText([&] { layer_.GotoFileBookmark(1, buffer); }));

  // A new open forgets the bookmark.
  layer_.CloseRecordFile(1);
  Open(1, "/data/Fee.lf");
  EXPECT_EQ("No bookmark was set for this file.",
            AbortText([&] { layer_.GotoFileBookmark(1, buffer); }));
}

// ---- Keys and counts ---------------------------------------------------------

TEST_F(RecordFileLayerTest, SetIndexAcceptsOnlyExistingKeys) {
  // With five keys, 5 and -1 are refused with status 6. Key 4 is accepted and is then sent with
  // later calls such as the insert.
  manager_.key_count = 5;
  manager_.record_count = 1234;
  Open(4, "/data/x.lf");
  for (int key_number : {5, -1}) {
    EXPECT_EQ(
        "Unable to set an index for file #4.\r\rBtrieve status 6.\r"
        "The key number is not valid",
        AbortText([&] { layer_.SetIndex(4, key_number); }))
        << key_number;
  }
  layer_.SetIndex(4, 4);
  // The record count is whatever the manager reports, here manager_.record_count.
  EXPECT_EQ(1234, layer_.RecordCount(4));
  layer_.InsertRecord(4, "x");
  EXPECT_EQ(4, manager_.calls.back().key_number);
}

// ---- Transactions ------------------------------------------------------------

TEST_F(RecordFileLayerTest, TransactionsGoThroughTheLowestOpenFile) {
  // With no transaction and no open file, commit and rollback report no active transaction, and
  // begin reports that no files are open.
  EXPECT_EQ("Unable to commit a transaction.\r\rNo active transaction!",
            AbortText([&] { layer_.CommitTransaction(); }));
  EXPECT_EQ("Unable to roll back a transaction.\r\rNo active transaction!",
            AbortText([&] { layer_.RollbackTransaction(); }));
  EXPECT_EQ("No files are currently opened.\r\rYou must have a file open to begin a transaction.",
            AbortText([&] { layer_.BeginTransaction(); }));

  Open(9, "/data/a.lf");
  Open(3, "/data/b.lf");
  // The second open is for file 3. The transaction goes through its position block because 3 is
  // the lowest open slot, although file 9 was opened first.
  const void* block_of_3 = manager_.CallsOf(kOpen)[1].position_block;
  layer_.BeginTransaction();
  EXPECT_EQ(kBeginConcurrent, manager_.calls.back().operation);
  EXPECT_EQ(block_of_3, manager_.calls.back().position_block);
  layer_.CommitTransaction();
  EXPECT_EQ(kEnd, manager_.calls.back().operation);
  EXPECT_EQ(block_of_3, manager_.calls.back().position_block);
  // A successful commit ends the transaction, so a second commit finds none.
  EXPECT_EQ("Unable to commit a transaction.\r\rNo active transaction!",
            AbortText([&] { layer_.CommitTransaction(); }));

  layer_.BeginTransaction();
  layer_.RollbackTransaction();
  EXPECT_EQ(kAbort, manager_.calls.back().operation);
}

TEST_F(RecordFileLayerTest, TransactionFailures) {
  Open(2, "/data/a.lf");
  // A failed begin leaves no transaction, as the commit after it shows.
  Script(kBeginConcurrent, {37});
  EXPECT_EQ("Unable to start a transaction.\rBtrieve status 37.\rDescription of status 37",
            AbortText([&] { layer_.BeginTransaction(); }));
  EXPECT_EQ("Unable to commit a transaction.\r\rNo active transaction!",
            AbortText([&] { layer_.CommitTransaction(); }));

  layer_.BeginTransaction();
  Script(kEnd, {39});
  // A failed commit also ends the transaction: the next commit reports none active.
  EXPECT_EQ("Unable to commit a transaction.\rBtrieve status 39.",
            AbortText([&] { layer_.CommitTransaction(); }));
  EXPECT_EQ("Unable to commit a transaction.\r\rNo active transaction!",
            AbortText([&] { layer_.CommitTransaction(); }));

  layer_.BeginTransaction();
  Script(kAbort, {39});
  EXPECT_EQ("Unable to roll back a transaction.\rBtrieve status 39.",
            AbortText([&] { layer_.RollbackTransaction(); }));

  layer_.BeginTransaction();
  // Closing the only open file inside a transaction leaves the rollback no file to go through.
  layer_.CloseRecordFile(2);
  EXPECT_EQ("Unable to roll back a transaction.\r\rUnable to access file object",
            AbortText([&] { layer_.RollbackTransaction(); }));

  Open(2, "/data/a.lf");
  // An exception thrown by the call itself is caught, and its text becomes part of the abort
  // message.
  manager_.answer = [](const ManagerCall& call, char*, std::uint16_t*) -> int {
    if (call.operation == kBeginConcurrent) throw std::runtime_error("call failed");
    return -1;
  };
  EXPECT_EQ("Unable to start a transaction.\r\rcall failed",
            AbortText([&] { layer_.BeginTransaction(); }));
}

// ---- Standard files ----------------------------------------------------------

TEST_F(RecordFileLayerTest, StandardFilesOpenWithTheirKeyAndUnpacking) {
  // Four keys are enough for the standard files opened below, whose highest key is 3.
  manager_.key_count = 4;
  layer_.SetStandardFileFolder("/data");
  layer_.SetDefineFields(true);
  // Standard file 10 is Fee.lf in the folder, opened on key 1 and unpacking on read with
  // DefineFields on; opening it again while open makes no call.
  layer_.OpenStandardFile(10);
  EXPECT_EQ("/data/Fee.lf", manager_.CallsOf(kOpen).back().key);
  ASSERT_NE(nullptr, layer_.StructureOf(10));
  EXPECT_TRUE(layer_.StructureOf(10)->unpack_on_read());
  layer_.InsertRecord(10, "x");
  EXPECT_EQ(1, manager_.calls.back().key_number);
  layer_.OpenStandardFile(10);  // already open
  EXPECT_EQ(1u, manager_.CallsOf(kOpen).size());

  // File 12 is HFee.lf with the HF structure, also unpacking on read.
  layer_.OpenStandardFile(12);
  EXPECT_EQ("/data/HFee.lf", manager_.CallsOf(kOpen).back().key);
  EXPECT_EQ(layer_.Structure("HF"), layer_.StructureOf(12));
  EXPECT_TRUE(layer_.StructureOf(12)->unpack_on_read());

  layer_.SetDefineFields(false);
  // File 9 is Sysop.lc: with DefineFields off it gets a bare 504-byte buffer, stays on key 0 and
  // does not unpack on read.
  layer_.OpenStandardFile(9);
  EXPECT_EQ("/data/Sysop.lc", manager_.CallsOf(kOpen).back().key);
  EXPECT_EQ(504u, layer_.StructureOf(9)->buffer().size());
  EXPECT_FALSE(layer_.StructureOf(9)->unpack_on_read());
  layer_.InsertRecord(9, "x");
  EXPECT_EQ(0, manager_.calls.back().key_number);

  // Even with DefineFields off, file 5 does not unpack on read while file 6 does; file 6 opens on
  // key 3.
  layer_.OpenStandardFile(5);
  EXPECT_FALSE(layer_.StructureOf(5)->unpack_on_read());
  layer_.OpenStandardFile(6);
  layer_.InsertRecord(6, "x");
  EXPECT_EQ(3, manager_.calls.back().key_number);
  EXPECT_TRUE(layer_.StructureOf(6)->unpack_on_read());

  // 16 and 0 are not standard file numbers and throw std::invalid_argument.
  EXPECT_THROW(layer_.OpenStandardFile(16), std::invalid_argument);
  EXPECT_THROW(layer_.OpenStandardFile(0), std::invalid_argument);
}

TEST_F(RecordFileLayerTest, AStandardFileThatWillNotOpenEndsTheProgram) {
  // The termination flag is cleared first and again after each case, so each case sees only the
  // request it caused.
  ClearTerminationRequest();
  layer_.SetStandardFileFolder("/data");
  const std::string message =
      "Unable to open FSplit.lf;FS.\r\rYou will not be able to perform this operation at this "
      "time.\r\rPlease contact Norvane, Inc. for assistance.";

  // Standard file 4 is FSplit.lf;FS. A failed open shows the error box, aborts with the same text
  // and requests program termination.
  Script(kOpen, {12});
  boxes_.Expect(MessageKind::kError, message);
  EXPECT_EQ(message, AbortText([&] { layer_.OpenStandardFile(4); }));
  EXPECT_TRUE(TerminationRequested());
  ClearTerminationRequest();

  // Opened, but its key (2) does not exist: closed again.
  manager_.key_count = 2;
  boxes_.Expect(MessageKind::kError, message);
  EXPECT_EQ(message, AbortText([&] { layer_.OpenStandardFile(4); }));
  EXPECT_FALSE(layer_.IsFileOpen(4));
  EXPECT_TRUE(TerminationRequested());
  ClearTerminationRequest();
}

// ---- Creating files ----------------------------------------------------------

TEST_F(RecordFileLayerTest, CreateRefusesBadSpecifications) {
  // A segment's optional seventh field marks the segment as ignoring case; the last case uses it
  // on the auto-increment key.
  const KeySegment kAuto{0, 1, 4, false, false, true};
  struct Case {
    const char* what;
    int record_length;
    std::vector<KeySegment> segments;
    const char* message;
  };
  const Case cases[] = {
      {"51 segments", 80, std::vector<KeySegment>(51, kAuto),
       "Number of key segments exceeds 50.  This is not allowed."},
      {"3001 bytes", 3001, {kAuto}, "Record length exceeds maximum of 3000"},
      {"no keys", 80, {}, "This function does not support non-keyed files."},
      {"zero length", 80, {kAuto, {1, 5, 0, true, false, false}}, "Zero key length is invalid!"},
      {"first not auto",
       80,
       {{0, 1, 4, false, false, false}},
       "First key (key 0) must be autoincrement"},
      {"auto with segments",
       80,
       {kAuto, {0, 5, 3, false, false, false}},
       "AutoIncrement key may not have segments."},
      {"position 0",
       80,
       {kAuto, {1, 0, 3, false, false, false}},
       "Invalid specification for keys. One or more segments undefined.\r(Key position for key 2 "
       "is less than or equal to zero.)\r\rThe file will not be created."},
      {"beyond the record",
       80,
       {kAuto, {1, 75, 7, false, false, false}},
       "Key segment 2 does not fit within record length"},
      {"second auto",
       80,
       {kAuto, {1, 5, 4, false, false, true}},
       "Only the first key (key 0) may be autoincrement."},
      {"split key",
       80,
       {kAuto,
        {1, 5, 4, false, false, false},
        {2, 9, 4, false, false, false},
        {1, 13, 4, false, false, false}},
       "Key segment 4 is separated from the other segments of key 1."},
      {"auto-increment ignoring case",
       80,
       {{0, 1, 4, false, false, true, true}},
       "The autoincrement key cannot ignore case."},
  };
  // Each bad specification returns false with its message, and none of them reaches the manager,
  // as the check after the loop confirms.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string message;
    EXPECT_FALSE(
        layer_.CreateRecordFile("/data/new.lf", c.record_length, &message, true, c.segments));
    EXPECT_EQ(c.message, message);
  }
  EXPECT_TRUE(manager_.calls.empty());
}

TEST_F(RecordFileLayerTest, CreateBuildsTheSpecificationByteForByte) {
  const std::vector<KeySegment> segments = {
      {0, 1, 99, true, true, true},     // key 0: auto-increment, length forced to 4
      {1, 5, 7, true, true, false},     // key 1: two segments, duplicates and modifiable
      {1, 12, 7, false, false, false},  //   takes over the flags of the segment before
      {2, 19, 1, false, false, false},  // key 2: plain
      {3, 80, 1, false, true, false},   // key 3: the last byte of the record
  };
  // message is overwritten with the status description even when the create succeeds.
  std::string message = "anything";
  ASSERT_TRUE(layer_.CreateRecordFile("/data/new.lf", 80, &message, true, segments));
  EXPECT_EQ("Description of status 0", message);
  const ManagerCall& create = manager_.calls.back();
  EXPECT_EQ(kCreate, create.operation);
  EXPECT_EQ("/data/new.lf", create.key);
  EXPECT_EQ(-1, create.key_number);  // fail if the file exists
  EXPECT_EQ(
      // file: length 80, page 4096, 4 keys, byte 9 = 1
      "50 00 00 10 04 00 00 00 00 01 00 00 00 00 00 00 "
      // auto-increment segment: flags 0, extended type 15
      "01 00 04 00 00 01 00 00 00 00 0F 00 00 00 00 00 "
      // key 1: duplicates + modifiable + next segment of the same key
      "05 00 07 00 13 01 00 00 00 00 00 00 00 00 00 00 "
      "0C 00 07 00 03 01 00 00 00 00 00 00 00 00 00 00 "
      "13 00 01 00 00 01 00 00 00 00 00 00 00 00 00 00 "
      "50 00 01 00 02 01 00 00 00 00 00 00 00 00 00 00",
      ToHex(create.data));
}

TEST_F(RecordFileLayerTest, CreateMarksEachCaseInsensitiveSegment) {
  // A name key whose last name ignores case while the code beside it does not.
  const std::vector<KeySegment> segments = {
      {0, 1, 4, false, false, true},
      {1, 48, 40, true, false, false, true},
      {1, 5, 7, false, false, false, false},
  };
  std::string message;
  ASSERT_TRUE(layer_.CreateRecordFile("/data/new.lf", 393, &message, true, segments));
  EXPECT_EQ(
      "89 01 00 10 02 00 00 00 00 01 00 00 00 00 00 00 "
      "01 00 04 00 00 01 00 00 00 00 0F 00 00 00 00 00 "
      // flags 0x0411: duplicates, next segment of the same key, case-insensitive
      "30 00 28 00 11 05 00 00 00 00 00 00 00 00 00 00 "
      "05 00 07 00 01 01 00 00 00 00 00 00 00 00 00 00",
      ToHex(manager_.calls.back().data));
}

TEST_F(RecordFileLayerTest, CreateKeyOnlyAndReplacingFiles) {
  std::string message = kKeyOnlyRequest;
  ASSERT_TRUE(layer_.CreateRecordFile("/data/new.lf", 20, &message, false,
                                      {{255, 1, 8, true, false, true}}));
  const ManagerCall& create = manager_.calls.back();
  EXPECT_EQ(0, create.key_number);  // replaces an existing file
  EXPECT_EQ(
      "14 00 00 10 01 00 00 00 00 01 10 00 00 00 00 00 "
      // key 255: key 0 without auto-increment, so a plain string with duplicates
      "01 00 08 00 01 01 00 00 00 00 00 00 00 00 00 00",
      ToHex(create.data));

  // Status 59 on create returns false with the status description in message.
  Script(kCreate, {59});
  message.clear();
  EXPECT_FALSE(
      layer_.CreateRecordFile("/data/new.lf", 20, &message, true, {{0, 1, 4, false, false, true}}));
  EXPECT_EQ("Description of status 59", message);
}

// Fifty segments are the most allowed. The specification is a 16-byte header plus 16 bytes per
// segment, 16 + 50 × 16 = 816 bytes.
TEST_F(RecordFileLayerTest, CreateTakesFiftySegmentsWithinItsBuffer) {
  std::vector<KeySegment> segments = {{0, 1, 4, false, false, true}};
  for (int i = 1; i < 50; ++i)
    segments.push_back({1, 4 + i, 1, false, false, false});
  std::string message;
  ASSERT_TRUE(layer_.CreateRecordFile("/data/new.lf", 3000, &message, true, segments));
  EXPECT_EQ(16 + 50 * 16, manager_.calls.back().data_length);
}

// When the call itself throws, the layer shows an error box holding the message passed in and the
// exception text, and returns false.
TEST_F(RecordFileLayerTest, CreateShowsAnErrorOfTheCall) {
  manager_.answer = [](const ManagerCall&, char*, std::uint16_t*) -> int {
    throw std::runtime_error("call failed");
  };
  std::string message = "before";
  boxes_.Expect(MessageKind::kError,
                "DLL call error.  Unable to create file.\rbefore\rcall failed");
  EXPECT_FALSE(
      layer_.CreateRecordFile("/data/new.lf", 20, &message, true, {{0, 1, 4, false, false, true}}));
}

}  // namespace
}  // namespace cw
