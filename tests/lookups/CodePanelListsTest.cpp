/*
 * Tests a panel's own pair of code lists, one in code order and one in description order, opened
 * only by Activate. The tests check that each panel sees only its own kind of code and that the
 * data module's lists stay closed. They check that a second Activate leaves the lists where they
 * stand. They also check that a code file that cannot be opened shows a warning, leaves the panel
 * unactivated and requests that the program end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lookups/CodePanelLists.h"
#include "platform/Termination.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

class CodePanelListsTest : public ::testing::Test {
 protected:
  // The termination request raised by the missing-file test is cleared so that the following tests
  // start without it.
  ~CodePanelListsTest() override { ClearTerminationRequest(); }

  static std::vector<std::string> Column(Table& table, const char* field) {
    std::vector<std::string> values;
    // Walks from First to Eof; an empty table gives an empty vector.
    for (table.First(); !table.IsEmpty() && !table.Eof(); table.Next()) {
      values.push_back(table.FieldByName(field).AsString());
    }
    return values;
  }

  testing::TestEnvironment environment_{[](setup::InitOptions& o) { o.demo = true; }};
  TDM dm_{environment_.manager(), environment_.data_folder()};
  testing::ScriptedMessageBox message_boxes_;
};

TEST_F(CodePanelListsTest, EachPanelListsOnlyItsKindInBothOrders) {
  CodePanelLists office(dm_, kOfficeCodePanel);
  CodePanelLists client_type(dm_, kClientType2Panel);
  EXPECT_FALSE(office.Codes1_().IsOpen());  // nothing opens before activation
  ASSERT_TRUE(office.Activate());
  ASSERT_TRUE(client_type.Activate());
  EXPECT_TRUE(office.activated());

  // In code order "NW" comes before "nw"; the description list sorts by text, so "Northwest Annex
  // (nw)" precedes "Northwest Branch  (NW)".
  EXPECT_EQ((std::vector<std::string>{"01", "02", "NW", "nw"}), Column(office.Codes1_(), "code"));
  EXPECT_EQ((std::vector<std::string>{"Main Office - Chicago  (01)", "North Shore Office  (02)",
                                      "Northwest Annex  (nw)", "Northwest Branch  (NW)"}),
            Column(office.Codes2_(), "DescCode"));
  EXPECT_EQ((std::vector<std::string>{"CO", "ES", "GV", "IN", "NP", "PA"}),
            Column(client_type.Codes1_(), "code"));
  EXPECT_FALSE(dm_.OffCodes1_.IsOpen());  // the data module's lists are not touched
}

TEST_F(CodePanelListsTest, ActivationHappensOnce) {
  CodePanelLists office(dm_, kOfficeCodePanel);
  ASSERT_TRUE(office.Activate());
  office.Codes1_().Last();
  EXPECT_TRUE(office.Activate());
  // A reopened list would stand on its first record again, so finding the last code still current
  // shows the second Activate did nothing.
  EXPECT_EQ("nw", office.Codes1_().FieldByName("code").AsString());  // not reopened
}

TEST_F(CodePanelListsTest, AMissingCodeFileEndsTheProgram) {
  std::filesystem::remove(environment_.data_folder() + "/ytable.lf");
  CodePanelLists office(dm_, kOfficeCodePanel);
  message_boxes_.Expect(MessageKind::kWarning,
                        "Unable to open the file YTable.lf.\rPlease Call Norvane, Inc. for "
                        "assistance.");
  EXPECT_FALSE(office.Activate());
  EXPECT_FALSE(office.activated());
  EXPECT_TRUE(TerminationRequested());
}

}  // namespace
}  // namespace cw
