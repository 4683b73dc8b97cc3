#pragma once

#include <string_view>

#include "platform/Status.h"

namespace cw {

// Where the lines of a text report go: a printer or a text file. The report
// writer decides where each line goes on the page and when a page ends; an
// output only puts the lines there.
//
// Positions count from the top of the page in the output's own units: a printer's
// pixels, a text file's lines. One line takes line_pitch() units.
//
// Thread safety: one thread at a time.
class ReportOutput {
 public:
  virtual ~ReportOutput() = default;

  // Prepares the destination for a report. False, with nothing kept open, when
  // it cannot be prepared.
  virtual bool Open() = 0;

  // REQUIRES: Open() succeeded. Units one line takes; at least 1.
  virtual int line_pitch() const = 0;
  // REQUIRES: Open() succeeded. The position no line may start at or beyond.
  virtual int page_bottom() const = 0;

  // Puts `text` on the current page at `position`; with `extra_blank_line`, the
  // line after it stays empty.
  // REQUIRES: Open() succeeded and Close() has not been called since.
  virtual void WriteLine(std::string_view text, int position, bool extra_blank_line) = 0;

  // Ends the current page, whose next free line is at `position`; the next line
  // goes at the top of a new page.
  // REQUIRES: Open() succeeded and Close() has not been called since.
  virtual void BreakPage(int position) = 0;

  // Releases the destination; what it reports is whether the report reached it.
  // REQUIRES: Open() succeeded and Close() has not been called since.
  virtual Status Close() = 0;
};

}  // namespace cw
