/*
 * Works out where report lines go on a printed page, and maps a printer picked from the offered
 * list to its installed name. ComputePrinterLayout takes the line pitch and page bottom from the
 * page height. It then finds a font height by repeatedly calling the caller's width callback, so
 * that callback may change device state while it measures.
 */
#include "reports/PrinterLayout.h"

#include <algorithm>
#include <stdexcept>

#include "reports/ReportHeader.h"

namespace cw {

PrinterLayout ComputePrinterLayout(const PrinterMetrics& metrics, int lines_per_page,
                                   const std::function<int(int font_height)>& width_of_A) {
  if (lines_per_page < 1) throw std::invalid_argument("a report page needs at least one line");
  PrinterLayout layout;
  // A page less than 64 pixels high would give a pitch of 0 and print every
  // line on top of the last.
  layout.line_pitch = std::max(1, metrics.printable_height / kMaxLinesPerPage);
  // Lines are capped at 64 and the result at the printable height: a 3200-pixel page gives a pitch
  // of 50, so asking for 70 lines yields 64 * 50 = 3200.
  layout.page_bottom = std::min(std::min(lines_per_page, kMaxLinesPerPage) * layout.line_pitch,
                                metrics.printable_height);

  // Ten points at the vertical resolution: 600 pixels per inch gives 6000 / 72 = 83.
  layout.font_height = metrics.pixels_per_inch_y * 10 / 72;
  // A font up to 9 pixels taller than the pitch is kept as it is; only a taller one drops to the
  // pitch.
  if (layout.font_height > layout.line_pitch + 9) layout.font_height = layout.line_pitch;
  layout.font_height = std::max(1, layout.font_height);
  // The report width plus two letters of margin must fit; each step measures again through the
  // callback.
  while (layout.font_height > 1 &&
         (kReportWidth + 2) * width_of_A(layout.font_height) > metrics.printable_width) {
    --layout.font_height;
  }
  layout.left_margin = 2 * width_of_A(layout.font_height);
  return layout;
}

std::string InstalledPrinterFor(const std::string& chosen,
                                const std::vector<std::string>& printer_list,
                                const std::vector<std::string>& installed) {
  const auto found = std::find(printer_list.begin(), printer_list.end(), chosen);
  if (found == printer_list.end()) return "";
  const size_t place = static_cast<size_t>(found - printer_list.begin());
  // The place found in `printer_list` indexes `installed`, so a shorter `installed` list yields
  // empty.
  return place < installed.size() ? installed[place] : "";
}

}  // namespace cw
