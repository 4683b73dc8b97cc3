/*
 * Runs the fit once, then leaves a watcher parented to the widget (so deleted with it) that reruns
 * the fit on each of the widget's font changes.
 */
#include "lookups/FitToFont.h"

#include <QEvent>
#include <QWidget>

namespace cw {
namespace {

class FontWatcher : public QObject {
 public:
  FontWatcher(QWidget* widget, std::function<void()> fit)
      : QObject(widget), widget_(widget), fit_(std::move(fit)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::FontChange) fit_();
    // Never consumes the event, so the widget still handles its own font change.
    return false;
  }

 private:
  QWidget* widget_;
  std::function<void()> fit_;
};

}  // namespace

void FitToFont(QWidget* widget, std::function<void()> fit) {
  fit();
  new FontWatcher(widget, std::move(fit));
}

}  // namespace cw
