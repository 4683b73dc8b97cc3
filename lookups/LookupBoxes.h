#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/StartupValues.h"

namespace cw {

// The lookup boxes of the client screen, known by their tags: which panel each
// belongs to, what it holds and how strictly it is checked. Plain values; any
// thread.

// How strictly a box's entry is checked, from its one-letter mode.
enum class ValidationMode {
  kRequired,      // "R": an entry from the list is required
  kNotValidated,  // "N": anything goes; a code not in the list reads "NOT FOUND"
  kOptional,      // any other letter (the suite writes "Y"): empty, or from the list
};
ValidationMode ParseValidationMode(std::string_view mode);

// The code kinds (`type code` of the code file) this program reads.
inline constexpr char kOfficeCodeKind = 'O';
inline constexpr char kClientTypeKind = 'L';
inline constexpr char kCaseTypeKind = 'A';
inline constexpr char kDepartmentKind = 'D';
inline constexpr char kStatementMessageKind = 'S';
inline constexpr char kBillingFormatKind = 'C';

// The lookup panels of the client screen, in the order the idle turns activate
// their tables.
enum class LookupPanel { kCoordinatingAttorney, kClientType1, kOfficeCode, kClientType2 };
inline constexpr std::array<LookupPanel, 4> kPanelActivationOrder = {
    LookupPanel::kCoordinatingAttorney, LookupPanel::kClientType1, LookupPanel::kOfficeCode,
    LookupPanel::kClientType2};

// Box tags that other code compares against.
inline constexpr int kClientPanelTag = 100;
inline constexpr int kClientCodeBoxTag = 110;
inline constexpr int kClientNameBoxTag = 120;
inline constexpr int kAttorneyCodeBoxTag = 210;
inline constexpr int kAttorneyNameBoxTag = 220;
inline constexpr int kOfficeCodeBoxTag = 310;
inline constexpr int kClientType1CodeBoxTag = 410;
inline constexpr int kClientType2CodeBoxTag = 510;

// One of the three code panels: its class, tags, caption, the client field its
// code box is bound to, the code kind its lists show and its cover panel.
struct CodePanelConfig {
  LookupPanel panel;
  std::string_view class_name;
  int panel_tag;
  int code_box_tag;
  int description_box_tag;
  std::string_view caption;
  std::string_view bound_field;
  char kind;
  std::string_view cover_panel;
};
inline constexpr CodePanelConfig kOfficeCodePanel = {
    LookupPanel::kOfficeCode, "TOfficeCodeF",   300, 310, 320, "Office", "Office Code",
    kOfficeCodeKind,          "OfficeCodePanel"};
inline constexpr CodePanelConfig kClientType1Panel = {
    LookupPanel::kClientType1, "TClType1F",     400,           410, 420, "Client Type 1",
    "Client Type 1",           kClientTypeKind, "ClType1Panel"};
inline constexpr CodePanelConfig kClientType2Panel = {
    LookupPanel::kClientType2, "TClType2F",     500,           510, 520, "Client Type 2",
    "Client Type 2",           kClientTypeKind, "ClType2Panel"};

// What a box of the lookup panels is, found by its tag.
struct LookupBox {
  LookupPanel panel;
  bool is_code_box;  // false: the description (or name) box of the pair
};
// Absent for the client code and name boxes and every tag that is no lookup box:
// the validation request leaves those alone.
std::optional<LookupBox> LookupBoxForTag(int tag);

// The mode the box with `tag` is checked under: the office boxes by ValOff, the
// client type boxes by ValCl1 and ValCl2, the coordinating attorney boxes always
// "N", the client code and name boxes " " (optional). Absent for any other tag.
std::optional<ValidationMode> ValidationModeForTag(int tag, const SystemOptions& options);

// Whether a code box that just changed should hand focus on by itself: the
// auto-exit setting is on, the box has focus and is full, with the caret at its end.
bool AutoExitDue(bool auto_exit, bool has_focus, int caret_position, int max_length,
                 std::string_view text);

}  // namespace cw
