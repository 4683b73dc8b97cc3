/*
 * Draws the client screen's status bar as four side-by-side panels whose edges are fixed
 * percentages of the bar's width, so the panels stretch with the window. SetPanelText stores a
 * panel's text and asks for a repaint, and paintEvent draws every stored text. The tooltip handler
 * asks a caller-set callback for the hint of panel 1 only. The bar's height comes from the font's
 * line height and the window height through StatusBarHeight, so a new text size fixes a new
 * height.
 */
#include "client/ClientStatusBar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "client/ScreenSizes.h"

namespace cw {
namespace {
// Where each panel ends, in percent of the bar's width: the state text gets the
// most room, the two-character workstation ID the least.
constexpr std::array<double, ClientStatusBar::kPanels> kPanelEnds = {52.84, 57.60, 84.68, 100.0};
constexpr double kTextPoints = 7.0;
const QColor kDarkRed(128, 0, 0);
}  // namespace

ClientStatusBar::ClientStatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName("StatusBar1");
  setMouseTracking(true);
  // The window height starts at 0 until the owner passes the real one through SetTextSize.
  SetTextSize(kTextPoints, 0);
}

void ClientStatusBar::SetTextSize(double points, int window_height) {
  QFont small = font();
  small.setPointSizeF(points);
  setFont(small);
  window_height_ = window_height;
  // This must follow setFont, because sizeHint measures the height with the new font's metrics.
  setFixedHeight(sizeHint().height());
}

void ClientStatusBar::SetPanelText(int panel, const QString& text) {
  texts_.at(panel) = text;
  update();
}

QRect ClientStatusBar::PanelRect(int panel) const {
  const auto edge = [this](double percent) {
    // Example: at width 600, panel 1 starts at round(317.04) = 317 and ends at round(345.6) = 346,
    // so it is 29 pixels wide. Both neighbours round the same shared edge, so panels never leave a
    // gap or overlap.
    return static_cast<int>(std::lround(width() * percent / 100));
  };
  // A panel outside 0 to 3 makes at() throw std::out_of_range.
  const int left = panel == 0 ? 0 : edge(kPanelEnds.at(panel - 1));
  return QRect(left, 0, edge(kPanelEnds.at(panel)) - left, height());
}

QSize ClientStatusBar::sizeHint() const {
  return QSize(600, StatusBarHeight(fontMetrics().height(), window_height_));
}

void ClientStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int panel = 0; panel < kPanels; ++panel) {
    // The frame is drawn 2 pixels narrower and 1 lower than the panel, so a small gap is left
    // before the next frame.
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
    // Only panel 1, the workstation ID, gives a hint, and only when a callback was set. Pointing
    // anywhere else gives an empty hint.
    const QString hint = PanelRect(1).contains(help->pos()) && hint_ ? hint_() : QString();
    if (hint.isEmpty()) {
      // An empty hint hides any tip still showing from earlier pointing.
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), hint, this);
    }
    // Every tooltip event is marked as handled, so the base class never shows a tooltip of its
    // own.
    return true;
  }
  return QWidget::event(event);
}

}  // namespace cw
