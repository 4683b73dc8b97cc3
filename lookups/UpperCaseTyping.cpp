/*
 * Upper-cases what the user types or pastes into a line edit by filtering its key presses, and
 * leaves text set by the program alone.
 */
#include "lookups/UpperCaseTyping.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace cw {

UpperCaseTyping::UpperCaseTyping(QLineEdit* box) : QObject(box), box_(box) {
  box_->installEventFilter(this);
}

bool UpperCaseTyping::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_ || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->matches(QKeySequence::Paste)) {
    // Inserted as typing is, so that the record receives it.
    box_->insert(QGuiApplication::clipboard()->text().toUpper());
    return true;
  }
  const QString upper = key->text().toUpper();
  // Keys whose text is already upper case, such as digits, pass through.
  if (upper == key->text()) return false;
  QKeyEvent typed(key->type(), key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                  key->count());
  // The resent event comes through this filter again, but its text is already upper case, so it
  // passes through.
  QCoreApplication::sendEvent(box_, &typed);
  return true;
}

}  // namespace cw
