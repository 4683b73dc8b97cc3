#include "client/ScreenSizes.h"

#include <algorithm>
#include <cmath>

namespace cw {
namespace {

struct Ratio {
  int numerator = 1;
  int denominator = 1;
  double value() const { return static_cast<double>(numerator) / denominator; }
};

int Scaled(int pixels, Ratio ratio) {
  return static_cast<int>(std::lround(static_cast<double>(pixels) * ratio.value()));
}

// The room a window leaves on its screen for its frame and the desktop's bars.
constexpr int kScreenWidthRoom = 60;
constexpr int kScreenHeightRoom = 35;
constexpr double kStatusFontPoints = 7.0;
constexpr double kGridFontPoints = 7.0;
constexpr int kGrandeExtra = 25;
constexpr int kVentiWidthCut = 25;

}  // namespace

ScreenSizeStep ScreenSizeStepOf(const std::string& setting) {
  if (setting.size() != 1 || setting[0] < '0' || setting[0] > '3') return ScreenSizeStep::kDefault;
  return static_cast<ScreenSizeStep>(setting[0] - '0');
}

std::string ScreenSizeSetting(ScreenSizeStep step) {
  return std::string(1, static_cast<char>('0' + static_cast<int>(step)));
}

OfferedSizes OfferedSizesOf(ScreenSizeStep step, int window_width, int screen_width) {
  if (step != ScreenSizeStep::kDefault) return {};
  return {screen_width >= window_width + window_width / 10,
          screen_width >= window_width + window_width / 4};
}

ScreenScaling ScalingFor(ScreenSizeStep step, PixelSize default_window, PixelSize screen, int dpi) {
  // The window's parts (speed bar, buttons, status bar) grow with the window;
  // the panels by their own factor, which differs only for Tall.
  Ratio window_ratio;
  Ratio panel_ratio;
  PixelSize window = default_window;
  switch (step) {
    case ScreenSizeStep::kDefault:
      break;
    case ScreenSizeStep::kTall:
      window_ratio = {23, 20};
      panel_ratio = {113, 100};
      window = {Scaled(window.width, window_ratio), Scaled(window.height, window_ratio)};
      break;
    case ScreenSizeStep::kGrande: {
      window_ratio = panel_ratio = {11, 8};
      const int extra = dpi == 120 ? 0 : kGrandeExtra;
      window = {Scaled(window.width, window_ratio) + extra,
                Scaled(window.height, window_ratio) + extra};
      break;
    }
    case ScreenSizeStep::kVenti:
      window_ratio = panel_ratio = {9, 4};
      window = {Scaled(window.width - kVentiWidthCut, window_ratio),
                Scaled(window.height, window_ratio)};
      break;
  }

  ScreenScaling scaling;
  scaling.window = window;
  // A screen the platform cannot measure leaves the size alone.
  if (screen.width > 0 && screen.height > 0) {
    scaling.window.width = std::min(window.width, screen.width - kScreenWidthRoom);
    scaling.window.height = std::min(window.height, screen.height - kScreenHeightRoom);
  }
  // Text never grows beyond what the window did, so a window the screen held
  // back keeps its text in proportion.
  const double fit =
      std::min(static_cast<double>(scaling.window.width) / std::max(default_window.width, 1),
               static_cast<double>(scaling.window.height) / std::max(default_window.height, 1));
  const double parts = std::min(window_ratio.value(), fit);
  scaling.panel_text = std::min(panel_ratio.value(), fit);
  scaling.speed_bar_text = parts;
  scaling.button_text = parts;
  scaling.status_font_points = kStatusFontPoints * parts;
  if (step == ScreenSizeStep::kVenti) {
    // The bars of the largest size keep to a smaller text than its panels.
    scaling.speed_bar_text = std::max(1.0, parts * 6 / 10);
    scaling.button_text = std::max(1.0, parts * 11 / 20);
    scaling.status_font_points -= 2;
    scaling.address_extra_height = 30;
    scaling.client_panel_width_cut = 35;
    scaling.centred = true;
  }
  return scaling;
}

int StatusBarHeight(int text_height, int window_height) {
  return text_height + 8 - (window_height > 532 ? 4 : 0);
}

GridViewPlacement PlaceGridView(const GridViewBasis& basis) {
  Ratio ratio;
  switch (basis.step) {
    case ScreenSizeStep::kDefault:
      break;
    case ScreenSizeStep::kTall:
      ratio = {113, 100};
      break;
    case ScreenSizeStep::kGrande:
      ratio = {11, 8};
      break;
    case ScreenSizeStep::kVenti:
      ratio = {13, 8};
      break;
  }
  const bool at_96 = basis.dpi == 96;
  GridViewPlacement placement;
  placement.font_points = (at_96 ? kGridFontPoints : basis.design_font_points) * ratio.value();
  placement.width =
      Scaled(at_96 ? basis.client_screen_client_width - 12 : basis.design_width, ratio);
  // Wider than the screen, the grid could be reached from neither side.
  placement.width = std::min(placement.width, basis.screen_width - 20);
  placement.left = basis.client_screen_left + 18;
  placement.top = basis.client_screen_top + 12;
  if (placement.left + placement.width > basis.screen_width) {
    placement.left = basis.screen_width - placement.width - 10;
  }
  return placement;
}

}  // namespace cw
