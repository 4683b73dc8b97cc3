/*
 * Checks RecreateStayAliveFile against a scripted record manager that records each call in order.
 * An existing timer1.btr is deleted, then one six-byte record carrying the given name is created,
 * opened, stat'ed, inserted and closed. A failure at any step ends the sequence without escaping
 * the call. With no loadable manager, nothing is called at all.
 */
#include <gtest/gtest.h>

#include "records/StayAliveFile.h"
#include "tests/records/ByteText.h"
#include "tests/records/ScriptedRecordManager.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

class StayAliveFileTest : public ::testing::Test {
 protected:
  // layer_ takes manager_ by reference, and manager_ is declared before it, so it is already
  // built. The record length of 6 matches the inserted record: four zero bytes plus "W7".
  StayAliveFileTest() : layer_(manager_) { manager_.record_length = 6; }

  // Reduces the recorded calls to their operation codes in call order, so a whole sequence
  // compares in one EXPECT_EQ.
  std::vector<std::uint16_t> Operations() const {
    std::vector<std::uint16_t> operations;
    for (const testing::ManagerCall& call : manager_.calls)
      operations.push_back(call.operation);
    return operations;
  }

  testing::TempFolder folder_;
  LocalRecordFileService record_files_{*Env::Default()};
  testing::ScriptedMessageBox boxes_;  // nothing is ever shown
  testing::ScriptedRecordManager manager_;
  RecordFileLayer layer_;
};

TEST_F(StayAliveFileTest, ReplacesTheFileWithOneRecord) {
  ASSERT_TRUE(Env::Default()->WriteFile(folder_.File("timer1.btr"), "old").ok());
  RecreateStayAliveFile(layer_, record_files_, folder_.path(), "W7");
  EXPECT_FALSE(Env::Default()->FileExists(folder_.File("timer1.btr")));

  // create, open, stat, insert, close
  EXPECT_EQ((std::vector<std::uint16_t>{14, 0, 15, 2, 1}), Operations());
  const testing::ManagerCall& create = manager_.calls[0];
  EXPECT_EQ(folder_.File("timer1.btr"), create.key);  // the spelling found on disk
  EXPECT_EQ(0, create.key_number);
  // The create buffer starts with the record length as two little-endian bytes: 6 gives 06 00.
  EXPECT_EQ("06 00", testing::ToHex(create.data.substr(0, 2)));
  EXPECT_EQ(folder_.File("timer1.btr"), manager_.calls[1].key);
  EXPECT_EQ(std::string(4, '\0') + "W7", manager_.calls[3].data);
  // Close was the last call, so no file stays open under the stay-alive number.
  EXPECT_FALSE(layer_.IsFileOpen(kStayAliveFileNumber));
}

TEST_F(StayAliveFileTest, FailuresAreSwallowed) {
  struct Case {
    std::uint16_t failing_operation;
    std::vector<std::uint16_t> operations;
  };
  // The failing operation answers status 2. Each expected list shows where the sequence stops, and
  // that a file once opened is still closed.
  const Case cases[] = {
      {14, {14}},                 // create refused: nothing opened
      {0, {14, 0}},               // open refused
      {2, {14, 0, 15, 2, 1}},     // insert refused: closed again
      {1, {14, 0, 15, 2, 1, 1}},  // close refused: tried once more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing_operation);
    // The fixture's manager is shared by all four cases, so its call log is emptied each time.
    manager_.calls.clear();
    manager_.answer = [&](const testing::ManagerCall& call, char*, std::uint16_t*) {
      return call.operation == c.failing_operation ? 2 : -1;
    };
    RecreateStayAliveFile(layer_, record_files_, folder_.path(), "W7");
    EXPECT_EQ(c.operations, Operations());
  }
}

TEST_F(StayAliveFileTest, WithoutTheRecordManagerNothingHappens) {
  manager_.loadable = false;
  RecreateStayAliveFile(layer_, record_files_, folder_.path(), "W7");
  // Not even the create is attempted.
  EXPECT_TRUE(manager_.calls.empty());
}

}  // namespace
}  // namespace cw
