// Auto-increment keys and record positions: the two ways a record keeps an
// identity of its own.

#include <gtest/gtest.h>

#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

// 12-byte records: a 4-byte auto-increment key 0, a unique 4-byte code key 1,
// four bytes of data.
std::string Numbered(int64_t number, const std::string& code, const std::string& data = "....") {
  // Numbered(2, "b", "new!") gives bytes 02 00 00 00, then "b   ", then "new!". Key 0 covers the
  // number and key 1 the code.
  return LittleEndian(number, 4) + Padded(code, 4) + Padded(data, 4);
}

class AutoIncrementAndPositionTest : public RecordFolderTest {
 protected:
  void SetUp() override {
    RecordFolderTest::SetUp();
    // If the base SetUp failed fatally there is no folder to use, so nothing more is set up.
    if (HasFatalFailure()) return;
    path_ = folder_.File("numbered.lf");
    // Key 0 sits at position 1, four bytes long, auto-increment. Key 1 sits at position 5, four
    // bytes long, modifiable. Only key 1 may change in an update.
    ASSERT_EQ(file_.Create(path_, CreateBuffer(12, {{1, 4, 0, RM_TYPE_AUTOINCREMENT},
                                                    {5, 4, RM_KEY_MODIFIABLE}})),
              RM_STATUS_OK);
    ASSERT_EQ(file_.Open(path_), RM_STATUS_OK);
  }

  // Inserts and answers the number the record was stored with (or -status).
  int64_t InsertNumbered(int64_t number, const std::string& code) {
    std::string record = Numbered(number, code);
    int status = file_.Insert(&record);
    if (status != RM_STATUS_OK) return -status;
    // Insert writes the stored number back into record, and the handle's key buffer must hold the
    // same four bytes.
    EXPECT_EQ(file_.key().substr(0, 4), record.substr(0, 4)) << "the key returned";
    return FromLittleEndian(record, 0, 4);
  }

  std::string path_;
  RecordHandle file_;
};

TEST_P(AutoIncrementAndPositionTest, ZeroTakesTheHighestValuePlusOne) {
  EXPECT_EQ(InsertNumbered(0, "a"), 1);
  EXPECT_EQ(InsertNumbered(0, "b"), 2);
  // Zero gives 1, then 2. A given 10 is stored as is, so the next zero gives 11.
  EXPECT_EQ(InsertNumbered(10, "c"), 10) << "a value given is kept";
  EXPECT_EQ(InsertNumbered(0, "d"), 11);
  // 5 is below the highest value, 11, so the next zero still gives 11 + 1 = 12, and 10 is refused
  // as taken.
  EXPECT_EQ(InsertNumbered(5, "e"), 5);
  EXPECT_EQ(InsertNumbered(0, "f"), 12);
  EXPECT_EQ(InsertNumbered(10, "g"), -RM_STATUS_DUPLICATE_KEY);
  // The last record on key 0 is 12, the highest. Deleting it makes 11 the highest again.
  ASSERT_EQ(file_.Get(RM_GET_LAST, 0), RM_STATUS_OK);
  ASSERT_EQ(file_.Delete(), RM_STATUS_OK);
  EXPECT_EQ(InsertNumbered(0, "h"), 12) << "the highest remaining is 11";
  ASSERT_EQ(file_.Get(RM_GET_EQUAL, 1, "d   "), RM_STATUS_OK);
  // 99 would change key 0, which is not modifiable. "dd" changes only key 1 and keeps 11.
  EXPECT_EQ(file_.Update(Numbered(99, "d")), RM_STATUS_KEY_NOT_MODIFIABLE);
  EXPECT_EQ(file_.Update(Numbered(11, "dd")), RM_STATUS_OK);
}

TEST_P(AutoIncrementAndPositionTest, AnAbortedTransactionGivesItsValuesBack) {
  EXPECT_EQ(InsertNumbered(0, "a"), 1);
  ASSERT_EQ(file_.Begin(), RM_STATUS_OK);
  EXPECT_EQ(InsertNumbered(0, "b"), 2);
  EXPECT_EQ(InsertNumbered(0, "c"), 3);
  // Abort takes back 2 and 3, so the highest value is 1 again and d gets 2.
  ASSERT_EQ(file_.Abort(), RM_STATUS_OK);
  EXPECT_EQ(InsertNumbered(0, "d"), 2);
  ASSERT_EQ(file_.Begin(), RM_STATUS_OK);
  // d (2) is last. Deleting it inside the transaction frees 2 for e, and f gets 3. After End, g
  // gets 4.
  ASSERT_EQ(file_.Get(RM_GET_LAST, 0), RM_STATUS_OK);
  ASSERT_EQ(file_.Delete(), RM_STATUS_OK);
  EXPECT_EQ(InsertNumbered(0, "e"), 2) << "inside a transaction the deleted value is free again";
  EXPECT_EQ(InsertNumbered(0, "f"), 3);
  ASSERT_EQ(file_.End(), RM_STATUS_OK);
  EXPECT_EQ(InsertNumbered(0, "g"), 4);
}

TEST_P(AutoIncrementAndPositionTest, ASixteenBitValueRunsOut) {
  RecordHandle small;
  std::string path = folder_.File("small.lf");
  // A 4-byte record with a 2-byte auto-increment key at position 1.
  ASSERT_EQ(small.Create(path, CreateBuffer(4, {{1, 2, 0, RM_TYPE_AUTOINCREMENT}})), RM_STATUS_OK);
  ASSERT_EQ(small.Open(path), RM_STATUS_OK);
  std::string record = LittleEndian(32766, 2) + "xx";
  ASSERT_EQ(small.Insert(&record), RM_STATUS_OK);
  record = LittleEndian(0, 2) + "yy";
  ASSERT_EQ(small.Insert(&record), RM_STATUS_OK);
  // 32766 + 1 = 32767. The next zero insert finds no value past it and is refused with the
  // duplicate-key status.
  EXPECT_EQ(FromLittleEndian(record, 0, 2), 32767);
  record = LittleEndian(0, 2) + "zz";
  EXPECT_EQ(small.Insert(&record), RM_STATUS_DUPLICATE_KEY);
}

TEST_P(AutoIncrementAndPositionTest, APositionFindsItsRecordWhateverHappensAroundIt) {
  for (const char* code : {"a", "b", "c"})
    ASSERT_GT(InsertNumbered(0, code), 0);
  ASSERT_EQ(file_.Get(RM_GET_EQUAL, 1, "b   "), RM_STATUS_OK);
  uint32_t position = 0;
  ASSERT_EQ(file_.GetPosition(&position), RM_STATUS_OK);
  ASSERT_NE(position, 0u);
  // b's position must survive an update of b, an insert and a delete around it.
  ASSERT_EQ(file_.Update(Numbered(2, "b", "new!")), RM_STATUS_OK);
  ASSERT_GT(InsertNumbered(0, "0"), 0);
  ASSERT_EQ(file_.Get(RM_GET_EQUAL, 1, "a   "), RM_STATUS_OK);
  ASSERT_EQ(file_.Delete(), RM_STATUS_OK);

  RecordHandle other;
  // A second handle with no current record finds b by its position alone.
  ASSERT_EQ(other.Open(path_), RM_STATUS_OK);
  ASSERT_EQ(other.GetDirect(position, 1), RM_STATUS_OK);
  EXPECT_EQ(other.record(), Numbered(2, "b", "new!"));
  EXPECT_EQ(other.key().substr(0, 4), "b   ") << "the key value on the key asked for";
  // The direct read made key 1 the path, so next gives c. Key 1 sorts "0   " before "b   ", and a
  // is deleted, so two steps back go b, then "0".
  ASSERT_EQ(other.Get(RM_GET_NEXT, 1), RM_STATUS_OK) << "the direct read set the key path";
  EXPECT_EQ(other.record().substr(4, 1), "c");
  ASSERT_EQ(other.Get(RM_GET_PREVIOUS, 1), RM_STATUS_OK);
  ASSERT_EQ(other.Get(RM_GET_PREVIOUS, 1), RM_STATUS_OK);
  EXPECT_EQ(other.record().substr(4, 1), "0");
}

TEST_P(AutoIncrementAndPositionTest, PositionsAreNeverReused) {
  ASSERT_GT(InsertNumbered(0, "a"), 0);
  ASSERT_GT(InsertNumbered(0, "b"), 0);
  uint32_t deleted = 0;
  // The position of b, the record inserted last.
  ASSERT_EQ(file_.GetPosition(&deleted), RM_STATUS_OK);
  ASSERT_EQ(file_.Delete(), RM_STATUS_OK);
  // After the delete there is no current record to ask about.
  EXPECT_EQ(file_.GetPosition(&deleted), RM_STATUS_NO_CURRENT_RECORD);
  ASSERT_GT(InsertNumbered(0, "c"), 0);
  uint32_t inserted = 0;
  ASSERT_EQ(file_.GetPosition(&inserted), RM_STATUS_OK);
  EXPECT_NE(inserted, deleted);
  // The deleted position, 0 and 0xFFFFFFFF are all refused.
  for (uint32_t missing : {deleted, 0u, 0xFFFFFFFFu})
    EXPECT_EQ(file_.GetDirect(missing, 0), RM_STATUS_INVALID_POSITION) << missing;
  // Only keys 0 and 1 exist, so key number 2 is refused even with a valid position.
  EXPECT_EQ(file_.GetDirect(inserted, 2), RM_STATUS_INVALID_KEY_NUMBER);
}

// The TEST_P cases above run only through this instantiation.
RECORD_FOLDER_TEST_SUITE(AutoIncrementAndPositionTest);

}  // namespace
}  // namespace cw::testing
