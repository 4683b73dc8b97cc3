/*
 * Checks LookUpWorkstationName and the two texts made from its result, WorkstationNameHint and
 * WorkstationNameForAudit, against a scripted record manager that hands out fixed 56-byte name
 * records. The table covers a match, a padded ID, a blank name, no match, an empty file, and
 * failures on open or on read. Two more tests cover a manager that cannot load and a file number
 * already taken by another path. Every lookup first opens /programs/WSName.LC and leaves the file
 * number closed unless someone else opened it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "records/WorkstationNames.h"
#include "tests/records/ScriptedRecordManager.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

// A record of the names file: auto-increment, ID, name of 50 characters.
std::string NameRecord(const std::string& id, const std::string& name) {
  // Four zero bytes, then the ID as given, then the name. The resize pads with spaces to 56, which
  // makes the name field 50 characters and cuts a longer name. For example, NameRecord("B ", "Back
  // office") is 4 + 2 + 11 = 17 bytes followed by 39 spaces.
  std::string record(4, '\0');
  record += id;
  record += name;
  record.resize(56, ' ');
  return record;
}

struct Case {
  const char* what;
  std::vector<std::string> records;
  // The ID passed to the lookup.
  const char* wanted;
  int failing_operation;  // -1: none
  // The status answered for failing_operation.
  int failing_status;
  // The expected results of WorkstationNameHint and WorkstationNameForAudit.
  const char* hint;
  const char* audit;
};

TEST(WorkstationNamesTest, LooksUpTheFirstRecordOfTheWorkstation) {
  // "AA" appears twice, so the "found" case shows that the first match wins. "B " lets a
  // one-character ID be matched against its space-padded form.
  const std::vector<std::string> names = {NameRecord("AA", "Front desk"),
                                          NameRecord("B ", "Back office"), NameRecord("CC", ""),
                                          NameRecord("AA", "Second")};
  // In "cannot read", CC is the third record and operation 6 fails, so the lookup never reaches
  // it.
  const Case cases[] = {
      {"found", names, "AA", -1, 0, "Front desk", "Front desk"},
      {"one-character ID", names, "B", -1, 0, "Back office", "Back office"},
      {"blank name", names, "CC", -1, 0, "No name in file.", ""},
      {"not listed", names, "ZZ", -1, 0, "", "No name associated with this workstation ID"},
      {"empty file", {}, "AA", -1, 0, "", "No name associated with this workstation ID"},
      {"cannot open", names, "AA", 0, 12, "", ""},
      {"cannot read", names, "CC", 6, 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScriptedRecordManager manager;
    testing::ScriptedMessageBox boxes;  // nothing is ever shown
    manager.record_length = 56;
    // Index of the next scripted record, shared with the lambda by reference.
    std::size_t next = 0;
    manager.answer = [&](const testing::ManagerCall& call, char* data, std::uint16_t*) {
      if (call.operation == c.failing_operation) return c.failing_status;
      // Operation 12 restarts at the first record, and operations 12 and 6 each hand out the next
      // one. Every other operation answers -1.
      if (call.operation == 12) next = 0;
      if (call.operation != 12 && call.operation != 6) return -1;
      // Once every scripted record has been handed out the answer is 9, so the empty file gets 9
      // on the first read.
      if (next == c.records.size()) return 9;
      std::copy(c.records[next].begin(), c.records[next].end(), data);
      ++next;
      return 0;
    };
    RecordFileLayer layer(manager);
    const WorkstationNameLookup lookup = LookUpWorkstationName(layer, "/programs", c.wanted);
    EXPECT_EQ(c.hint, WorkstationNameHint(lookup));
    EXPECT_EQ(c.audit, WorkstationNameForAudit(lookup));
    // Whatever the outcome, the lookup closes the file it opened.
    EXPECT_FALSE(layer.IsFileOpen(kWorkstationNameFileNumber));
    ASSERT_FALSE(manager.calls.empty());
    // The file opened is the given folder joined with WSName.LC.
    EXPECT_EQ("/programs/WSName.LC", manager.calls[0].key);
  }
}

TEST(WorkstationNamesTest, WithoutTheRecordManagerThereIsNoName) {
  testing::ScriptedRecordManager manager;
  manager.loadable = false;
  RecordFileLayer layer(manager);
  const WorkstationNameLookup lookup = LookUpWorkstationName(layer, "/programs", "AA");
  EXPECT_EQ(WorkstationNameLookup::Outcome::kUnreadable, lookup.outcome);
  EXPECT_EQ("", WorkstationNameForAudit(lookup));
}

TEST(WorkstationNamesTest, AFileOpenElsewhereIsLeftOpen) {
  testing::ScriptedRecordManager manager;
  RecordFileLayer layer(manager);
  // The file number is taken by another path before the lookup. The lookup then reports
  // kUnreadable and does not close that file.
  layer.OpenRecordFile(kWorkstationNameFileNumber, "/data/other.lf");
  const WorkstationNameLookup lookup = LookUpWorkstationName(layer, "/programs", "AA");
  EXPECT_EQ(WorkstationNameLookup::Outcome::kUnreadable, lookup.outcome);
  EXPECT_TRUE(layer.IsFileOpen(kWorkstationNameFileNumber));
}

}  // namespace
}  // namespace cw
