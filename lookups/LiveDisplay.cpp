/*
 * Checks, on each change of a code box, whether the auto-exit hand-off fires, and then whether the
 * live display should be drawn.
 */
#include "lookups/LiveDisplay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/StartupValues.h"
#include "lookups/EditPanel.h"
#include "lookups/LookupDropDown.h"
#include "platform/Termination.h"
#include "platform/qt/RecordText.h"

namespace cw {

bool LiveDisplayDue(const PanelContext& context, QLineEdit& code_box, LookupDropDown* list) {
  // An unset callback counts as the edit panels not being shown.
  if (!context.edit_panels_shown || !context.edit_panels_shown()) return false;
  if (AutoExitDue(context.values.auto_exit, code_box.hasFocus(), code_box.cursorPosition(),
                  code_box.maxLength(), RecordText(code_box.text()))) {
    if (list != nullptr) {
      list->SetAutomatic(false);
      list->Close();
    }
    // The Tab is posted rather than sent, so it is handled on a later event-loop turn, after this
    // change has finished.
    QCoreApplication::postEvent(&code_box,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
  }
  if (TerminationRequested()) return false;
  const QWidget* in_front = QApplication::activeWindow();
  return in_front == nullptr || in_front == code_box.window();
}

}  // namespace cw
