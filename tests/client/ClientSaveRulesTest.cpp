/*
 * Checks the client save rules as plain functions, without the screen. Each table-driven test runs
 * its cases under SCOPED_TRACE, so a failure names its input. Rules that show a message get a
 * fresh ScriptedMessageBox for each case, primed only with the box that case expects.
 */
#include <gtest/gtest.h>

#include "client/ClientSaveRules.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

TEST(ClientSaveRulesTest, NameAndCodeAreRequiredOnceTrimmed) {
  struct Case {
    bool (*check)(std::string_view);
    const char* text;
    const char* message;  // null: accepted without a box
  } cases[] = {
      {CheckClientLastName, "Smith", nullptr},
      {CheckClientLastName, "  O ", nullptr},
      {CheckClientLastName, "", "A client last name is required!"},
      {CheckClientLastName, "   ", "A client last name is required!"},
      {CheckClientCode, "C100", nullptr},
      {CheckClientCode, "", "A client code is required!"},
      {CheckClientCode, " \t ", "A client code is required!"},
  };
  // A new ScriptedMessageBox for each case keeps the expectations of one case from carrying into
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::ScriptedMessageBox boxes;
    if (c.message) boxes.Expect(MessageKind::kError, c.message);
    EXPECT_EQ(c.message == nullptr, c.check(c.text));
  }
}

TEST(ClientSaveRulesTest, InactiveAttorneyIsAcceptedOnlyOnYes) {
  for (MessageAnswer answer : {MessageAnswer::kYes, MessageAnswer::kNo}) {
    testing::ScriptedMessageBox boxes;
    boxes.Expect(MessageKind::kConfirmation,
                 "Are you sure you wish to assign this employee as your Coordinating Attorney?",
                 MessageButtons::kYesNo, answer);
    // The function returns true only when the confirmation is answered Yes.
    EXPECT_EQ(answer == MessageAnswer::kYes, ConfirmInactiveAttorney());
  }
}

// Trims blanks, uppercases, and keeps or right-pads to exactly six characters. For example, "
// o'neil " gives "O'NEIL" and "" gives six spaces.
TEST(ClientSaveRulesTest, First6LastNameIsUpperCasedAndPadded) {
  struct Case {
    const char* last_name;
    const char* first6;
  } cases[] = {
      {"Smithson", "SMITHS"},
      {"Li", "LI    "},
      {"  o'neil ", "O'NEIL"},
      {"", "      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_name);
    EXPECT_EQ(c.first6, First6LastName(c.last_name));
  }
}

// Blanks and zero both mean no threshold; " 0 " shows that trimming happens before the zero check.
TEST(ClientSaveRulesTest, EmptyOrZeroThresholdBoxHoldsNoThreshold) {
  struct Case {
    const char* text;
    bool empty;
  } cases[] = {{"", true},    {"0", true},   {" 0 ", true},
               {"   ", true}, {"10", false}, {"500", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.empty, ThresholdBoxIsEmpty(c.text));
  }
}

// Matters follow only while editing, and only when the trimmed attorney differs or the first ten
// characters of the last name differ, compared case-sensitively. Changing the eleventh character,
// or appending past ten, leaves the matters alone. Changing the tenth character or the case of a
// letter makes them follow. A new client never does.
TEST(ClientSaveRulesTest, MattersFollowAnEditedAttorneyOrTheKeptPartOfTheLastName) {
  struct Case {
    const char* name;
    bool editing;
    const char* start_cca;
    const char* start_last;
    const char* saved_cca;
    const char* saved_last;
    bool follow;
  } cases[] = {
      {"nothing changed", true, "JD", "Smith", "JD", "Smith", false},
      {"blanks only", true, "JD  ", "Smith   ", " JD", "Smith", false},
      {"attorney changed", true, "JD", "Smith", "AB", "Smith", true},
      {"attorney removed", true, "JD", "Smith", "", "Smith", true},
      {"eleventh character", true, "JD", "Abcdefghijk", "JD", "AbcdefghijX", false},
      {"tenth character", true, "JD", "Abcdefghijk", "JD", "AbcdefghiXk", true},
      {"name made longer", true, "JD", "Abcdefghij", "JD", "Abcdefghij-Smith", false},
      {"case of a letter", true, "JD", "smith", "JD", "Smith", true},
      {"new client", false, "", "", "JD", "Smith", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.follow,
              MattersMustFollow(c.editing, c.start_cca, c.start_last, c.saved_cca, c.saved_last));
  }
}

}  // namespace
}  // namespace cw
