/*
 * Event rules shared by the side panels' lookup boxes: a panel's event filter passes each event
 * here, and the box's drop-down is switched between opening on typing and staying closed.
 */
#include "lookups/LookupBoxBehaviour.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "lookups/LookupDropDown.h"

namespace cw {
bool EditsInPlace(int key) {
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
      return true;
    default:
      return false;
  }
}

bool HandleLookupBoxEvent(QObject* watched, QLineEdit* box, LookupDropDown* list, QEvent* event) {
  // Wheel events are swallowed for any watched object, before the box check, so the panel itself
  // ignores the wheel too.
  if (event->type() == QEvent::Wheel) return true;
  // Events of anything but the box itself pass through untouched.
  if (box == nullptr || watched != box) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      // After the line edit has placed the caret for a mouse click.
      QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
      if (list != nullptr) list->SetAutomatic(true);
      break;
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Opening the list by hand lets typing follow it again.
      if (list != nullptr && key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier) {
        list->SetAutomatic(true);
      }
      break;
    }
    case QEvent::KeyRelease:
      if (list != nullptr && EditsInPlace(static_cast<QKeyEvent*>(event)->key())) {
        list->SetAutomatic(false);
        list->Close();
      }
      break;
    default:
      break;
  }
  // Only the wheel is consumed; focus and key events still reach the box.
  return false;
}

void PaintLookupList(QLineEdit* box) {
  // The grid is looked up among the box's children by the box's name plus "DropDown", e.g.
  // CCACodeDropDown for a box named CCACode.
  auto* grid = box->findChild<QTableView*>(box->objectName() + "DropDown");
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Base, Qt::yellow);
  palette.setColor(QPalette::AlternateBase, Qt::yellow);
  palette.setColor(QPalette::Text, QColor(128, 0, 0));
  grid->setPalette(palette);
}

}  // namespace cw
