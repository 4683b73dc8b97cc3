/*
 * Tests the code checks of the lookup panels without any panels. The fixture builds a data module
 * over a manager whose broken flag makes table reads fail, activates its code tables, and adds
 * client types "ab" and "AB". Validate fills the texts of one lookup box pair for a box tag and
 * finds that panel's code-order and description-order tables through the tag. It collects
 * broadcasts in sent_. The tests cover exact and case-only code matches, the live description,
 * validation under each mode with its add offer, pluggable list rules, and lists that cannot be
 * read or were never opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "data/CWWDatModU.h"
#include "lookups/CodeTables.h"
#include "lookups/CodeValidation.h"
#include "tests/support/BreakableManager.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

// The demo office's code lists (office codes 01, 02, NW and nw in that order;
// client types IN, CO, ES, GV, NP, PA), plus a client type entered in lower case
// before its upper-case twin.
class CodeValidationTest : public ::testing::Test {
 protected:
  // The twins are written before the data module is built and its code tables activated, so the
  // open lists contain them.
  CodeValidationTest() : manager_(environment_.manager()) {
    AddCode('L', "ab", "Lower-case twin");
    AddCode('L', "AB", "Upper-case twin");
    // The data module goes over manager_, so a test can break its table reads by setting broken.
    dm_ = std::make_unique<TDM>(manager_, environment_.data_folder());
    dm_->ActivateCodeTables("/opt/casewright/bin/zovozuri");
  }
  ~CodeValidationTest() override {
    // broken is cleared before the data module is released, so its tables close with the manager
    // working.
    manager_.broken = false;
    dm_.reset();
  }

  void AddCode(char type, const std::string& code, const std::string& description) {
    Table codes(environment_.manager());
    codes.SetTableName(environment_.data_folder() + "/ytable.lf;RES:SIMPLECD");
    codes.Open();
    codes.Insert();
    codes.FieldByName("type code").SetAsString(std::string(1, type));
    codes.FieldByName("code").SetAsString(code);
    codes.FieldByName("Description").SetAsString(description);
    codes.Post();
  }

  // The tag names a box; its panel selects which of the data module's table pairs is checked.
  CodeTablePair Tables(int code_box_tag) {
    return *DataModuleCodeTables(*dm_, LookupBoxForTag(code_box_tag)->panel);
  }

  // Validates `code` in the box with `tag`; the broadcasts land in `sent_`.
  bool Validate(int tag, ValidationMode mode, const std::string& code, bool save_focused = false) {
    // The description starts as "old text", so each case shows what validation left there.
    boxes_ = LookupPairTexts{tag, code, "old text"};
    CodeValidationContext context;
    context.save_button_focused = save_focused;
    context.broadcast = [this](const std::string& name, const std::string& text) {
      sent_.emplace_back(name, text);
    };
    const CodeTablePair tables = Tables(tag);
    return ValidateCode(boxes_, mode, tables.code_order, tables.description_order, context);
  }

  testing::TestEnvironment environment_{[](setup::InitOptions& o) { o.demo = true; }};
  testing::BreakableManager manager_;
  std::unique_ptr<TDM> dm_;
  testing::ScriptedMessageBox message_boxes_;
  LookupPairTexts boxes_;
  std::vector<std::pair<std::string, std::string>> sent_;
};

TEST_F(CodeValidationTest, FindExactCodeTellsExactFromCaseOnlyMatches) {
  const struct {
    const char* typed;
    CodeMatch match;
    const char* code_found;
  } cases[] = {
      {"NW", CodeMatch::kExact, "NW"},
      {"nw", CodeMatch::kExactFurtherOn, "nw"},
      {"Nw", CodeMatch::kCaseOnly, ""},
      {"01", CodeMatch::kExact, "01"},
      {"01 ", CodeMatch::kExact, "01"},
      {"99", CodeMatch::kNotFound, ""},  // type code "o" is not an office code
      {"IN", CodeMatch::kNotFound, ""},  // a client type
      {"ZZ", CodeMatch::kNotFound, ""},
  };
  // FindExactCode leaves the table on the record it found, and the code_found check reads that
  // record.
  for (const auto& c : cases) {
    Table& codes = dm_->OffCodes1_;
    EXPECT_EQ(c.match, FindExactCode(codes, c.typed)) << c.typed;
    // "nw" is an exact match past the record the key search meets first; "Nw" matches only by
    // case; a trailing blank in "01 " still matches "01".
    if (*c.code_found) {
      EXPECT_EQ(c.code_found, codes.FieldByName("code").AsString()) << c.typed;
    }
  }
}

TEST_F(CodeValidationTest, LiveDescriptionShowsTheExactRecordOrNotFound) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"01", "Main Office - Chicago  (01)"},
      {"NW", "Northwest Branch  (NW)"},
      {"nw", "Northwest Annex  (nw)"},
      {"Nw", "NOT FOUND"},
      {"99", "NOT FOUND"},
      {"", ""},
      {"  ", ""},
  };
  // An empty or blank code shows nothing. Any code with no exact match, including the case-only
  // "Nw", shows "NOT FOUND"; a match shows its description, two blanks and the code in brackets.
  for (const auto& c : cases) {
    EXPECT_EQ(c.shown, LiveDescription(c.typed, dm_->OffCodes1_, dm_->OffCodes2_)) << c.typed;
  }
}

TEST_F(CodeValidationTest, LiveDescriptionMovesTheDescriptionListToACodeFoundFurtherOn) {
  // The key search lands on "ab" first; typing "AB" must still pick "AB".
  EXPECT_EQ("Upper-case twin  (AB)",
            LiveDescription("AB", dm_->ClTypeOne1_, dm_->ClTypeOne2_).value());
  // Besides the text, the description list is moved to the record of the code found.
  EXPECT_EQ("AB", dm_->ClTypeOne2_.FieldByName("code").AsString());
}

TEST_F(CodeValidationTest, LiveDescriptionLeavesTheBoxAloneWhileTheListIsClosed) {
  TDM closed(environment_.manager(), environment_.data_folder());
  // With the list closed there is no answer and the box keeps its text, but a blank code still
  // empties the description.
  EXPECT_EQ(std::nullopt, LiveDescription("01", closed.OffCodes1_, closed.OffCodes2_));
  EXPECT_EQ("", LiveDescription(" ", closed.OffCodes1_, closed.OffCodes2_));
}

// How one validation should go: the boxes shown, the answer, the description
// left, and what was sent to the main menu program.
struct ValidateCase {
  const char* name;
  int tag;
  ValidationMode mode;
  const char* code;
  bool save_focused;
  bool warns;                               // "A valid entry is required."
  std::optional<MessageAnswer> add_answer;  // the add offer, when it is made
  bool accepted;
  const char* description;
  const char* sent_name;  // empty: nothing sent
};

TEST_F(CodeValidationTest, ValidateCodeFollowsTheModeAndOffersToAddMissingCodes) {
  using enum ValidationMode;
  // Blank codes count as empty, and empty passes unless required. Required or optional codes
  // without an exact match warn and are refused. Unchecked codes offer to add a missing or
  // case-only code: No accepts it, Yes refuses it and sends the add request. While saving, no
  // offer is made.
  const ValidateCase cases[] = {
      {"required empty", 310, kRequired, "", false, true, {}, false, "", ""},
      {"required blanks", 310, kRequired, "  ", false, true, {}, false, "", ""},
      {"optional empty", 310, kOptional, "", false, false, {}, true, "", ""},
      {"unchecked empty", 310, kNotValidated, "", false, false, {}, true, "", ""},
      {"optional missing", 310, kOptional, "ZZ", false, true, {}, false, "", ""},
      {"required missing", 310, kRequired, "ZZ", false, true, {}, false, "", ""},
      {"required case only", 310, kRequired, "Nw", false, true, {}, false, "", ""},
      {"required found",
       310,
       kRequired,
       "NW",
       false,
       false,
       {},
       true,
       "Northwest Branch  (NW)",
       ""},
      {"required found further on",
       310,
       kRequired,
       "nw",
       false,
       false,
       {},
       true,
       "Northwest Annex  (nw)",
       ""},
      {"unchecked missing, No", 310, kNotValidated, "ZZ", false, false, MessageAnswer::kNo, true,
       "NOT FOUND", ""},
      {"unchecked case only, No", 310, kNotValidated, "Nw", false, false, MessageAnswer::kNo, true,
       "NOT FOUND", ""},
      {"unchecked missing, Yes", 310, kNotValidated, "ZZ", false, false, MessageAnswer::kYes, false,
       "NOT FOUND", "CW_Message_AddOfficecode"},
      {"client type 1, Yes", 410, kNotValidated, "ZZ", false, false, MessageAnswer::kYes, false,
       "NOT FOUND", "CW_Message_AddClientType"},
      {"client type 2, Yes", 510, kNotValidated, "ZZ", false, false, MessageAnswer::kYes, false,
       "NOT FOUND", "CW_Message_AddClientType"},
      {"while saving", 310, kNotValidated, "ZZ", true, false, {}, true, "NOT FOUND", ""},
      {"client type 1 found",
       410,
       kOptional,
       "CO",
       false,
       false,
       {},
       true,
       "Corporation  (CO)",
       ""},
      {"client type 2 same list",
       510,
       kRequired,
       "CO",
       false,
       false,
       {},
       true,
       "Corporation  (CO)",
       ""},
      {"upper-case twin",
       410,
       kRequired,
       "AB",
       false,
       false,
       {},
       true,
       "Upper-case twin  (AB)",
       ""},
  };
  for (const ValidateCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    if (c.warns) message_boxes_.Expect(MessageKind::kWarning, "A valid entry is required.");
    if (c.add_answer) {
      message_boxes_.Expect(MessageKind::kConfirmation, "Do you wish to add this code now?",
                            MessageButtons::kYesNo, *c.add_answer);
    }
    EXPECT_EQ(c.accepted, Validate(c.tag, c.mode, c.code, c.save_focused));
    EXPECT_EQ(c.description, boxes_.description);
    EXPECT_TRUE(message_boxes_.AllExpectedShown());
    if (*c.sent_name) {
      ASSERT_EQ(1u, sent_.size());
      EXPECT_EQ(c.sent_name, sent_[0].first);
    } else {
      EXPECT_TRUE(sent_.empty());
    }
  }
}

// Only the three code boxes have add requests, and both client type boxes send the same one. The
// coordinating attorney box 210 and the description box 320 have none.
TEST_F(CodeValidationTest, AddRequestsCarryTheirTexts) {
  const struct {
    int tag;
    std::optional<std::pair<std::string, std::string>> request;
  } cases[] = {
      {310, std::pair{"CW_Message_AddOfficecode", "Sending message to CwMain: Add Office code"}},
      {410,
       std::pair{"CW_Message_AddClientType", "Sending message to CwMain: Add Client Type code"}},
      {510,
       std::pair{"CW_Message_AddClientType", "Sending message to CwMain: Add Client Type code"}},
      {210, std::nullopt},
      {320, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<AddCodeRequest> request = AddCodeRequestForTag(c.tag);
    ASSERT_EQ(c.request.has_value(), request.has_value()) << c.tag;
    if (request) {
      EXPECT_EQ(c.request->first, request->message_name) << c.tag;
      EXPECT_EQ(c.request->second, request->text) << c.tag;
    }
  }
}

// An accepted code moves the description list to its record; a refused code leaves it where it
// was.
TEST_F(CodeValidationTest, ValidateCodeMovesTheDescriptionListToTheCode) {
  ASSERT_TRUE(Validate(310, ValidationMode::kRequired, "nw"));
  EXPECT_EQ("nw", dm_->OffCodes2_.FieldByName("code").AsString());
  ASSERT_TRUE(Validate(310, ValidationMode::kRequired, "02"));
  EXPECT_EQ("02", dm_->OffCodes2_.FieldByName("code").AsString());
  // A refused code does not move the description list.
  message_boxes_.Expect(MessageKind::kWarning, "A valid entry is required.");
  EXPECT_FALSE(Validate(310, ValidationMode::kRequired, "ZZ"));
  EXPECT_EQ("02", dm_->OffCodes2_.FieldByName("code").AsString());
}

// Tag 210 has no add request, so an unchecked missing code is accepted showing "NOT FOUND" without
// any offer, and no broadcast is needed.
TEST_F(CodeValidationTest, ACoordinatingAttorneyCodeIsNeverOfferedForAdding) {
  TDM employees_stand_in(environment_.manager(), environment_.data_folder());
  employees_stand_in.ActivateCodeTables("/bin/zovozuri");
  LookupPairTexts boxes{210, "ZZZZ", ""};
  CodeValidationContext context;  // no broadcast: none may be needed
  EXPECT_TRUE(ValidateCode(boxes, ValidationMode::kNotValidated, employees_stand_in.OffCodes1_,
                           employees_stand_in.OffCodes2_, context));
  EXPECT_EQ("NOT FOUND", boxes.description);
}

// before_lookup runs first on every call; a value decides the result and nullopt lets the lookup
// go on. on_case_only runs only for a case-only match such as "Nw".
TEST_F(CodeValidationTest, ListRulesCanDecideBeforeTheLookupAndOnCaseOnlyMatches) {
  LookupPairTexts boxes{210, "NW", ""};
  CodeValidationContext context;
  int before_calls = 0;
  context.rules.before_lookup = [&](LookupPairTexts& b) -> std::optional<bool> {
    ++before_calls;
    if (b.code != "X1") return std::nullopt;
    b.description = "Inactive person";
    return false;
  };
  context.rules.on_case_only = [](LookupPairTexts& b) -> std::optional<bool> {
    b.description = "decided";
    return false;
  };
  Table& codes = dm_->OffCodes1_;
  Table& descriptions = dm_->OffCodes2_;

  boxes.code = "X1";
  EXPECT_FALSE(ValidateCode(boxes, ValidationMode::kNotValidated, codes, descriptions, context));
  EXPECT_EQ("Inactive person", boxes.description);

  boxes.code = "Nw";
  EXPECT_FALSE(ValidateCode(boxes, ValidationMode::kNotValidated, codes, descriptions, context));
  EXPECT_EQ("decided", boxes.description);

  boxes.code = "nw";  // an exact match further on never reaches the case-only rule
  EXPECT_TRUE(ValidateCode(boxes, ValidationMode::kNotValidated, codes, descriptions, context));
  EXPECT_EQ("Northwest Annex  (nw)", boxes.description);
  // Three calls, one for each validation, including the two that before_lookup let through.
  EXPECT_EQ(3, before_calls);
}

// With reads broken, every code counts as missing. Unchecked mode offers the add and accepts on
// No. Required and optional modes warn first, then still make the offer, and refuse.
TEST_F(CodeValidationTest, AnUnreadableListAcceptsOnlyUncheckedCodes) {
  manager_.broken = true;
  message_boxes_.Expect(MessageKind::kConfirmation, "Do you wish to add this code now?",
                        MessageButtons::kYesNo, MessageAnswer::kNo);
  EXPECT_TRUE(Validate(310, ValidationMode::kNotValidated, "01"));
  EXPECT_EQ("NOT FOUND", boxes_.description);

  for (ValidationMode mode : {ValidationMode::kRequired, ValidationMode::kOptional}) {
    message_boxes_.Expect(MessageKind::kWarning, "A valid entry is required.");
    message_boxes_.Expect(MessageKind::kConfirmation, "Do you wish to add this code now?",
                          MessageButtons::kYesNo, MessageAnswer::kNo);
    EXPECT_FALSE(Validate(310, mode, "01"));
    EXPECT_EQ("NOT FOUND", boxes_.description);
  }
}

// ValidateDescription compares the description, with blanks trimmed, to the current record, here
// "02". On a match it copies that record's code into the code box; on a mismatch it refuses and
// leaves the code, with a message only when show_message is set.
TEST_F(CodeValidationTest, ValidateDescriptionNamesTheCurrentRecord) {
  Table& codes = dm_->OffCodes1_;
  ASSERT_EQ(CodeMatch::kExact, FindExactCode(codes, "02"));
  const struct {
    const char* name;
    ValidationMode mode;
    const char* description;
    bool show_message;
    bool accepted;
    const char* code_after;
    const char* box;  // information or warning text, empty for none
  } cases[] = {
      {"matches", ValidationMode::kRequired, "North Shore Office  (02)", true, true, "02", ""},
      {"matches with blanks", ValidationMode::kRequired, "  North Shore Office  (02) ", true, true,
       "02", ""},
      {"empty optional", ValidationMode::kOptional, "", true, true, "typed", ""},
      {"empty unchecked", ValidationMode::kNotValidated, "", true, true, "typed", ""},
      {"empty required", ValidationMode::kRequired, "", true, false, "typed",
       "A valid entry is required."},
      {"other record", ValidationMode::kNotValidated, "Main Office - Chicago  (01)", true, false,
       "typed", "No such Description or employee inactive.  Please select from list."},
      {"other record silently", ValidationMode::kRequired, "North Shore", false, false, "typed",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A required empty description gets a warning, and any other refusal gets information.
    if (*c.box) {
      message_boxes_.Expect(c.mode == ValidationMode::kRequired && !*c.description
                                ? MessageKind::kWarning
                                : MessageKind::kInformation,
                            c.box);
    }
    LookupPairTexts boxes{320, "typed", c.description};
    EXPECT_EQ(c.accepted, ValidateDescription(boxes, c.mode, codes, c.show_message, "Description"));
    EXPECT_EQ(c.code_after, boxes.code);
    EXPECT_TRUE(message_boxes_.AllExpectedShown());
  }
}

TEST_F(CodeValidationTest, AListThatWasNeverOpenedReadsAsUnreadable) {
  TDM closed(environment_.manager(), environment_.data_folder());
  LookupPairTexts boxes{410, "CO", ""};
  // A list that was never opened reads like a broken one: unchecked mode accepts showing "NOT
  // FOUND", and required mode warns and refuses.
  EXPECT_TRUE(ValidateCode(boxes, ValidationMode::kNotValidated, closed.ClTypeOne1_,
                           closed.ClTypeOne2_, CodeValidationContext{true, nullptr, {}}));
  EXPECT_EQ("NOT FOUND", boxes.description);
  message_boxes_.Expect(MessageKind::kWarning, "A valid entry is required.");
  EXPECT_FALSE(ValidateCode(boxes, ValidationMode::kRequired, closed.ClTypeOne1_,
                            closed.ClTypeOne2_, CodeValidationContext{true, nullptr, {}}));
}

TEST_F(CodeValidationTest, ValidateDescriptionWithoutAnOpenListFails) {
  TDM closed(environment_.manager(), environment_.data_folder());
  LookupPairTexts boxes{320, "", "North Shore Office  (02)"};
  // With no open list the description cannot be matched, so it is refused and the code box stays
  // empty.
  EXPECT_FALSE(ValidateDescription(boxes, ValidationMode::kOptional, closed.OffCodes1_, false,
                                   "Description"));
  EXPECT_EQ("", boxes.code);
}

}  // namespace
}  // namespace cw
