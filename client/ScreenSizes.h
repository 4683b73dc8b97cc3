#pragma once

#include <optional>
#include <string>

namespace cw {

// The client screen's sizes as plain arithmetic: which size the setting names,
// which sizes a screen can take, how large the window and its text become, and
// where the grid view goes. The widgets only carry the results to the screen.

// The sizes the user chooses from the Resize screen menu; the value is the
// digit kept in the ClFormSize setting.
enum class ScreenSizeStep { kDefault = 0, kTall = 1, kGrande = 2, kVenti = 3 };

// The step a ClFormSize value names: "0" to "3"; anything else is the default.
ScreenSizeStep ScreenSizeStepOf(const std::string& setting);
// The ClFormSize value of a step.
std::string ScreenSizeSetting(ScreenSizeStep step);

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Which of the larger sizes the Resize screen menu offers. At the default size a
// screen that is not wide enough for the larger window does not offer it; once
// a larger size is in use every size is offered.
struct OfferedSizes {
  bool tall = true;
  bool grande = true;
  bool operator==(const OfferedSizes&) const = default;
};
OfferedSizes OfferedSizesOf(ScreenSizeStep step, int window_width, int screen_width);

// What a step makes of the client screen. Text factors multiply the program's
// ordinary font; the panels keep their places at fractions of the client height,
// so their text is what really grows.
struct ScreenScaling {
  // The window's fixed outer size (menu bar included, frame excluded).
  PixelSize window;
  // The client panel and the edit panels.
  double panel_text = 1.0;
  double speed_bar_text = 1.0;
  double button_text = 1.0;
  double status_font_points = 7.0;
  // Pixels added to the address block's height (it is never let into the
  // coordinating attorney panel below it).
  int address_extra_height = 0;
  // When set, the client panel is as wide as the client width less this.
  std::optional<int> client_panel_width_cut;
  // Centred on the screen even when the launcher chose a place.
  bool centred = false;
  bool operator==(const ScreenScaling&) const = default;
};

// The scaling of `step` for a window whose default outer size is
// `default_window`, on a screen of `screen` pixels at `dpi` pixels per inch.
// Whatever the step, the window stays 60 pixels narrower and 35 pixels lower
// than the screen, and its text grows no more than the window did (so a window
// the screen holds back keeps its text in proportion).
ScreenScaling ScalingFor(ScreenSizeStep step, PixelSize default_window, PixelSize screen, int dpi);

// The status bar's height for text `text_height` pixels high in a window
// `window_height` pixels high.
int StatusBarHeight(int text_height, int window_height);

// Where the grid view opens over the client screen.
struct GridViewBasis {
  ScreenSizeStep step = ScreenSizeStep::kDefault;
  int dpi = 96;
  // The grid's font and width as designed, kept at resolutions other than 96.
  double design_font_points = 7.0;
  int design_width = 0;
  // The client screen's outer top-left corner and client width.
  int client_screen_left = 0;
  int client_screen_top = 0;
  int client_screen_client_width = 0;
  int screen_width = 0;
};
struct GridViewPlacement {
  double font_points = 7.0;
  int width = 0;
  int left = 0;
  int top = 0;
  bool operator==(const GridViewPlacement&) const = default;
};
GridViewPlacement PlaceGridView(const GridViewBasis& basis);

}  // namespace cw
