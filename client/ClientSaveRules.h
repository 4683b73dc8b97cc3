#pragma once

#include <string>
#include <string_view>

namespace cw {

// The rules of saving a client that need no screen: the entry checks with their
// messages, the texts save derives for the record, and when the client's matters
// must follow the saved client. Message boxes go through cw::ShowMessage; call
// those functions from the user-interface thread only.

inline constexpr char kLastNameRequiredText[] = "A client last name is required!";
inline constexpr char kClientCodeRequiredText[] = "A client code is required!";
inline constexpr char kUnableToSaveText[] = "Unable to save this record.";
inline constexpr char kAssignInactiveAttorneyQuestion[] =
    "Are you sure you wish to assign this employee as your Coordinating Attorney?";

// True when the name box holds a last name once trimmed; otherwise shows
// kLastNameRequiredText as an error and answers false.
bool CheckClientLastName(std::string_view name_box_text);

// True when the code box holds a client code once trimmed; otherwise shows
// kClientCodeRequiredText as an error and answers false.
bool CheckClientCode(std::string_view code_box_text);

// Asks kAssignInactiveAttorneyQuestion (Yes/No); true when the user answers Yes.
bool ConfirmInactiveAttorney();

// `First 6 Last Name` of a last name: its first six characters once trimmed,
// upper-cased and padded with blanks to six.
std::string First6LastName(std::string_view last_name);

// What save stores as `Threshhold` when the box holds no threshold.
inline constexpr double kNoThreshold = 0.0001;

// Whether the threshold box holds no threshold: empty or "0" once trimmed. Save
// then stores kNoThreshold; otherwise the entered value stays.
bool ThresholdBoxIsEmpty(std::string_view threshold_box_text);

// Whether every matter of the client must take the saved client's coordinating
// attorney and last name: only for an edited (not a new) client whose trimmed
// `CCA` differs from the one at the start of the edit, or whose trimmed last name
// differs from the one at the start in its first ten characters, the part a
// matter keeps.
bool MattersMustFollow(bool editing, std::string_view start_cca, std::string_view start_last_name,
                       std::string_view saved_cca, std::string_view saved_last_name);

}  // namespace cw
