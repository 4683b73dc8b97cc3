#pragma once

#include <string>
#include <string_view>

namespace cw {

// What a printed report needs of the page, in printer pixels.
struct PrinterMetrics {
  int printable_width = 0;   // horizontal resolution of the printable area
  int printable_height = 0;  // vertical resolution of the printable area
  int pixels_per_inch_y = 0;
};

// A printer seen by the text report writer: one job at a time, drawn line by
// line in a fixed-pitch font. The real one drives the system's print service;
// tests use a fake that records what would be drawn.
//
// Thread safety: user-interface thread only.
class PrintDevice {
 public:
  virtual ~PrintDevice() = default;

  // Whether a job is running on this device.
  virtual bool Printing() const = 0;
  // Selects the installed printer `name` with its own default settings, or the
  // system default printer when `name` is empty or cannot be selected.
  virtual void SelectPrinter(const std::string& name) = 0;
  // Begins a landscape job on the selected printer. False when it cannot.
  virtual bool BeginJob() = 0;
  // REQUIRES: a job is running.
  virtual PrinterMetrics Metrics() const = 0;
  // The report font ("Courier New", no style, OEM character set) at `height` pixels.
  // REQUIRES: a job is running; height >= 1.
  virtual void SetFontHeight(int height) = 0;
  // Width of `text` in the current font, in pixels.
  virtual int TextWidth(std::string_view text) const = 0;
  // Draws Windows-1252 `text` with its top left corner at (x, y) of the printable area.
  virtual void DrawText(int x, int y, std::string_view text) = 0;
  virtual void NewPage() = 0;
  // Hands the job to the printer; false when that fails.
  virtual bool EndJob() = 0;
  // Drops the job.
  virtual void AbortJob() = 0;
};

}  // namespace cw
