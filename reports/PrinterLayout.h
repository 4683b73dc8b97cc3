#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reports/PrintDevice.h"

namespace cw {

// Most lines a report page takes, whatever the caller asks.
inline constexpr int kMaxLinesPerPage = 64;

// Where the lines of a printed report go, in printer pixels.
struct PrinterLayout {
  int line_pitch = 1;   // pixels from one line to the next
  int page_bottom = 0;  // no line starts at or below it
  int font_height = 1;
  int left_margin = 0;

  bool operator==(const PrinterLayout&) const = default;
};

// The layout of a report of `lines_per_page` lines on a page of `metrics`:
// a sixty-fourth of the page height per line (at least 1 pixel), at most 64 lines,
// a 10-point font, lowered to the line pitch when it would not fit between
// lines and further, one pixel at a time, until the report width and a
// two-letter margin fit the page (never below 1 pixel). `width_of_A` gives
// the width of the letter "A" at a font height.
// REQUIRES: lines_per_page >= 1.
PrinterLayout ComputePrinterLayout(const PrinterMetrics& metrics, int lines_per_page,
                                   const std::function<int(int font_height)>& width_of_A);

// The installed printer that stands at the place of `chosen` in `printer_list`
// (the list the printing choices offer, in the order of `installed`). Empty,
// meaning the system default printer, when `chosen` is not in the list or the
// place has no installed printer.
std::string InstalledPrinterFor(const std::string& chosen,
                                const std::vector<std::string>& printer_list,
                                const std::vector<std::string>& installed);

}  // namespace cw
