/*
 * Drives QtMessageBoxService::Show against real Qt boxes. Before each call, AnswerNextBox queues a
 * zero-delay timer; it fires inside the modal loop that Show starts, records the active box's
 * text, icon and buttons, and then clicks a button or rejects the box. The second test also
 * captures standard error, where boxes of the error, warning and information kinds are each echoed
 * as one line that begins with the application display name.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <sstream>
#include <string>

#include "platform/qt/QtMessageBoxService.h"

namespace cw {
namespace {

struct Seen {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
};

// Once the box is up, records what it shows and presses `press` (or Escape).
void AnswerNextBox(Seen* seen, std::optional<QMessageBox::StandardButton> press) {
  // A zero-delay timer runs only once an event loop spins, which first happens inside the box's
  // modal loop, so the box is already the active modal widget.
  QTimer::singleShot(0, [seen, press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, box);
    seen->text = box->text();
    seen->icon = box->icon();
    for (QAbstractButton* button : box->buttons())
      seen->buttons << box->standardButton(button);
    if (press) {
      box->button(*press)->click();
    } else {
      // Rejecting stands in for Escape; the cases show it answering kCancel for a Yes/Cancel box
      // and kOk for an Ok-only box.
      box->reject();
    }
  });
}

TEST(QtMessageBoxServiceTest, ShowsKindTextAndButtonsAndReturnsThePressedOne) {
  struct Case {
    MessageKind kind;
    MessageButtons buttons;
    std::optional<QMessageBox::StandardButton> press;
    QMessageBox::Icon icon;
    MessageAnswer answer;
  } cases[] = {
      {MessageKind::kInformation, MessageButtons::kOk, QMessageBox::Ok, QMessageBox::Information,
       MessageAnswer::kOk},
      {MessageKind::kConfirmation, MessageButtons::kYesNo, QMessageBox::No, QMessageBox::Question,
       MessageAnswer::kNo},
      {MessageKind::kWarning, MessageButtons::kYesCancel, std::nullopt, QMessageBox::Warning,
       MessageAnswer::kCancel},
      {MessageKind::kError, MessageButtons::kOkCancel, QMessageBox::Ok, QMessageBox::Critical,
       MessageAnswer::kOk},
      {MessageKind::kPlain, MessageButtons::kOk, std::nullopt, QMessageBox::NoIcon,
       MessageAnswer::kOk},
  };
  QtMessageBoxService service;
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.kind));
    Seen seen;
    AnswerNextBox(&seen, c.press);
    // Carriage returns in the text become line breaks in the box, and the text is shown re-encoded
    // into the UTF-8 expected below.
    EXPECT_EQ(c.answer, service.Show(c.kind, "Line one\rCaf\xE9", c.buttons, std::nullopt));
    EXPECT_EQ(QString::fromUtf8("Line one\nCaf\xC3\xA9"), seen.text);
    EXPECT_EQ(c.icon, seen.icon);
    // An Ok-only box shows one button; every other choice shows two.
    EXPECT_EQ(c.buttons == MessageButtons::kOk ? 1 : 2, seen.buttons.size());
  }
}

// The lines of `output` that begin "Clients: ", each with its line break: Qt's
// own notes on standard error are left out.
std::string LinesOfClients(const std::string& output) {
  std::istringstream lines(output);
  // getline drops each line break, so it is added back to every kept line.
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("Clients: ")) kept += line + "\n";
  return kept;
}

TEST(QtMessageBoxServiceTest, EachBoxIsAlsoOneLineOnStandardError) {
  const struct {
    MessageKind kind;
    const char* line;
  } cases[] = {
      {MessageKind::kError, "Clients: error: Line one Caf\xC3\xA9\n"},
      {MessageKind::kWarning, "Clients: warning: Line one Caf\xC3\xA9\n"},
      {MessageKind::kInformation, "Clients: information: Line one Caf\xC3\xA9\n"},
  };
  // Saved so that the display name can be put back after the test.
  const QString display_name = QApplication::applicationDisplayName();
  // The display name becomes the "Clients: " prefix of each line on standard error.
  QApplication::setApplicationDisplayName("Clients");
  QtMessageBoxService service;
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.kind));
    Seen seen;
    // The answer is queued and standard error captured before Show, since both the box and its
    // line appear during the call.
    AnswerNextBox(&seen, std::nullopt);
    ::testing::internal::CaptureStderr();
    service.Show(c.kind, "Line one\rCaf\xE9", MessageButtons::kOk, std::nullopt);
    // On standard error the carriage return becomes a space and the kind appears in lower case.
    EXPECT_EQ(c.line, LinesOfClients(::testing::internal::GetCapturedStderr()));
  }
  QApplication::setApplicationDisplayName(display_name);
}

}  // namespace
}  // namespace cw
