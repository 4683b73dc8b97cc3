#include <gtest/gtest.h>

#include <algorithm>

#include "client/ScreenSizes.h"

namespace cw {
namespace {

using Step = ScreenSizeStep;

TEST(ScreenSizeSettingTest, OnlyTheFourDigitsNameASize) {
  const struct {
    const char* setting;
    Step step;
  } cases[] = {{"0", Step::kDefault},  {"1", Step::kTall},     {"2", Step::kGrande},
               {"3", Step::kVenti},    {"", Step::kDefault},   {"4", Step::kDefault},
               {"12", Step::kDefault}, {" 1", Step::kDefault}, {"V", Step::kDefault}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.step, ScreenSizeStepOf(c.setting)) << '"' << c.setting << '"';
  }
  for (Step step : {Step::kDefault, Step::kTall, Step::kGrande, Step::kVenti}) {
    EXPECT_EQ(step, ScreenSizeStepOf(ScreenSizeSetting(step)));
  }
  EXPECT_EQ("3", ScreenSizeSetting(Step::kVenti));
}

TEST(OfferedSizesTest, ANarrowScreenAtTheDefaultSizeOffersLess) {
  // A window 872 wide needs 959 for Tall and 1090 for Grande.
  const struct {
    Step step;
    int screen_width;
    OfferedSizes offered;
  } cases[] = {
      {Step::kDefault, 958, {false, false}}, {Step::kDefault, 959, {true, false}},
      {Step::kDefault, 1024, {true, false}}, {Step::kDefault, 1089, {true, false}},
      {Step::kDefault, 1090, {true, true}},  {Step::kTall, 800, {true, true}},
      {Step::kVenti, 800, {true, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.offered, OfferedSizesOf(c.step, 872, c.screen_width))
        << static_cast<int>(c.step) << " on " << c.screen_width;
  }
}

constexpr PixelSize kDefaultWindow{872, 625};

TEST(ScalingTest, EachStepGrowsTheWindowAndItsText) {
  const struct {
    Step step;
    PixelSize screen;
    int dpi;
    PixelSize window;
    double panel_text;
    double bar_text;
    double status_points;
  } cases[] = {
      {Step::kDefault, {1920, 1200}, 96, {872, 625}, 1.0, 1.0, 7.0},
      {Step::kTall, {1920, 1200}, 96, {1003, 719}, 1.13, 1.15, 8.05},
      {Step::kGrande, {1920, 1200}, 96, {1224, 884}, 1.375, 1.375, 9.625},
      // At 120 pixels per inch nothing is added; the text follows the rounded height.
      {Step::kGrande, {1920, 1200}, 120, {1199, 859}, 859.0 / 625, 859.0 / 625, 7 * 859.0 / 625},
      // Venti: 1906 x 1406 held to 1860 x 1165, so its text grows by 1165 / 625.
      {Step::kVenti, {1920, 1200}, 96, {1860, 1165}, 1.864, 1.1184, 11.048},
      // On a large screen Venti is 25 narrower before it grows, and its text with it.
      {Step::kVenti,
       {3840, 2160},
       96,
       {1906, 1406},
       1906.0 / 872,
       0.6 * 1906 / 872,
       7 * 1906.0 / 872 - 2},
      // A 1024 x 768 screen takes the default size as it is and holds Tall back.
      {Step::kDefault, {1024, 768}, 96, {872, 625}, 1.0, 1.0, 7.0},
      {Step::kTall, {1024, 768}, 96, {964, 719}, 964.0 / 872, 964.0 / 872, 7 * 964.0 / 872},
      // A screen smaller than the default size shrinks window and text alike.
      {Step::kDefault, {800, 600}, 96, {740, 565}, 740.0 / 872, 740.0 / 872, 7 * 740.0 / 872},
      // A screen that cannot be measured leaves the size alone.
      {Step::kTall, {0, 0}, 96, {1003, 719}, 1.13, 1.15, 8.05},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "step " << static_cast<int>(c.step) << " on " << c.screen.width << "x"
                 << c.screen.height << " at " << c.dpi);
    const ScreenScaling scaling = ScalingFor(c.step, kDefaultWindow, c.screen, c.dpi);
    EXPECT_EQ(c.window, scaling.window);
    EXPECT_NEAR(c.panel_text, scaling.panel_text, 0.001);
    EXPECT_NEAR(c.status_points, scaling.status_font_points, 0.001);
    EXPECT_NEAR(c.bar_text, scaling.speed_bar_text, 0.001);
    // Venti's button panel has a factor of its own, checked below.
    if (c.step != Step::kVenti) {
      EXPECT_NEAR(c.bar_text, scaling.button_text, 0.001);
    }
  }
}

TEST(ScalingTest, OnlyVentiAdjustsThePanelsAndCentres) {
  const ScreenScaling venti = ScalingFor(Step::kVenti, kDefaultWindow, {1920, 1200}, 96);
  EXPECT_EQ(30, venti.address_extra_height);
  EXPECT_EQ(35, venti.client_panel_width_cut);
  EXPECT_TRUE(venti.centred);
  EXPECT_NEAR(1.0252, venti.button_text, 0.001);
  // On a small screen the bars never drop below the ordinary text.
  const ScreenScaling small = ScalingFor(Step::kVenti, kDefaultWindow, {1024, 768}, 96);
  EXPECT_EQ(1.0, small.speed_bar_text);
  EXPECT_EQ(1.0, small.button_text);
  for (Step step : {Step::kDefault, Step::kTall, Step::kGrande}) {
    const ScreenScaling scaling = ScalingFor(step, kDefaultWindow, {1920, 1200}, 96);
    EXPECT_EQ(0, scaling.address_extra_height);
    EXPECT_FALSE(scaling.client_panel_width_cut);
    EXPECT_FALSE(scaling.centred);
  }
}

TEST(ScalingTest, NoStepLeavesTheScreenOrOutgrowsItsWindow) {
  const PixelSize screens[] = {{640, 480},  {800, 600},   {1024, 768}, {1280, 800},
                               {1366, 768}, {1920, 1080}, {2560, 1440}};
  for (const PixelSize& screen : screens) {
    double previous_text = 0;
    for (Step step : {Step::kDefault, Step::kTall, Step::kGrande, Step::kVenti}) {
      SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(step) << " on "
                                        << screen.width << "x" << screen.height);
      const ScreenScaling scaling = ScalingFor(step, kDefaultWindow, screen, 96);
      EXPECT_LE(scaling.window.width, screen.width - 60);
      EXPECT_LE(scaling.window.height, screen.height - 35);
      const double fit = std::min(scaling.window.width / 872.0, scaling.window.height / 625.0);
      EXPECT_LE(scaling.panel_text, fit + 1e-9);
      EXPECT_LE(scaling.speed_bar_text, std::max(1.0, fit) + 1e-9);
      // A larger step never means smaller text in the panels.
      EXPECT_GE(scaling.panel_text, previous_text);
      previous_text = scaling.panel_text;
    }
  }
}

TEST(StatusBarHeightTest, ATallWindowGetsALowerBar) {
  EXPECT_EQ(21, StatusBarHeight(13, 532));
  EXPECT_EQ(17, StatusBarHeight(13, 533));
}

TEST(GridViewPlacementTest, FollowsTheClientScreenAndStaysOnTheScreen) {
  const struct {
    const char* name;
    GridViewBasis basis;
    GridViewPlacement placement;
  } cases[] = {
      {"default", {Step::kDefault, 96, 8, 500, 100, 50, 872, 1920}, {7, 860, 118, 62}},
      {"tall", {Step::kTall, 96, 8, 500, 100, 50, 872, 1920}, {7.91, 972, 118, 62}},
      {"grande", {Step::kGrande, 96, 8, 500, 100, 50, 872, 1920}, {9.625, 1183, 118, 62}},
      // 618 + 1398 would pass the right edge: the grid ends 10 short of it.
      {"venti moved left", {Step::kVenti, 96, 8, 500, 600, 50, 872, 1920}, {11.375, 1398, 512, 62}},
      {"just fits", {Step::kDefault, 96, 8, 500, 1042, 0, 872, 1920}, {7, 860, 1060, 12}},
      {"other resolution keeps the design",
       {Step::kGrande, 120, 8, 500, 100, 50, 872, 1920},
       {11, 688, 118, 62}},
      // Wider than the screen: cut to it, so both edges can be reached.
      {"wider than the screen",
       {Step::kVenti, 96, 8, 500, 100, 0, 1812, 1920},
       {11.375, 1900, 10, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GridViewPlacement placement = PlaceGridView(c.basis);
    EXPECT_NEAR(c.placement.font_points, placement.font_points, 0.001);
    EXPECT_EQ(c.placement.width, placement.width);
    EXPECT_EQ(c.placement.left, placement.left);
    EXPECT_EQ(c.placement.top, placement.top);
  }
}

}  // namespace
}  // namespace cw
