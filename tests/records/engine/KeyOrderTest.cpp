// Key orders: every kind of key segment orders records as its values order,
// and the positioning reads land where callers expect.

#include <gtest/gtest.h>

#include <climits>

#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

// Records are the key bytes followed by a one-byte tag naming the record.
struct OrderCase {
  // Names the case in failure messages and, with ".lf" added, names its file in the folder, so no
  // two cases may share a name.
  const char* name;
  // The key covers only the key bytes, so the tag byte that follows them never takes part in
  // ordering.
  std::vector<SegmentSpec> segments;  // over the key bytes, from position 1
  // Every key in a case must be as long as the first, because ReadOrders sizes the record from
  // keys.front(); a case therefore needs at least one key.
  std::vector<std::string> keys;      // inserted in this order, tagged 'a', 'b', ...
  // For "unsigned 2" the values 300, 2, 65535 and 256 are tagged a, b, c and d, so ascending order
  // 2, 256, 300, 65535 reads "bdac".
  std::string order;                  // the tags in key order
};

// Also builds the bytes for the unsigned cases; in "unsigned 8" the bytes of Signed(-1, 8) must
// sort after INT64_MAX, which the expected "bca" checks.
std::string Signed(int64_t value, int bytes) {
  return LittleEndian(value, bytes);
}

// Its tests are TEST_P tests, instantiated by RECORD_FOLDER_TEST_SUITE at the end of the file.
class KeyOrderTest : public RecordFolderTest {
 protected:
  // Creates a file for `c`, inserts its records and answers the tags read
  // forward (Get First / Get Next) and backward (Get Last / Get Previous).
  void ReadOrders(const OrderCase& c, std::string* forward, std::string* backward) {
    size_t keyLength = c.keys.front().size();
    // One byte more than the key holds the tag; for "signed 8" that is a record of 9 bytes.
    auto recordLength = static_cast<uint16_t>(keyLength + 1);
    std::string path = folder_.File(std::string(c.name) + ".lf");
    RecordHandle file;
    ASSERT_EQ(file.Create(path, CreateBuffer(recordLength, c.segments)), RM_STATUS_OK) << c.name;
    ASSERT_EQ(file.Open(path), RM_STATUS_OK);
    // An ASSERT failing here returns from ReadOrders only, so the test goes on and reports the
    // partly read orders as mismatches too.
    for (size_t i = 0; i < c.keys.size(); ++i)
      ASSERT_EQ(file.Insert(c.keys[i] + static_cast<char>('a' + i)), RM_STATUS_OK) << c.name << i;
    // Each walk stops at the first status other than OK, normally end of file; the tag is the
    // record's last byte.
    for (int status = file.Get(RM_GET_FIRST, 0); status == RM_STATUS_OK;
         status = file.Get(RM_GET_NEXT, 0))
      *forward += file.record().back();
    for (int status = file.Get(RM_GET_LAST, 0); status == RM_STATUS_OK;
         status = file.Get(RM_GET_PREVIOUS, 0))
      *backward += file.record().back();
  }
};

TEST_P(KeyOrderTest, RecordsFollowTheirKeyValues) {
  const uint16_t dup = RM_KEY_DUPLICATES;
  const uint16_t seg = RM_KEY_SEGMENTED;
  const uint16_t nocase = RM_KEY_CASE_INSENSITIVE;
  // In "string bytes", "A   " (e) sorts before the zero-padded "AB" (b), which sorts before "AB  "
  // (c), so zero bytes order before spaces and capitals before small letters. "Segmented
  // duplicates" reads "cabd" because "1a" and "1A" tie under the case-insensitive second segment
  // and keep their insertion order.
  const OrderCase cases[] = {
      {"string bytes",
       {{1, 4}},
       {"ABC ", std::string("AB\0\0", 4), "AB  ", "B   ", "A   ", "abc "},
       "ebcadf"},
      {"case-insensitive",
       {{1, 6, nocase}},
       {"beta  ", "Alpha ", "gamma ", "DELTA ",
        "\xC9"
        "clair",
        "Zulu  "},
       "badcfe"},
      {"unsigned 1", {{1, 1, 0, RM_TYPE_UNSIGNED}}, {"\xC8", "\x07", std::string(1, '\0')}, "cba"},
      {"unsigned 2",
       {{1, 2, 0, RM_TYPE_UNSIGNED}},
       {Signed(300, 2), Signed(2, 2), Signed(65535, 2), Signed(256, 2)},
       "bdac"},
      {"unsigned 8",
       {{1, 8, 0, RM_TYPE_UNSIGNED}},
       {Signed(-1, 8), Signed(1, 8), Signed(INT64_MAX, 8)},
       "bca"},
      {"signed 2",
       {{1, 2, 0, RM_TYPE_INTEGER}},
       {Signed(5, 2), Signed(-5, 2), Signed(SHRT_MIN, 2), Signed(0, 2), Signed(SHRT_MAX, 2)},
       "cbdae"},
      {"signed 4",
       {{1, 4, 0, RM_TYPE_INTEGER}},
       {Signed(-1, 4), Signed(5, 4), Signed(-300000, 4), Signed(0, 4), Signed(INT_MAX, 4)},
       "cadbe"},
      {"signed 8",
       {{1, 8, 0, RM_TYPE_INTEGER}},
       {Signed(1, 8), Signed(INT64_MIN, 8), Signed(INT64_MAX, 8), Signed(-1, 8)},
       "bdac"},
      {"string then unsigned",
       {{1, 2, seg}, {3, 2, 0, RM_TYPE_UNSIGNED}},
       {"AA" + Signed(5, 2), "AB" + Signed(0, 2), "AA" + Signed(1, 2), "AA" + Signed(256, 2)},
       "cadb"},
      {"signed then case-insensitive",
       {{1, 2, seg, RM_TYPE_INTEGER}, {3, 2, nocase}},
       {Signed(1, 2) + "bb", Signed(-1, 2) + "zz", Signed(1, 2) + "AA", Signed(1, 2) + "Bc"},
       "bcad"},
      {"duplicates keep insertion order", {{1, 1, dup}}, {"x", "y", "x", "x", "y", "w"}, "facdbe"},
      {"segmented duplicates",
       {{1, 1, dup | seg}, {2, 1, dup | nocase}},
       {"1a", "1A", "0z", "1a"},
       "cabd"},
  };
  for (const OrderCase& c : cases) {
    std::string forward, backward;
    ReadOrders(c, &forward, &backward);
    EXPECT_EQ(forward, c.order) << c.name;
    // Read backward, duplicates come in reverse insertion order, as the reversed string demands.
    EXPECT_EQ(backward, std::string(c.order.rbegin(), c.order.rend())) << c.name;
  }
}

// A case-insensitive key that is not marked for duplicates refuses a second record whose key
// differs from the first only in letter case.
TEST_P(KeyOrderTest, CaseInsensitiveUniqueKeysRefuseValuesDifferingInCaseOnly) {
  std::string path = folder_.File("names.lf");
  RecordHandle file;
  ASSERT_EQ(file.Create(path, CreateBuffer(6, {{1, 6, RM_KEY_CASE_INSENSITIVE}})), RM_STATUS_OK);
  ASSERT_EQ(file.Open(path), RM_STATUS_OK);
  ASSERT_EQ(file.Insert(std::string("Smith ")), RM_STATUS_OK);
  EXPECT_EQ(file.Insert(std::string("SMITH ")), RM_STATUS_DUPLICATE_KEY);
  // The literal is split so the hex escape ends after two digits; otherwise following characters
  // that are hex digits, such as the 'c' of "clair" above, would join the escape.
  ASSERT_EQ(file.Insert(std::string("\xC9"
                                    "mile ")),
            RM_STATUS_OK);
  EXPECT_EQ(file.Insert(std::string("\xE9"
                                    "MILE ")),
            RM_STATUS_DUPLICATE_KEY);
  // A probe in small letters finds the record, and the record keeps the spelling it was inserted
  // with.
  ASSERT_EQ(file.Get(RM_GET_EQUAL, 0, "smith "), RM_STATUS_OK);
  EXPECT_EQ(file.record(), "Smith ");
}

TEST_P(KeyOrderTest, PositioningReadsLandOnTheNearestRecord) {
  // Tags a..e over the values 10, 20, 20, 30 and a text key whose first record
  // begins with the probe: zero bytes after a text sort before any character.
  std::string path = folder_.File("seek.lf");
  RecordHandle file;
  ASSERT_EQ(file.Create(path, CreateBuffer(3, {{1, 2, RM_KEY_DUPLICATES, RM_TYPE_UNSIGNED}})),
            RM_STATUS_OK);
  ASSERT_EQ(file.Open(path), RM_STATUS_OK);
  // Inserted out of order, these sort as 10a, 20b, 20c, 30d.
  const std::pair<int, char> records[] = {{20, 'b'}, {10, 'a'}, {30, 'd'}, {20, 'c'}};
  for (const auto& [value, tag] : records)
    ASSERT_EQ(file.Insert(Signed(value, 2) + tag), RM_STATUS_OK);

  struct Probe {
    uint16_t operation;
    int value;
    int status;
    char tag;
  };
  // Greater than 20 skips both duplicates and lands on 30 (d). Less or equal lands on the last
  // duplicate (c), while greater or equal lands on the first (b). A probe that falls between
  // values, such as 15 or 25, moves to its neighbour.
  const Probe probes[] = {
      {RM_GET_EQUAL, 20, RM_STATUS_OK, 'b'},
      {RM_GET_EQUAL, 15, RM_STATUS_KEY_NOT_FOUND, 0},
      {RM_GET_GREATER, 20, RM_STATUS_OK, 'd'},
      {RM_GET_GREATER, 5, RM_STATUS_OK, 'a'},
      {RM_GET_GREATER, 30, RM_STATUS_END_OF_FILE, 0},
      {RM_GET_GREATER_OR_EQUAL, 20, RM_STATUS_OK, 'b'},
      {RM_GET_GREATER_OR_EQUAL, 15, RM_STATUS_OK, 'b'},
      {RM_GET_GREATER_OR_EQUAL, 31, RM_STATUS_END_OF_FILE, 0},
      {RM_GET_LESS, 20, RM_STATUS_OK, 'a'},
      {RM_GET_LESS, 10, RM_STATUS_END_OF_FILE, 0},
      {RM_GET_LESS_OR_EQUAL, 20, RM_STATUS_OK, 'c'},
      {RM_GET_LESS_OR_EQUAL, 25, RM_STATUS_OK, 'c'},
      {RM_GET_LESS_OR_EQUAL, 9, RM_STATUS_END_OF_FILE, 0},
  };
  for (const Probe& p : probes) {
    int status = file.Get(p.operation, 0, Signed(p.value, 2));
    EXPECT_EQ(status, p.status) << p.operation << " " << p.value;
    // The tag is compared only when both statuses are OK, so a wrong status is reported once and
    // not again as a wrong tag.
    if (status == RM_STATUS_OK && p.status == RM_STATUS_OK) {
      EXPECT_EQ(file.record().back(), p.tag) << p.operation << " " << p.value;
      // After a positioning read, key() holds the key of the record found, not the probe; Greater
      // than 20, for example, leaves 30 there.
      EXPECT_EQ(file.key().substr(0, 2), file.record().substr(0, 2));
    }
  }
  // From Get Less Or Equal on a duplicate, stepping continues in both directions.
  ASSERT_EQ(file.Get(RM_GET_LESS_OR_EQUAL, 0, Signed(20, 2)), RM_STATUS_OK);
  ASSERT_EQ(file.Get(RM_GET_PREVIOUS, 0), RM_STATUS_OK);
  EXPECT_EQ(file.record().back(), 'b');
  ASSERT_EQ(file.Get(RM_GET_NEXT, 0), RM_STATUS_OK);
  EXPECT_EQ(file.record().back(), 'c');
}

TEST_P(KeyOrderTest, AShorterTextFollowedByZerosFindsTheRecordsBeginningWithIt) {
  std::string path = folder_.File("codes.lf");
  RecordHandle file;
  ASSERT_EQ(file.Create(path, CreateBuffer(7, {{1, 7}})), RM_STATUS_OK);
  ASSERT_EQ(file.Open(path), RM_STATUS_OK);
  for (const char* code : {"SMI    ", "SMITH  ", "SMITHSO", "SMJ    "})
    ASSERT_EQ(file.Insert(std::string(code)), RM_STATUS_OK);
  // A probe padded with zero bytes sorts before "SMITH  ", whose padding is spaces, so
  // greater-or-equal lands on it and not on "SMI    ".
  ASSERT_EQ(file.Get(RM_GET_GREATER_OR_EQUAL, 0, std::string("SMITH\0\0", 7)), RM_STATUS_OK);
  EXPECT_EQ(file.record(), "SMITH  ");
  ASSERT_EQ(file.Get(RM_GET_GREATER_OR_EQUAL, 0, "SMITH  "), RM_STATUS_OK);
  EXPECT_EQ(file.record(), "SMITH  ");
  ASSERT_EQ(file.Get(RM_GET_GREATER, 0, "SMITH  "), RM_STATUS_OK);
  EXPECT_EQ(file.record(), "SMITHSO");
}

// Record i carries the key i / 2, so every key value occurs twice, followed by i itself as a
// second four-byte field.
TEST_P(KeyOrderTest, LongWalksReadEveryRecordOnce) {
  // More records than one read-ahead batch, with a write in the middle of the
  // walk that the rest of the walk must see.
  std::string path = folder_.File("walk.lf");
  RecordHandle file;
  ASSERT_EQ(file.Create(path, CreateBuffer(8, {{1, 4, RM_KEY_DUPLICATES, RM_TYPE_UNSIGNED}})),
            RM_STATUS_OK);
  ASSERT_EQ(file.Open(path), RM_STATUS_OK);
  // All 1000 inserts go in as one transaction between Begin and End.
  ASSERT_EQ(file.Begin(), RM_STATUS_OK);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(file.Insert(Signed(i / 2, 4) + Signed(i, 4)), RM_STATUS_OK);
  ASSERT_EQ(file.End(), RM_STATUS_OK);

  // The walk uses its own handle, so the delete through `file` reaches records it has already read
  // ahead.
  RecordHandle walker;
  ASSERT_EQ(walker.Open(path), RM_STATUS_OK);
  int expected = 0;
  for (int status = walker.Get(RM_GET_FIRST, 0); status == RM_STATUS_OK;
       status = walker.Get(RM_GET_NEXT, 0)) {
    ASSERT_EQ(FromLittleEndian(walker.record(), 4, 4), expected);
    if (expected == 100) {
      // Another handle deletes a record the walk has read ahead but not reached.
      ASSERT_EQ(file.Get(RM_GET_EQUAL, 0, Signed(52, 4)), RM_STATUS_OK);
      ASSERT_EQ(file.Delete(), RM_STATUS_OK);
    }
    // Having read 103, the walk expects 105 next, because 104 was deleted; after 999 the count
    // ends at 1000.
    expected += expected == 103 ? 2 : 1;
  }
  EXPECT_EQ(expected, 1000);
}

RECORD_FOLDER_TEST_SUITE(KeyOrderTest);

}  // namespace
}  // namespace cw::testing
