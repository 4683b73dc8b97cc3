#pragma once

#include <optional>
#include <string>

namespace cw {

// The kinds of modal message box the program shows. Plain has no icon.
enum class MessageKind { kInformation, kWarning, kError, kConfirmation, kPlain };

// The button sets the program uses.
enum class MessageButtons { kOk, kOkCancel, kYesNo, kYesCancel };

// The button the user pressed. Closing a box without a button answers the set's
// refusing button (Cancel, or No for Yes/No, or Ok for a lone Ok).
enum class MessageAnswer { kOk, kCancel, kYes, kNo };

// Where the box's top-left corner goes, in screen pixels; absent = centred.
struct MessagePlacement {
  int x = 0;
  int y = 0;
  bool operator==(const MessagePlacement&) const = default;
};

// The one way the program talks to the user through a modal box. Texts are record
// text (Windows-1252); a "\r" in a text is a line break.
//
// Every message box of the program goes through the service installed with
// SetMessageBoxService. Until one is installed, boxes go to standard error and
// answer with the refusing button of their set, so a tool without a screen never
// hangs on a question.
//
// Thread safety: call only from the thread that runs the user interface.
class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;

  virtual MessageAnswer Show(MessageKind kind, const std::string& text, MessageButtons buttons,
                             std::optional<MessagePlacement> placement) = 0;
};

// The installed service (never null).
MessageBoxService& MessageBoxes();

// Installs `service` for the whole process and returns the one it replaces.
// REQUIRES: `service` outlives its installation; nullptr restores the console service.
MessageBoxService* SetMessageBoxService(MessageBoxService* service);

// Shorthands for the common boxes.
MessageAnswer ShowMessage(MessageKind kind, const std::string& text,
                          MessageButtons buttons = MessageButtons::kOk,
                          std::optional<MessagePlacement> placement = std::nullopt);
inline void ShowInformation(const std::string& text) {
  ShowMessage(MessageKind::kInformation, text);
}
inline void ShowError(const std::string& text) {
  ShowMessage(MessageKind::kError, text);
}
inline void ShowWarning(const std::string& text) {
  ShowMessage(MessageKind::kWarning, text);
}
// A confirmation with Yes and No; true when the user answered Yes.
inline bool AskYesNo(const std::string& text) {
  return ShowMessage(MessageKind::kConfirmation, text, MessageButtons::kYesNo) ==
         MessageAnswer::kYes;
}

// Names for diagnostics and test output: "information", "Yes/No", "Yes".
const char* ToString(MessageKind kind);
const char* ToString(MessageButtons buttons);
const char* ToString(MessageAnswer answer);

}  // namespace cw
