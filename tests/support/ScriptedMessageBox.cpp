/*
 * Stands in for the program's message box service while a test object lives. Each box shown is
 * matched in order against a queue of expectations, and the expectation's answer is returned.
 * Every box is also recorded for shown(), and any expectation still queued at destruction fails
 * the test.
 */
#include "tests/support/ScriptedMessageBox.h"

#include <gtest/gtest.h>

namespace cw::testing {
namespace {

// Gives the default answer for a button set: kOk for the two OK sets and kYes for the two Yes
// sets.
MessageAnswer FirstButton(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
    case MessageButtons::kOkCancel:
      return MessageAnswer::kOk;
    case MessageButtons::kYesNo:
    case MessageButtons::kYesCancel:
      return MessageAnswer::kYes;
  }
  // Reached only for a value outside the listed enumerators.
  return MessageAnswer::kOk;
}

// Shows carriage returns as a backslash and r, so that "a\r\nb" and "a\nb" print differently in
// failure messages.
std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Installing in the initializer keeps the replaced service, so the destructor can put it back
// before it reports anything.
ScriptedMessageBox::ScriptedMessageBox() : previous_(SetMessageBoxService(this)) {}

ScriptedMessageBox::~ScriptedMessageBox() {
  SetMessageBoxService(previous_);
  for (const Expectation& missing : expected_) {
    ADD_FAILURE() << "Expected " << ToString(missing.kind) << " box was never shown: \""
                  << Visible(missing.text) << "\"";
  }
}

void ScriptedMessageBox::Expect(MessageKind kind, std::string text, MessageButtons buttons,
                                std::optional<MessageAnswer> answer) {
  expected_.push_back({kind, std::move(text), buttons, answer.value_or(FirstButton(buttons))});
}

MessageAnswer ScriptedMessageBox::Show(MessageKind kind, const std::string& text,
                                       MessageButtons buttons,
                                       std::optional<MessagePlacement> placement) {
  // Recorded before any check, so shown() also lists unexpected boxes.
  shown_.push_back({kind, text, buttons, placement});
  if (expected_.empty()) {
    ADD_FAILURE() << "Unexpected " << ToString(kind) << " box (" << ToString(buttons) << "): \""
                  << Visible(text) << "\"";
    // Still answers, so the code under test can carry on after the failure is recorded.
    return FirstButton(buttons);
  }
  Expectation next = expected_.front();
  expected_.pop_front();
  // Kinds and buttons are compared as their ToString names, so a mismatch prints readable names.
  EXPECT_EQ(ToString(next.kind), std::string(ToString(kind))) << "box: " << Visible(text);
  EXPECT_EQ(Visible(next.text), Visible(text));
  EXPECT_EQ(ToString(next.buttons), std::string(ToString(buttons))) << "box: " << Visible(text);
  return next.answer;
}

}  // namespace cw::testing
