/*
 * Checks the client status bar's layout at 1000 pixels wide. Its four panels split the width 528,
 * 48, 271 and 153 from left to right with no gaps, and its default text is 7 point. At size 7,
 * SetTextSize makes the bar 8 pixels taller than the text with a second argument of 532, but only
 * 4 taller with 533.
 */
#include <gtest/gtest.h>

#include "client/ClientStatusBar.h"

namespace cw {
namespace {

TEST(ClientStatusBarTest, PanelsShareTheWidthAndTheTextIsSmall) {
  ClientStatusBar bar;
  bar.resize(1000, bar.height());
  const int widths[] = {528, 48, 271, 153};
  int left = 0;
  for (int panel = 0; panel < ClientStatusBar::kPanels; ++panel) {
    EXPECT_EQ(QRect(left, 0, widths[panel], bar.height()), bar.PanelRect(panel)) << panel;
    left += widths[panel];
  }
  EXPECT_NEAR(7.0, bar.font().pointSizeF(), 0.01);
  const int text_height = bar.fontMetrics().height();
  bar.SetTextSize(7, 532);
  EXPECT_EQ(text_height + 8, bar.height());
  bar.SetTextSize(7, 533);
  EXPECT_EQ(text_height + 4, bar.height());
  bar.SetTextSize(10, 533);
  EXPECT_NEAR(10.0, bar.font().pointSizeF(), 0.01);
  EXPECT_GT(bar.height(), text_height + 4);
}

}  // namespace
}  // namespace cw
