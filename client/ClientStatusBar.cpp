#include "client/ClientStatusBar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace cw {
namespace {
// Parts of the bar's width each panel takes.
constexpr std::array<int, ClientStatusBar::kPanels> kWeights = {3, 1, 4, 2};
const QColor kDarkRed(128, 0, 0);
}  // namespace

ClientStatusBar::ClientStatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName("StatusBar1");
  setMouseTracking(true);
}

void ClientStatusBar::SetPanelText(int panel, const QString& text) {
  texts_.at(panel) = text;
  update();
}

QRect ClientStatusBar::PanelRect(int panel) const {
  int total = 0;
  for (int weight : kWeights)
    total += weight;
  int left = 0;
  for (int i = 0; i < panel; ++i)
    left += width() * kWeights[i] / total;
  const int right = panel == kPanels - 1 ? width() : left + width() * kWeights[panel] / total;
  return QRect(left, 0, right - left, height());
}

QSize ClientStatusBar::sizeHint() const {
  return QSize(600, fontMetrics().height() + 8);
}

void ClientStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int panel = 0; panel < kPanels; ++panel) {
    const QRect rect = PanelRect(panel).adjusted(0, 0, -2, -1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect);
    painter.setPen(kDarkRed);
    painter.drawText(rect.left() + 4, rect.top() + 3 + fontMetrics().ascent(), texts_[panel]);
  }
}

bool ClientStatusBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString hint = PanelRect(1).contains(help->pos()) && hint_ ? hint_() : QString();
    if (hint.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), hint, this);
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace cw
