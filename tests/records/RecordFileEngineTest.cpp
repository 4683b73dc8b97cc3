/*
 * Runs RecordFileLayer against the real record manager library loaded through LoadedRecordManager,
 * with files created in a temporary folder. Fee files are created with CreateRecordFile, filled
 * through InsertRecord and read back both raw and through the FE structure. Further tests cover
 * opening edge cases, creating and replacing files, transactions across two slots of one file, a
 * lock held by a second client, the stay-alive file, workstation names and a library that will not
 * load. A stepping clock and scripted message boxes let lock waits and questions run without a
 * user.
 */
#include <gtest/gtest.h>

#include <functional>

#include "records/FieldCodecs.h"
#include "records/FileStructure.h"
#include "records/LoadedRecordManager.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"
#include "records/StayAliveFile.h"
#include "records/StructureDefinitions.h"
#include "records/WorkstationNames.h"
#include "tests/records/ScriptedRecordManager.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"

// The record-file layer over the real record manager library, as the program
// runs it.

namespace cw {
namespace {

// Runs the operation and returns the text of any SilentAbort it raises, or an empty string when it
// raises none; other exceptions pass through to the test.
std::string AbortText(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const SilentAbort& abort) {
    return abort.text();
  }
  return {};
}

// Answers every box with `answer()` after noting its text; for questions whose
// answer must do something (release a lock) while the layer waits.
class AnsweringBoxes final : public MessageBoxService {
 public:
  // Installs itself as the message box service for its lifetime and restores the previous service
  // on destruction, so it can be scoped inside a test that also has boxes_.
  explicit AnsweringBoxes(std::function<MessageAnswer()> answer)
      : answer_(std::move(answer)), previous_(SetMessageBoxService(this)) {}
  ~AnsweringBoxes() override { SetMessageBoxService(previous_); }

  MessageAnswer Show(MessageKind, const std::string& text, MessageButtons,
                     std::optional<MessagePlacement>) override {
    texts.push_back(text);
    return answer_();
  }

  std::vector<std::string> texts;

 private:
  std::function<MessageAnswer()> answer_;
  MessageBoxService* previous_;
};

class RecordFileEngineTest : public ::testing::Test {
 protected:
  // Members initialize in declaration order, so binding_ and clock_ exist before layer_ is built
  // on top of them.
  RecordFileEngineTest() : binding_(testing::TestLibrary()), layer_(binding_, clock_) {}

  // A fee file of 80-byte records: key 0 the auto-increment value, key 1 client
  // code and case suffix (duplicates), and as many more keys as asked.
  std::string CreateFees(const std::string& name, int extra_keys = 0) {
    // A segment gives the key number, position, length, duplicates, modifiable and auto-increment
    // flags; here key 0 is a 4-byte auto-increment at position 1, and key 1 is 14 bytes from
    // position 5.
    std::vector<KeySegment> segments = {{0, 1, 4, false, false, true},
                                        {1, 5, 14, true, true, false}};
    for (int key = 2; key < 2 + extra_keys; ++key)
      segments.push_back({static_cast<std::uint8_t>(key), 18 + key, 1, true, true, false});
    const std::string path = folder_.File(name);
    std::string message;
    // Passing true makes creation fail if the file already exists, as
    // CreateRefusesOrReplacesAnExistingFile shows.
    EXPECT_TRUE(layer_.CreateRecordFile(path, 80, &message, true, segments)) << message;
    return path;
  }

  // The 76 bytes after the auto-increment value of a fee for `client`.
  static std::string FeeText(const std::string& client, double amount) {
    std::unique_ptr<TCWFileStructure> fee = BuildDefinedStructure("FE");
    fee->FieldByName("ClientCode").SetAsString(client);
    fee->FieldByName("CaseSuffix").SetAsString("001");
    fee->FieldByName("ActAmt").SetAsFloat(amount);
    fee->PackFields();
    // The first four bytes are dropped because InsertRecord puts its own auto-increment
    // placeholder in front.
    return fee->CopyBuffer().substr(4);
  }

  testing::TempFolder folder_;
  LocalRecordFileService record_files_{*Env::Default()};
  testing::SteppingClock clock_{0, 1};
  testing::ScriptedMessageBox boxes_;
  LoadedRecordManager binding_;
  RecordFileLayer layer_;
};

TEST_F(RecordFileEngineTest, WritesAndReadsFeesThroughTheirStructure) {
  const std::string path = CreateFees("Fee.lf");
  layer_.SetDefineFields(true);
  layer_.OpenRecordFile(10, path + ";FE");
  // Key 1 is client code plus case suffix, so the following reads go in client order.
  layer_.SetIndex(10, 1);
  EXPECT_EQ(80, layer_.RecordLength(10));
  const std::string text = FeeText("BETA", 20.5);
  ASSERT_EQ(76u, text.size());
  layer_.InsertRecord(10, FeeText("ACME", 10.25));
  layer_.InsertRecord(10, text);
  layer_.InsertRecord(10, FeeText("ZETA", -3));
  EXPECT_EQ(3, layer_.RecordCount(10));

  // The 76 bytes went in behind an auto-increment value the engine assigned.
  std::string record(80, ' ');
  bool end_of_file = false;
  // The key is key 1's 14 bytes: the client code padded to 7 and the suffix 001 padded to 7.
  ASSERT_TRUE(layer_.ReadEqual(10, "BETA   001    ", record));
  // The engine numbered the inserts 1, 2 and 3; BETA was second, so its value 2 appears in
  // little-endian order.
  EXPECT_EQ(std::string("\x02\x00\x00\x00", 4) + text, record);

  std::shared_ptr<TCWFileStructure> fees = layer_.Structure("FE");
  ASSERT_NE(nullptr, fees);
  fees->SetUnpackOnRead(true);
  ASSERT_TRUE(fees->FindRecord("ACME", 3));  // greater or equal
  EXPECT_EQ(10.25, fees->FieldByName("ActAmt").GetAsFloat());
  // The bookmark is taken on ACME and must still work after the reads run past end of file.
  const std::uint32_t bookmark = fees->GetBookmark();
  fees->NextRecord();
  EXPECT_EQ("BETA   ", fees->FieldByName("ClientCode").GetAsString());
  fees->NextRecord();
  fees->NextRecord();
  EXPECT_TRUE(fees->EndOfFile());
  EXPECT_EQ(-3.0, fees->FieldByName("ActAmt").GetAsFloat());  // the last record stays
  EXPECT_FALSE(fees->FindRecord("NONE   001    ", 0));        // quietly not found

  fees->GotoBookmark();
  fees->UnpackFields();
  EXPECT_EQ("ACME   ", fees->FieldByName("ClientCode").GetAsString());
  EXPECT_NE(0u, bookmark);

  // Update and delete work on the record last read.
  fees->FieldByName("ActAmt").SetAsFloat(11);
  fees->PackFields();
  // UpdateRecord takes the 76 bytes after the auto-increment value plus the current buffer, and
  // keeps the buffer's auto-increment value in front of them.
  layer_.UpdateRecord(10, fees->CopyBuffer().substr(4), fees->buffer());
  // ReadEqual makes ZETA the current record, so DeleteRecord removes ZETA and leaves ACME and
  // BETA.
  ASSERT_TRUE(layer_.ReadEqual(10, "ZETA   001    ", record));
  layer_.DeleteRecord(10);
  EXPECT_EQ(2, layer_.RecordCount(10));
  // In key 1 order the first record is ACME, whose amount the update changed to 11.
  layer_.ReadFirst(10, record, &end_of_file);
  fees->buffer() = record;
  fees->UnpackFields();
  EXPECT_EQ(11.0, fees->FieldByName("ActAmt").GetAsFloat());
  layer_.CloseRecordFile(10);
}

TEST_F(RecordFileEngineTest, EdgesOfOpeningAndReading) {
  // Three extra keys give keys 0 to 4, so SetIndex(7, 5) names a key one past the last.
  const std::string path = CreateFees("Fee.lf", 3);  // five keys: 0 to 4
  layer_.OpenRecordFile(7, path);
  layer_.InsertRecord(7, FeeText("ACME", 1));

  // Opening a slot already in use aborts, names the file that holds the slot, and leaves that file
  // open.
  EXPECT_EQ("File already opened as number 7:\r" + path,
            AbortText([&] { layer_.OpenRecordFile(7, folder_.File("Other.lf")); }));
  std::string record(80, ' ');
  bool end_of_file = false;
  layer_.ReadFirst(7, record, &end_of_file);  // the open file is untouched
  EXPECT_FALSE(end_of_file);
  layer_.ReadNext(7, record, &end_of_file);
  EXPECT_TRUE(end_of_file);
  EXPECT_FALSE(layer_.LocateRecord(7, std::string(4, '\x09'), record, &end_of_file, 0));

  EXPECT_EQ("Unable to set an index for file #7.\r\rBtrieve status 6.\r" + binding_.Describe(6),
            AbortText([&] { layer_.SetIndex(7, 5); }));

  // The unknown code ZZ still opens the file but attaches no structure; file 7 has none because it
  // was opened without a code.
  layer_.OpenRecordFile(8, path + ";ZZ");
  EXPECT_EQ(nullptr, layer_.StructureOf(8));
  EXPECT_EQ(nullptr, layer_.StructureOf(7));
  // Bookmarks belong to each slot, and slot 8 has not taken one yet.
  EXPECT_EQ("No bookmark was set for this file.",
            AbortText([&] { layer_.GotoFileBookmark(8, record); }));

  const std::string missing = folder_.File("Missing.lf");
  // A failed open reports the table name with its code and the library's description, and leaves
  // slot 9 free.
  EXPECT_EQ("The file " + missing + ";FE could not be opened.\r\rBtrieve status 12.\r" +
                binding_.Describe(12) + ".",
            AbortText([&] { layer_.OpenRecordFile(9, missing + ";FE"); }));
  EXPECT_FALSE(layer_.IsFileOpen(9));
}

TEST_F(RecordFileEngineTest, CreateRefusesOrReplacesAnExistingFile) {
  const std::string path = CreateFees("Fee.lf");
  std::string message;
  const std::vector<KeySegment> key = {{0, 1, 4, false, false, true}};
  EXPECT_FALSE(layer_.CreateRecordFile(path, 80, &message, true, key));
  EXPECT_EQ(binding_.Describe(59), message);
  // With false the existing file is replaced; the 40-byte record length read after reopening shows
  // the replacement.
  EXPECT_TRUE(layer_.CreateRecordFile(path, 40, &message, false, key));
  // A 3001-byte record length is refused even when replacing is allowed.
  EXPECT_FALSE(layer_.CreateRecordFile(path, 3001, &message, false, key));
  EXPECT_EQ("Record length exceeds maximum of 3000", message);
  layer_.OpenRecordFile(1, path);
  EXPECT_EQ(40, layer_.RecordLength(1));
}

// Slots 30 and 20 hold the same file, so a rollback undoes inserts made through both, and a commit
// through one slot is seen through the other.
TEST_F(RecordFileEngineTest, TransactionsCommitOrUndoEverything) {
  EXPECT_EQ("Unable to commit a transaction.\r\rNo active transaction!",
            AbortText([&] { layer_.CommitTransaction(); }));
  const std::string path = CreateFees("Fee.lf");
  layer_.OpenRecordFile(30, path);
  layer_.OpenRecordFile(20, path);

  layer_.BeginTransaction();
  layer_.InsertRecord(30, FeeText("ACME", 1));
  layer_.InsertRecord(20, FeeText("BETA", 2));
  layer_.RollbackTransaction();
  EXPECT_EQ(0, layer_.RecordCount(30));

  layer_.BeginTransaction();
  layer_.InsertRecord(30, FeeText("ACME", 1));
  layer_.CommitTransaction();
  EXPECT_EQ(1, layer_.RecordCount(20));
  EXPECT_EQ("Unable to roll back a transaction.\r\rNo active transaction!",
            AbortText([&] { layer_.RollbackTransaction(); }));
}

// A second client holds a lock on the second fee. The first ReadNext with lock mode 1 waits, then
// asks, and No aborts with kRecordLockMessage. In the second scope the answer releases the other
// lock before saying Yes, so the retry succeeds after a single question.
TEST_F(RecordFileEngineTest, ALockHeldByAnotherWorkstationIsRetriedThenPutToTheUser) {
  const std::string path = CreateFees("Fee.lf");
  layer_.OpenRecordFile(1, path);
  layer_.InsertRecord(1, FeeText("ACME", 1));
  layer_.InsertRecord(1, FeeText("BETA", 2));

  testing::RecordHandle other(testing::ClientId(2));
  ASSERT_EQ(0, other.Open(path));
  ASSERT_EQ(0, other.Get(RM_GET_FIRST, 0));
  ASSERT_EQ(0, other.Get(RM_GET_NEXT + RM_LOCK_SINGLE_NO_WAIT, 0));  // holds the second fee

  std::string record(80, ' ');
  bool end_of_file = false;
  layer_.ReadFirst(1, record, &end_of_file);
  // A step of 1000 per clock reading makes the lock wait run out after a few attempts, so the
  // question comes quickly.
  clock_ = testing::SteppingClock(0, 1000);
  {
    AnsweringBoxes boxes([] { return MessageAnswer::kNo; });
    EXPECT_EQ(kRecordLockMessage, AbortText([&] { layer_.ReadNext(1, record, &end_of_file, 1); }));
    EXPECT_EQ(std::vector<std::string>{"A record lock was encountered.  Retry?"}, boxes.texts);
  }
  {
    AnsweringBoxes boxes([&] {
      EXPECT_EQ(0, other.Unlock(0));
      return MessageAnswer::kYes;
    });
    layer_.ReadNext(1, record, &end_of_file, 1);
    EXPECT_EQ(1u, boxes.texts.size());
  }
  EXPECT_FALSE(end_of_file);
  EXPECT_EQ("BETA   ", record.substr(4, 7));
  // Now this workstation holds the lock.
  EXPECT_EQ(RM_STATUS_RECORD_LOCKED, other.Get(RM_GET_LAST + RM_LOCK_SINGLE_NO_WAIT, 0));
}

// Recreating twice still leaves one record, so the second call replaces the file instead of adding
// to it; the record is auto-increment value 1 followed by the workstation ID.
TEST_F(RecordFileEngineTest, TheStayAliveFileHoldsOneRecord) {
  RecreateStayAliveFile(layer_, record_files_, folder_.path(), "W7");
  RecreateStayAliveFile(layer_, record_files_, folder_.path(), "W7");
  testing::RecordHandle reader;
  ASSERT_EQ(0, reader.Open(folder_.File("Timer1.btr")));
  ASSERT_EQ(0, reader.Get(RM_GET_FIRST, 0));
  EXPECT_EQ(std::string("\x01\x00\x00\x00", 4) + "W7", reader.record());
  EXPECT_EQ(RM_STATUS_END_OF_FILE, reader.Get(RM_GET_NEXT, 0));
}

TEST_F(RecordFileEngineTest, WorkstationNamesComeFromTheirFile) {
  std::string message;
  const std::string path = folder_.File("WSName.LC");
  // Each 56-byte record is a 4-byte auto-increment value and 52 bytes holding the two-character ID
  // followed by the name.
  ASSERT_TRUE(layer_.CreateRecordFile(path, 56, &message, true, {{0, 1, 4, false, false, true}}));
  layer_.OpenRecordFile(1, path);
  layer_.InsertRecord(1, PadText("W1Front desk", 52));
  layer_.InsertRecord(1, PadText("W2", 52));
  layer_.CloseRecordFile(1);

  // An ID with a name, an ID without one and an unknown ID each give their own text; a folder
  // without the file gives the audit an empty string.
  EXPECT_EQ("Front desk", WorkstationNameHint(LookUpWorkstationName(layer_, folder_.path(), "W1")));
  EXPECT_EQ("No name in file.",
            WorkstationNameHint(LookUpWorkstationName(layer_, folder_.path(), "W2")));
  EXPECT_EQ("No name associated with this workstation ID",
            WorkstationNameForAudit(LookUpWorkstationName(layer_, folder_.path(), "W3")));
  EXPECT_EQ("", WorkstationNameForAudit(LookUpWorkstationName(layer_, "/nowhere", "W1")));
}

// When the library fails to load, OpenRecordFile returns without opening or aborting, and the
// failure surfaces on the first read.
TEST(RecordFileWithoutLibraryTest, OpensQuietlyThenEveryOperationSaysSo) {
  RecordManagerLoader loader("/nonexistent/librecmgr.so");
  LoadedRecordManager binding(loader);
  testing::ScriptedMessageBox boxes;
  RecordFileLayer layer(binding);
  layer.OpenRecordFile(1, "/data/Fee.lf;FE");
  EXPECT_FALSE(layer.IsFileOpen(1));
  std::string record(80, ' ');
  bool end_of_file = false;
  EXPECT_EQ("WBTRV32.DLL is not loaded!",
            AbortText([&] { layer.ReadFirst(1, record, &end_of_file); }));
}

}  // namespace
}  // namespace cw
