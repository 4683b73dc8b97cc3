#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace cw::testing {

// One box as the code under test showed it.
struct ShownBox {
  MessageKind kind;
  std::string text;
  MessageButtons buttons;
  std::optional<MessagePlacement> placement;
};

// A message box service for tests: each box the code shows must have been
// expected, in order, with its kind, text and buttons; the expectation supplies the
// answer. A box nobody expected, or a box that differs from the next expectation,
// fails the test. Installed for its own lifetime; the destructor fails the test when
// expected boxes were never shown.
//
// Thread safety: as the service it replaces, user-interface thread only.
class ScriptedMessageBox final : public MessageBoxService {
 public:
  ScriptedMessageBox();
  ~ScriptedMessageBox() override;
  ScriptedMessageBox(const ScriptedMessageBox&) = delete;
  ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;

  // Expects the next box; `answer` defaults to the first button of the set.
  void Expect(MessageKind kind, std::string text, MessageButtons buttons = MessageButtons::kOk,
              std::optional<MessageAnswer> answer = std::nullopt);
  // Every box shown so far, expected or not.
  const std::vector<ShownBox>& shown() const { return shown_; }
  bool AllExpectedShown() const { return expected_.empty(); }

  MessageAnswer Show(MessageKind kind, const std::string& text, MessageButtons buttons,
                     std::optional<MessagePlacement> placement) override;

 private:
  struct Expectation {
    MessageKind kind;
    std::string text;
    MessageButtons buttons;
    MessageAnswer answer;
  };

  std::deque<Expectation> expected_;
  std::vector<ShownBox> shown_;
  MessageBoxService* previous_;
};

}  // namespace cw::testing
