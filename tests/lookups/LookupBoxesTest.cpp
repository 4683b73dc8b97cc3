/*
 * Checks how lookup boxes are identified by tag: which validation mode each box follows, which
 * panel it belongs to and whether it is the code box, and when a full box moves focus on by
 * itself. Each test walks a table of cases through one free function and streams the input on
 * failure, so a broken case names itself.
 */
#include <gtest/gtest.h>

#include "lookups/LookupBoxes.h"

namespace cw {
namespace {

// Only the exact single letters "R" and "N" are special; lower case, blank, empty and doubled
// letters all fall back to optional.
TEST(ValidationModeTest, OnlyRAndNAreSpecialEverythingElseIsOptional) {
  const struct {
    const char* text;
    ValidationMode mode;
  } cases[] = {
      {"R", ValidationMode::kRequired}, {"N", ValidationMode::kNotValidated},
      {"Y", ValidationMode::kOptional}, {"", ValidationMode::kOptional},
      {" ", ValidationMode::kOptional}, {"r", ValidationMode::kOptional},
      {"n", ValidationMode::kOptional}, {"RR", ValidationMode::kOptional},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.mode, ParseValidationMode(c.text)) << c.text;
}

// Office boxes 310/320 follow ValOff, client type 1 boxes 410/420 follow ValCl1 and client type 2
// boxes 510/520 follow ValCl2, while 210/220 and 110/120 keep fixed modes here and unknown tags
// give nullopt.
TEST(ValidationModeTest, EachBoxTakesItsOwnSystemOption) {
  SystemOptions options;
  options.ValOff = "R";
  options.ValCl1 = "Y";
  options.ValCl2 = "N";
  const struct {
    int tag;
    std::optional<ValidationMode> mode;
  } cases[] = {
      {310, ValidationMode::kRequired},
      {320, ValidationMode::kRequired},
      {410, ValidationMode::kOptional},
      {420, ValidationMode::kOptional},
      {510, ValidationMode::kNotValidated},
      {520, ValidationMode::kNotValidated},
      {210, ValidationMode::kNotValidated},
      {220, ValidationMode::kNotValidated},
      {110, ValidationMode::kOptional},
      {120, ValidationMode::kOptional},
      {100, std::nullopt},
      {300, std::nullopt},
      {0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.mode, ValidationModeForTag(c.tag, options)) << c.tag;

  // The attorney boxes never follow the options.
  options = SystemOptions{"R", "R", "R", "", "", ""};
  EXPECT_EQ(ValidationMode::kNotValidated, ValidationModeForTag(210, options));
  EXPECT_EQ(ValidationMode::kRequired, ValidationModeForTag(520, options));
}

// Tags ending in 10 are the code boxes and those ending in 20 their companions; 110 and 120 have a
// validation mode but no lookup box.
TEST(LookupBoxTest, TagsNameTheirPanelAndRole) {
  const struct {
    int tag;
    LookupPanel panel;
    bool is_code_box;
  } cases[] = {
      {210, LookupPanel::kCoordinatingAttorney, true},
      {220, LookupPanel::kCoordinatingAttorney, false},
      {310, LookupPanel::kOfficeCode, true},
      {320, LookupPanel::kOfficeCode, false},
      {410, LookupPanel::kClientType1, true},
      {420, LookupPanel::kClientType1, false},
      {510, LookupPanel::kClientType2, true},
      {520, LookupPanel::kClientType2, false},
  };
  for (const auto& c : cases) {
    const std::optional<LookupBox> box = LookupBoxForTag(c.tag);
    ASSERT_TRUE(box) << c.tag;
    EXPECT_EQ(c.panel, box->panel) << c.tag;
    EXPECT_EQ(c.is_code_box, box->is_code_box) << c.tag;
  }
  for (int tag : {110, 120, 100, 400, 0})
    EXPECT_FALSE(LookupBoxForTag(tag)) << tag;
}

TEST(LookupBoxTest, BothClientTypePanelsShowTheOneClientTypeList) {
  EXPECT_EQ('L', kClientType1Panel.kind);
  EXPECT_EQ(kClientType1Panel.kind, kClientType2Panel.kind);
  EXPECT_EQ('O', kOfficeCodePanel.kind);
}

// The maximum length is 2, so only the first case is due: auto-exit on, focused, caret at 2 and
// two characters. An empty box with the caret at 0 is not due.
TEST(AutoExitTest, OnlyAFullFocusedBoxWithTheCaretAtItsEndMovesOn) {
  const struct {
    bool auto_exit;
    bool has_focus;
    int caret;
    const char* text;
    bool due;
  } cases[] = {
      {true, true, 2, "AB", true},  {false, true, 2, "AB", false}, {true, false, 2, "AB", false},
      {true, true, 1, "AB", false}, {true, true, 1, "A", false},   {true, true, 2, "A", false},
      {true, true, 0, "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.due, AutoExitDue(c.auto_exit, c.has_focus, c.caret, 2, c.text))
        << c.auto_exit << c.has_focus << c.caret << c.text;
  }
}

}  // namespace
}  // namespace cw
