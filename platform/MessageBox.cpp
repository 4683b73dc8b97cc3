/*
 * Routes every message box to one installed service, by default a console service that prints to
 * standard error and answers as a box closed without a button would. SetMessageBoxService swaps a
 * plain pointer and returns the old one so a caller can restore it; the ToString functions name
 * each value for that console line.
 */
#include "platform/MessageBox.h"

#include <iostream>

namespace cw {
namespace {

MessageAnswer RefusingAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return MessageAnswer::kOk;
    case MessageButtons::kYesNo:
      return MessageAnswer::kNo;
    case MessageButtons::kOkCancel:
    case MessageButtons::kYesCancel:
      return MessageAnswer::kCancel;
  }
  // Reached only for a value outside the enum, such as one made by a cast.
  return MessageAnswer::kCancel;
}

class ConsoleMessageBoxService final : public MessageBoxService {
 public:
  MessageAnswer Show(MessageKind kind, const std::string& text, MessageButtons buttons,
                     std::optional<MessagePlacement>) override {
    std::string shown = text;
    for (char& c : shown) {
      // Texts use "\r" as the line break, so it becomes "\n" for the terminal.
      if (c == '\r') c = '\n';
    }
    MessageAnswer answer = RefusingAnswer(buttons);
    // A Yes/No warning prints as "[warning, Yes/No -> No] text".
    std::cerr << "[" << ToString(kind) << ", " << ToString(buttons) << " -> " << ToString(answer)
              << "] " << shown << std::endl;
    return answer;
  }
};

ConsoleMessageBoxService console_service;
MessageBoxService* installed_service = &console_service;

}  // namespace

MessageBoxService& MessageBoxes() {
  return *installed_service;
}

MessageBoxService* SetMessageBoxService(MessageBoxService* service) {
  MessageBoxService* previous = installed_service;
  // Null falls back to the console service so MessageBoxes() can dereference without a check.
  installed_service = service != nullptr ? service : &console_service;
  return previous;
}

MessageAnswer ShowMessage(MessageKind kind, const std::string& text, MessageButtons buttons,
                          std::optional<MessagePlacement> placement) {
  return MessageBoxes().Show(kind, text, buttons, placement);
}

const char* ToString(MessageKind kind) {
  switch (kind) {
    case MessageKind::kInformation:
      return "information";
    case MessageKind::kWarning:
      return "warning";
    case MessageKind::kError:
      return "error";
    case MessageKind::kConfirmation:
      return "confirmation";
    case MessageKind::kPlain:
      return "plain";
  }
  return "?";
}

const char* ToString(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return "OK";
    case MessageButtons::kOkCancel:
      return "OK/Cancel";
    case MessageButtons::kYesNo:
      return "Yes/No";
    case MessageButtons::kYesCancel:
      return "Yes/Cancel";
  }
  return "?";
}

const char* ToString(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::kOk:
      return "OK";
    case MessageAnswer::kCancel:
      return "Cancel";
    case MessageAnswer::kYes:
      return "Yes";
    case MessageAnswer::kNo:
      return "No";
  }
  return "?";
}

}  // namespace cw
