#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

namespace cw {

// The client screen's status bar: four panels drawn in dark red, the text 4
// pixels right of and 3 pixels below each panel's corner: the state text, the
// workstation ID, the data set description and the working date. Pointing at
// the workstation panel shows the workstation's name as a hint. Its text is
// small (7 points at the default screen size) and the bar just high enough.
//
// Thread safety: user-interface thread only.
class ClientStatusBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPanels = 4;

  explicit ClientStatusBar(QWidget* parent = nullptr);

  void SetPanelText(int panel, const QString& text);
  QString PanelText(int panel) const { return texts_.at(panel); }
  // Asked for the hint each time the workstation panel is pointed at; an empty
  // answer shows none.
  void SetWorkstationHint(std::function<QString()> hint) { hint_ = std::move(hint); }
  // The rectangle of a panel, in the bar's coordinates.
  QRect PanelRect(int panel) const;
  // The text size, and the height of the window the bar is in (a tall window
  // gets a lower bar).
  void SetTextSize(double points, int window_height);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  std::array<QString, kPanels> texts_;
  std::function<QString()> hint_;
  int window_height_ = 0;
};

}  // namespace cw
