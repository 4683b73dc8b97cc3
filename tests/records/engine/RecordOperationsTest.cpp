// The operations and statuses of the record manager library, driven through
// its C entry points as callers drive them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "records/server/DataFolderBinding.h"
#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

class RecordOperationsTest : public RecordFolderTest {
 protected:
  void SetUp() override {
    RecordFolderTest::SetUp();
    if (HasFatalFailure()) return;
    // Each test starts from a people file that exists and is open through file_. This is what lets
    // RecordCount, Codes and the reads work without any setup of their own.
    path_ = folder_.File("people.lf");
    ASSERT_EQ(file_.Create(path_, PeopleLayout()), RM_STATUS_OK);
    ASSERT_EQ(file_.Open(path_), RM_STATUS_OK);
  }

  // An ASSERT inside this helper returns only from the helper, not from the calling test. The
  // streamed code names which pair failed.
  void InsertPeople(const std::vector<std::pair<std::string, std::string>>& people) {
    for (const auto& [code, name] : people)
      ASSERT_EQ(file_.Insert(Person(code, name)), RM_STATUS_OK) << code;
  }

  int64_t RecordCount() {
    std::string stat;
    EXPECT_EQ(file_.Stat(&stat), RM_STATUS_OK);
    // The record count is the four little-endian bytes starting at offset 6 of the stat answer.
    // StatReportsTheLayoutAndTheRecordCount checks the same field.
    return FromLittleEndian(stat, 6, 4);
  }

  // The codes of every record in `key` order (forward) or reverse order.
  std::vector<std::string> Codes(int8_t key, bool forward = true) {
    std::vector<std::string> codes;
    // The walk starts at FIRST or LAST, then keeps stepping with NEXT or PREVIOUS on the same key.
    // It stops at the first status other than OK, and that status must be END_OF_FILE rather than
    // some other error.
    int status = file_.Get(forward ? RM_GET_FIRST : RM_GET_LAST, key);
    while (status == RM_STATUS_OK) {
      // A record's first 8 bytes are its code, the field that key 0 orders by.
      codes.push_back(file_.record().substr(0, 8));
      status = file_.Get(forward ? RM_GET_NEXT : RM_GET_PREVIOUS, key);
    }
    EXPECT_EQ(status, RM_STATUS_END_OF_FILE);
    return codes;
  }

  // Set in SetUp and shared by the tests that reopen, replace or hand out the same file.
  std::string path_;
  RecordHandle file_;
};

TEST_P(RecordOperationsTest, ReadsFindRecordsAndTheirKeysInKeyOrder) {
  // The records are inserted out of order, so the order Codes returns can only come from the key.
  InsertPeople({{"C3", "carol"}, {"A1", "Alice"}, {"B2", "bob"}});

  ASSERT_EQ(file_.Get(RM_GET_EQUAL, 0, Padded("B2", 8)), RM_STATUS_OK);
  EXPECT_EQ(file_.record(), Person("B2", "bob"));
  EXPECT_EQ(file_.key().substr(0, 8), Padded("B2", 8));
  // Key 1 is the 16-byte name key. Searching it with "BOB" finds "bob", so comparisons on it
  // ignore case, but key() hands back the value as stored.
  ASSERT_EQ(file_.Get(RM_GET_EQUAL, 1, Padded("BOB", 16)), RM_STATUS_OK);
  EXPECT_EQ(file_.key().substr(0, 16), Padded("bob", 16)) << "the key as stored, not folded";

  EXPECT_EQ(Codes(0),
            (std::vector<std::string>{Padded("A1", 8), Padded("B2", 8), Padded("C3", 8)}));
  EXPECT_EQ(Codes(0, false),
            (std::vector<std::string>{Padded("C3", 8), Padded("B2", 8), Padded("A1", 8)}));
  // A miss with EQUAL answers KEY_NOT_FOUND. Stepping GREATER past the last code, or LESS before
  // the first, answers END_OF_FILE instead.
  EXPECT_EQ(file_.Get(RM_GET_EQUAL, 0, Padded("Z9", 8)), RM_STATUS_KEY_NOT_FOUND);
  EXPECT_EQ(file_.Get(RM_GET_GREATER, 0, Padded("C3", 8)), RM_STATUS_END_OF_FILE);
  EXPECT_EQ(file_.Get(RM_GET_LESS, 0, Padded("A1", 8)), RM_STATUS_END_OF_FILE);
  EXPECT_EQ(RecordCount(), 3);
}

TEST_P(RecordOperationsTest, FailedReadsKeepTheCurrentRecord) {
  InsertPeople({{"A1", "x"}, {"B2", "y"}});
  // From B2, a NEXT that runs off the end and an EQUAL that misses must both leave B2 current.
  // That is why PREVIOUS then lands on A1.
  ASSERT_EQ(file_.Get(RM_GET_LAST, 0), RM_STATUS_OK);
  EXPECT_EQ(file_.Get(RM_GET_NEXT, 0), RM_STATUS_END_OF_FILE);
  EXPECT_EQ(file_.Get(RM_GET_EQUAL, 0, Padded("QQ", 8)), RM_STATUS_KEY_NOT_FOUND);
  ASSERT_EQ(file_.Get(RM_GET_PREVIOUS, 0), RM_STATUS_OK);
  EXPECT_EQ(file_.record().substr(0, 2), "A1");
}

TEST_P(RecordOperationsTest, UpdateAndDeleteChangeTheCurrentRecord) {
  InsertPeople({{"A1", "alice"}, {"B2", "bob"}});
  ASSERT_EQ(file_.Get(RM_GET_EQUAL, 0, Padded("A1", 8)), RM_STATUS_OK);
  // Renaming alice to zoe moves the record along key 1, which may change. Because "bob" now sorts
  // before "zoe", B2 comes first.
  ASSERT_EQ(file_.Update(Person("A1", "zoe", "note")), RM_STATUS_OK);
  EXPECT_EQ(Codes(1), (std::vector<std::string>{Padded("B2", 8), Padded("A1", 8)}))
      << "the modifiable name key moved";
  // Codes(1) walked off the end of key 1, so A1 is fetched again on key 0 before it is compared.
  ASSERT_EQ(file_.Get(RM_GET_EQUAL, 0, Padded("A1", 8)), RM_STATUS_OK);
  EXPECT_EQ(file_.record(), Person("A1", "zoe", "note"));

  // Key 0, the code, may not change. The refused update leaves A1 current, so the following Delete
  // still removes A1.
  EXPECT_EQ(file_.Update(Person("A2", "zoe")), RM_STATUS_KEY_NOT_MODIFIABLE);
  ASSERT_EQ(file_.Delete(), RM_STATUS_OK);
  // A successful Delete leaves no current record, so the second Delete and the Update both answer
  // NO_CURRENT_RECORD.
  EXPECT_EQ(file_.Delete(), RM_STATUS_NO_CURRENT_RECORD);
  EXPECT_EQ(file_.Update(Person("A1", "again")), RM_STATUS_NO_CURRENT_RECORD);
  EXPECT_EQ(file_.Get(RM_GET_EQUAL, 0, Padded("A1", 8)), RM_STATUS_KEY_NOT_FOUND);
  EXPECT_EQ(RecordCount(), 1);
}

TEST_P(RecordOperationsTest, StepsContinueFromADeletedRecord) {
  InsertPeople({{"A1", "a"}, {"B2", "b"}, {"C3", "c"}});
  // After B2 is deleted, steps go on from where B2 stood. NEXT gives C3, and PREVIOUS from C3
  // skips the gone B2 to reach A1.
  ASSERT_EQ(file_.Get(RM_GET_EQUAL, 0, Padded("B2", 8)), RM_STATUS_OK);
  ASSERT_EQ(file_.Delete(), RM_STATUS_OK);
  ASSERT_EQ(file_.Get(RM_GET_NEXT, 0), RM_STATUS_OK);
  EXPECT_EQ(file_.record().substr(0, 2), "C3");
  ASSERT_EQ(file_.Get(RM_GET_PREVIOUS, 0), RM_STATUS_OK);
  EXPECT_EQ(file_.record().substr(0, 2), "A1");
}

// Five is the number of RM_STATUS_DUPLICATE_KEY, whose text StatusDescriptionsAreSentences checks.
TEST_P(RecordOperationsTest, DuplicateValuesOfAUniqueKeyAnswerFive) {
  InsertPeople({{"A1", "same"}});
  EXPECT_EQ(file_.Insert(Person("A1", "other")), RM_STATUS_DUPLICATE_KEY);
  EXPECT_EQ(file_.Insert(Person("A2", "same")), RM_STATUS_OK) << "key 1 allows duplicates";
  EXPECT_EQ(RecordCount(), 2);

  // A unique key that may change: moving onto another record's value is refused.
  RecordHandle codes;
  std::string path = folder_.File("codes.lf");
  // Each record is 8 bytes with a single modifiable 4-byte key at position 1, so "AAAA" and "BBBB"
  // are key values and the last four bytes are plain data. Key positions count from 1.
  ASSERT_EQ(codes.Create(path, CreateBuffer(8, {{1, 4, RM_KEY_MODIFIABLE}})), RM_STATUS_OK);
  ASSERT_EQ(codes.Open(path), RM_STATUS_OK);
  ASSERT_EQ(codes.Insert(std::string("AAAA1111")), RM_STATUS_OK);
  ASSERT_EQ(codes.Insert(std::string("BBBB2222")), RM_STATUS_OK);
  // The last insert made BBBB2222 current. Moving its key to AAAA would collide with the first
  // record, so the update is refused.
  EXPECT_EQ(codes.Update("AAAA2222"), RM_STATUS_DUPLICATE_KEY);
  // BBBB is still found, which shows the refused update changed nothing. Moving the key to the
  // unused value CCCC then succeeds.
  ASSERT_EQ(codes.Get(RM_GET_EQUAL, 0, "BBBB"), RM_STATUS_OK) << "the failed update left it";
  EXPECT_EQ(codes.Update("CCCC2222"), RM_STATUS_OK);
}

TEST_P(RecordOperationsTest, ArgumentsAreChecked) {
  InsertPeople({{"A1", "a"}});
  std::string record = Person("B2", "b");
  char key[RM_KEY_BUFFER_SIZE] = {};
  struct Case {
    const char* name;
    uint16_t operation;
    uint16_t dataLength;
    uint8_t keyLength;
    int8_t keyNumber;
    int status;
  };
  // Each case departs from a valid call in one argument and expects one status. The valid call
  // uses data length 32, key length 255 and key 0. The 31 and 33 cases show an insert must match
  // the record length exactly. Key length 15 is one byte short of the 16-byte name key. Key 2 is
  // refused because the file has keys 0 and 1. Adding a lock bias to a write is refused as an
  // invalid operation.
  const Case cases[] = {
      {"insert shorter than the record", RM_INSERT, 31, 255, 0, RM_STATUS_DATA_BUFFER_LENGTH},
      {"insert longer than the record", RM_INSERT, 33, 255, 0, RM_STATUS_DATA_BUFFER_LENGTH},
      {"insert with a missing key", RM_INSERT, 32, 255, 2, RM_STATUS_INVALID_KEY_NUMBER},
      {"read into a short buffer", RM_GET_FIRST, 31, 255, 0, RM_STATUS_DATA_BUFFER_LENGTH},
      {"read with a short key buffer", RM_GET_FIRST, 32, 15, 1, RM_STATUS_KEY_BUFFER_TOO_SHORT},
      {"read on a negative key", RM_GET_FIRST, 32, 255, -1, RM_STATUS_INVALID_KEY_NUMBER},
      {"read on a missing key", RM_GET_EQUAL, 32, 255, 2, RM_STATUS_INVALID_KEY_NUMBER},
      {"next before any read", RM_GET_NEXT, 32, 255, 0, RM_STATUS_NO_CURRENT_RECORD},
      {"position before any read", RM_GET_POSITION, 32, 255, 0, RM_STATUS_NO_CURRENT_RECORD},
      {"stat into a short buffer", RM_STAT, 47, 255, 0, RM_STATUS_DATA_BUFFER_LENGTH},
      {"unknown operation", 99, 32, 255, 0, RM_STATUS_INVALID_OPERATION},
      {"lock bias on a write", RM_INSERT + RM_LOCK_SINGLE_NO_WAIT, 32, 255, 0,
       RM_STATUS_INVALID_OPERATION},
  };
  for (const Case& c : cases) {
    // A fresh handle for each case has no current record. The "next before any read" and "position
    // before any read" cases depend on that.
    RecordHandle fresh;
    ASSERT_EQ(fresh.Open(path_), RM_STATUS_OK);
    std::string data = record;
    // The buffer is padded to 64 bytes, so a data length above 32 still points into memory the
    // string owns.
    data.resize(64, ' ');
    uint16_t length = c.dataLength;
    EXPECT_EQ(fresh.Call(c.operation, data.data(), &length, key, c.keyLength, c.keyNumber),
              c.status)
        << c.name;
  }
  // None of the refused inserts added a record; only the one from InsertPeople is there.
  EXPECT_EQ(RecordCount(), 1) << "no refused call wrote";

  ASSERT_EQ(file_.Get(RM_GET_FIRST, 0), RM_STATUS_OK);
  // NEXT must use the key of the read that set the position. Switching to key 1 answers
  // DIFFERENT_KEY_NUMBER.
  EXPECT_EQ(file_.Get(RM_GET_NEXT, 1), RM_STATUS_DIFFERENT_KEY_NUMBER);
}

TEST_P(RecordOperationsTest, StatReportsTheLayoutAndTheRecordCount) {
  InsertPeople({{"A1", "a"}, {"B2", "b"}});
  std::string stat;
  ASSERT_EQ(file_.Stat(&stat), RM_STATUS_OK);
  std::string layout = PeopleLayout();
  // The stat answer is as long as the Create buffer. The figures read here are record length at
  // offset 0, page size at 2, key count at 4 and record count at 6. From byte 16 on, the key
  // specifications are echoed unchanged.
  ASSERT_EQ(stat.size(), layout.size());
  EXPECT_EQ(FromLittleEndian(stat, 0, 2), kPeopleRecordLength);
  EXPECT_EQ(FromLittleEndian(stat, 2, 2), 4096);
  EXPECT_EQ(FromLittleEndian(stat, 4, 2), 2);
  EXPECT_EQ(FromLittleEndian(stat, 6, 4), 2);
  EXPECT_EQ(stat.substr(16), layout.substr(16)) << "key specifications as given to Create";
}

TEST_P(RecordOperationsTest, CreateRefusesAnExistingFileUnlessAskedToReplaceIt) {
  InsertPeople({{"A1", "a"}});
  // The file is closed so that the refusals below come from its existence, not from its being in
  // use. Create mode 255 answers the same FILE_EXISTS as RM_CREATE_FAIL_IF_EXISTS.
  ASSERT_EQ(file_.Close(), RM_STATUS_OK);
  RecordHandle other;
  EXPECT_EQ(other.Create(path_, PeopleLayout(), RM_CREATE_FAIL_IF_EXISTS), RM_STATUS_FILE_EXISTS);
  EXPECT_EQ(other.Create(path_, PeopleLayout(), static_cast<int8_t>(255)), RM_STATUS_FILE_EXISTS);
  ASSERT_EQ(file_.Open(path_), RM_STATUS_OK);
  EXPECT_EQ(RecordCount(), 1);
  // While file_ holds the file, REPLACE answers FILE_LOCKED and the record survives. Only after
  // Close does REPLACE succeed, and the reopened file then holds no records.
  EXPECT_EQ(other.Create(path_, PeopleLayout(), RM_CREATE_REPLACE), RM_STATUS_FILE_LOCKED)
      << "a file in use is not replaced";
  ASSERT_EQ(file_.Close(), RM_STATUS_OK);
  EXPECT_EQ(other.Create(path_, PeopleLayout(), RM_CREATE_REPLACE), RM_STATUS_OK);
  ASSERT_EQ(file_.Open(path_), RM_STATUS_OK);
  EXPECT_EQ(RecordCount(), 0);
  // Server-bound runs keep no file in the folder, so the folder listing is checked only for local
  // files.
  if (OnServer()) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
    EXPECT_EQ(entry.path().filename(), "people.lf") << "no temporary file is left behind";
}

TEST_P(RecordOperationsTest, CreateRefusesSpecificationsItCannotKeep) {
  struct Case {
    const char* name;
    std::string buffer;
    int status;
  };
  std::string twoKeysOneGiven = CreateBuffer(16, {{1, 4}});
  // Byte 4 is overwritten so the buffer claims two keys while only one key specification follows.
  twoKeysOneGiven[4] = 2;
  // The extra arguments are page size 4096 and a trailing 1; the case name shows the 1 asks for
  // variable-length records.
  std::string variableLength = CreateBuffer(16, {{1, 4}}, 4096, 1);
  std::string unfinishedKey = CreateBuffer(16, {{1, 4, RM_KEY_SEGMENTED}});
  // A single segment flagged SEGMENTED says another follows, but with the count set to 1 none
  // does.
  unfinishedKey[4] = 1;
  // Key specifications list position, length, flags and type, in that order. A key at position 10
  // with length 8 would end at byte 17 of a 16-byte record. Two segments of 200 and 100 bytes make
  // a 300-byte key.
  const Case cases[] = {
      {"no keys", CreateBuffer(16, {}), RM_STATUS_INVALID_KEY_COUNT},
      {"record length 0", CreateBuffer(0, {{1, 4}}), RM_STATUS_INVALID_RECORD_LENGTH},
      {"record length 9000", CreateBuffer(9000, {{1, 4}}), RM_STATUS_INVALID_RECORD_LENGTH},
      {"page size 100", CreateBuffer(16, {{1, 4}}, 100), RM_STATUS_INVALID_PAGE_SIZE},
      {"position 0", CreateBuffer(16, {{0, 4}}), RM_STATUS_INVALID_KEY_SPEC},
      {"zero length", CreateBuffer(16, {{1, 0}}), RM_STATUS_INVALID_KEY_SPEC},
      {"past the record end", CreateBuffer(16, {{10, 8}}), RM_STATUS_INVALID_KEY_SPEC},
      {"unknown type", CreateBuffer(16, {{1, 4, 0, 7}}), RM_STATUS_INVALID_KEY_SPEC},
      {"three-byte integer", CreateBuffer(16, {{1, 3, 0, RM_TYPE_INTEGER}}),
       RM_STATUS_INVALID_KEY_SPEC},
      {"descending flag", CreateBuffer(16, {{1, 4, 64}}), RM_STATUS_INVALID_KEY_SPEC},
      {"segmented auto-increment",
       CreateBuffer(16, {{1, 4, RM_KEY_SEGMENTED, RM_TYPE_AUTOINCREMENT}, {5, 4}}),
       RM_STATUS_INVALID_KEY_SPEC},
      {"key longer than 255", CreateBuffer(600, {{1, 200, RM_KEY_SEGMENTED}, {201, 100}}),
       RM_STATUS_INVALID_KEY_SPEC},
      {"last segment says more follow", unfinishedKey, RM_STATUS_DATA_BUFFER_LENGTH},
      {"fewer segments than keys", twoKeysOneGiven, RM_STATUS_DATA_BUFFER_LENGTH},
      {"variable-length records", variableLength, RM_STATUS_INVALID_OPERATION},
      {"shorter than a file spec", std::string(10, '\0'), RM_STATUS_DATA_BUFFER_LENGTH},
  };
  RecordHandle creator;
  // The same path is reused for every case, and the existence check after each one shows a refused
  // Create leaves no file behind.
  for (const Case& c : cases) {
    std::string path = folder_.File("refused.lf");
    EXPECT_EQ(creator.Create(path, c.buffer), c.status) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
  }
}

TEST_P(RecordOperationsTest, OpenAnswersForMissingAndForeignFiles) {
  // Three entries sit under record-file names but are not record files: a text file, an empty file
  // and a folder.
  std::ofstream(folder_.File("text.lf")) << "just some text, certainly no record file\n";
  std::ofstream(folder_.File("empty.lf")).flush();
  std::filesystem::create_directory(folder_.File("folder.lf"));
  struct Case {
    const char* name;
    std::string path;
    int8_t mode;
    int status;
    bool localFile = false;  // about what lies in the folder, which a server does not look at
  };
  const Case cases[] = {
      {"missing file", folder_.File("missing.lf"), 0, RM_STATUS_FILE_NOT_FOUND},
      {"missing folder", folder_.File("no/such.lf"), 0, RM_STATUS_FILE_NOT_FOUND},
      {"text file", folder_.File("text.lf"), 0, RM_STATUS_IO_ERROR, true},
      {"empty file", folder_.File("empty.lf"), 0, RM_STATUS_IO_ERROR, true},
      {"folder", folder_.File("folder.lf"), 0, RM_STATUS_IO_ERROR, true},
      {"empty name", "", 0, RM_STATUS_INVALID_FILE_NAME},
      {"unknown mode", path_, -7, RM_STATUS_INVALID_OPERATION},
  };
  for (const Case& c : cases) {
    // On a server run the local folder is never looked at, so cases about its contents do not
    // apply.
    if (c.localFile && OnServer()) continue;
    RecordHandle handle;
    EXPECT_EQ(handle.Open(c.path, c.mode), c.status) << c.name;
  }
}

// Three is the number of RM_STATUS_FILE_NOT_OPEN, whose text StatusDescriptionsAreSentences
// checks.
TEST_P(RecordOperationsTest, APositionBlockNotOpenAnswersThree) {
  InsertPeople({{"A1", "a"}});
  PositionBlock open = file_.block();
  PositionBlock garbage;
  for (size_t i = 0; i < garbage.size(); ++i)
    garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  PositionBlock tampered = open;
  // One bit of a copy of file_'s live block is flipped, so the result differs from the open block
  // in that byte only.
  tampered[20] ^= 1;
  PositionBlock otherSlot = open;
  otherSlot[4] ^= 1;
  RecordHandle closed;
  ASSERT_EQ(closed.Open(path_), RM_STATUS_OK);
  // This block was valid until Close, so it stands for a handle that has been closed.
  PositionBlock closedCopy = closed.block();
  ASSERT_EQ(closed.Close(), RM_STATUS_OK);

  const std::pair<const char*, PositionBlock> blocks[] = {{"zeroes", PositionBlock{}},
                                                          {"garbage", garbage},
                                                          {"tampered check", tampered},
                                                          {"other slot", otherSlot},
                                                          {"closed", closedCopy}};
  for (const auto& [name, block] : blocks) {
    // Every bad block must answer FILE_NOT_OPEN for reads, writes, stat, close and delete alike.
    // Each call gets its own copy, so one call cannot change what the next one sees.
    for (uint16_t operation : {RM_GET_FIRST, RM_INSERT, RM_STAT, RM_CLOSE, RM_DELETE}) {
      PositionBlock copy = block;
      std::string data = Person("Z9", "z");
      data.resize(RM_STAT_BUFFER_SIZE);
      uint16_t length =
          operation == RM_INSERT ? kPeopleRecordLength : uint16_t{RM_STAT_BUFFER_SIZE};
      char key[RM_KEY_BUFFER_SIZE] = {};
      EXPECT_EQ(TestLibrary().Call(operation, copy.data(), data.data(), &length, key, 255, 0),
                RM_STATUS_FILE_NOT_OPEN)
          << name << " operation " << operation;
    }
  }
  // A call with every pointer null is answered with FILE_NOT_OPEN as well.
  EXPECT_EQ(TestLibrary().Call(RM_GET_FIRST, nullptr, nullptr, nullptr, nullptr, 0, 0),
            RM_STATUS_FILE_NOT_OPEN);
  // No bad block reached file_, so its one record is still there.
  EXPECT_EQ(RecordCount(), 1);
  RecordHandle stranger(ClientId(9));
  // The block's bytes are copied exactly, but under a different client id.
  stranger.block() = file_.block();
  EXPECT_EQ(stranger.Get(RM_GET_FIRST, 0), RM_STATUS_FILE_NOT_OPEN)
      << "a block belongs to the client that opened it";
}

TEST_P(RecordOperationsTest, OpeningOverAnOpenBlockIsRefused) {
  PositionBlock before = file_.block();
  char key[RM_KEY_BUFFER_SIZE] = {};
  // An open takes its path from the key buffer.
  path_.copy(key, path_.size());
  uint16_t length = 0;
  EXPECT_EQ(TestLibrary().Call(RM_OPEN, file_.block().data(), nullptr, &length, key, 255, 0),
            RM_STATUS_INVALID_OPERATION);
  // The refused open left file_'s block unchanged, byte for byte.
  EXPECT_EQ(file_.block(), before);
  EXPECT_EQ(RecordCount(), 0) << "the handle still works";
}

TEST_P(RecordOperationsTest, AFolderWhoseBindingCannotBeUsedServesNoFiles) {
  // Falling back to local files would split an office's records in two.
  struct Case {
    const char* name;
    std::string binding;
  };
  // In the third case, host names a place inside the test folder where nothing answers, and
  // connect_timeout=2 limits how long the attempt waits.
  const Case cases[] = {
      {"no setting", "# nothing but a comment\n"},
      {"unknown setting", "colour = blue\n"},
      {"unreachable server",
       "connection = host=" + folder_.File("no-server") + " dbname=none connect_timeout=2\n"},
  };
  // With file_ closed, each case opens the file anew under the rewritten binding.
  ASSERT_EQ(file_.Close(), RM_STATUS_OK);
  for (const Case& c : cases) {
    // The ofstream truncates, so each case replaces the whole binding file with its own text.
    std::ofstream(folder_.File(recmgr::kBindingFileName)) << c.binding;
    RecordHandle handle;
    // Both Open and Create refuse with IO_ERROR, rather than opening or creating a local file.
    EXPECT_EQ(handle.Open(path_), RM_STATUS_IO_ERROR) << c.name;
    EXPECT_EQ(handle.Create(folder_.File("new.lf"), PeopleLayout()), RM_STATUS_IO_ERROR) << c.name;
  }
}

TEST_P(RecordOperationsTest, StatusDescriptionsAreSentences) {
  EXPECT_EQ(TestLibrary().StatusText(3), "The file is not open");
  EXPECT_EQ(TestLibrary().StatusText(5),
            "The record has a key field containing a duplicate key value");
  std::string unknown = TestLibrary().StatusText(9999);
  // Each status listed must have a text of its own, different from the text given for the unknown
  // 9999. The text must also hold no carriage return and end without a full stop.
  for (int status : {0,  1,  2,  4,  6,  7,  8,  9,  10, 11, 12, 18, 20, 21, 22,
                     24, 25, 26, 27, 28, 36, 37, 39, 43, 46, 59, 80, 84, 85, 88}) {
    std::string text = TestLibrary().StatusText(status);
    EXPECT_NE(text, unknown) << status;
    EXPECT_EQ(text.find('\r'), std::string::npos) << status;
    EXPECT_NE(text.back(), '.') << status << ": callers add their own full stop";
  }
}

RECORD_FOLDER_TEST_SUITE(RecordOperationsTest);

}  // namespace
}  // namespace cw::testing
