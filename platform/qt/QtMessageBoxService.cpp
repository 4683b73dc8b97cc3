/*
 * Implements MessageBoxService with QMessageBox. Show converts the record text, logs it as one
 * line, maps the kind and button set to Qt's icon and standard buttons, then turns the button
 * pressed back into a MessageAnswer.
 */
#include "platform/qt/QtMessageBoxService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "platform/Cp1252.h"

namespace cw {
namespace {

QMessageBox::Icon IconFor(MessageKind kind) {
  switch (kind) {
    case MessageKind::kInformation:
      return QMessageBox::Information;
    case MessageKind::kWarning:
      return QMessageBox::Warning;
    case MessageKind::kError:
      return QMessageBox::Critical;
    case MessageKind::kConfirmation:
      return QMessageBox::Question;
    case MessageKind::kPlain:
      return QMessageBox::NoIcon;
  }
  // Reached only for a value outside the enum.
  return QMessageBox::NoIcon;
}

struct ButtonSet {
  QMessageBox::StandardButton accept;
  QMessageBox::StandardButton refuse;  // NoButton for a lone OK
};

ButtonSet ButtonsFor(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return {QMessageBox::Ok, QMessageBox::NoButton};
    case MessageButtons::kOkCancel:
      return {QMessageBox::Ok, QMessageBox::Cancel};
    case MessageButtons::kYesNo:
      return {QMessageBox::Yes, QMessageBox::No};
    case MessageButtons::kYesCancel:
      return {QMessageBox::Yes, QMessageBox::Cancel};
  }
  return {QMessageBox::Ok, QMessageBox::NoButton};
}

MessageAnswer AnswerFor(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Yes:
      return MessageAnswer::kYes;
    case QMessageBox::No:
      return MessageAnswer::kNo;
    case QMessageBox::Cancel:
      return MessageAnswer::kCancel;
    default:
      // Ok, and any button not listed, answers kOk.
      return MessageAnswer::kOk;
  }
}

// One line on standard error, for whoever reads the session's log.
void Trace(MessageKind kind, QString shown) {
  // Line breaks become spaces so that each box is one log line. Since Show has already turned each
  // "\r" into "\n", "a\r\nb" is logged as "a  b".
  shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QByteArray line = QApplication::applicationDisplayName().toUtf8() + ": " + ToString(kind) +
                          ": " + shown.toUtf8() + "\n";
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  // Flushed at once, because exec() in Show blocks until the box is closed.
  std::fflush(stderr);
}

}  // namespace

MessageAnswer QtMessageBoxService::Show(MessageKind kind, const std::string& text,
                                        MessageButtons buttons,
                                        std::optional<MessagePlacement> placement) {
  QString shown = QString::fromStdString(Cp1252ToUtf8(text));
  // A CR LF pair becomes two line breaks, which shows as an empty line in the box.
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  Trace(kind, shown);
  QMessageBox box(IconFor(kind), QApplication::applicationDisplayName(), shown,
                  QMessageBox::NoButton, QApplication::activeWindow());
  const ButtonSet set = ButtonsFor(buttons);
  // NoButton adds no bits, so kOk gives a box with OK alone.
  box.setStandardButtons(set.accept | set.refuse);
  box.setDefaultButton(set.accept);
  // With no refusing button, Escape answers with the accepting one.
  box.setEscapeButton(set.refuse != QMessageBox::NoButton ? set.refuse : set.accept);
  if (placement) box.move(placement->x, placement->y);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // No clicked button means the box was closed another way; it gets the same answer as Escape.
  if (clicked == nullptr)
    return AnswerFor(set.refuse != QMessageBox::NoButton ? set.refuse : set.accept);
  return AnswerFor(box.standardButton(clicked));
}

}  // namespace cw
