#pragma once

#include <string>

#include "platform/Env.h"
#include "reports/ReportOutput.h"

namespace cw {

// A text report added at the end of a print file. Each line ends with CR LF;
// positions count lines, and a page is filled with empty lines up to the page
// bottom before the next one begins. Line text is written byte for byte.
//
// The report is kept in memory and joins the file's earlier contents in one
// write at Close(), so a failed write leaves the file as it was before.
//
// REQUIRES: `env` outlives this object.
// Thread safety: one thread at a time.
class TextFileReportOutput final : public ReportOutput {
 public:
  // REQUIRES: lines_per_page > 4 (the writer keeps four lines clear at the bottom).
  TextFileReportOutput(Env& env, std::string path, int lines_per_page);

  // Reads what the file holds (a missing file holds nothing) and makes sure it
  // can be written.
  bool Open() override;
  int line_pitch() const override { return 1; }
  int page_bottom() const override { return lines_per_page_; }
  void WriteLine(std::string_view text, int position, bool extra_blank_line) override;
  void BreakPage(int position) override;
  Status Close() override;

 private:
  Env& env_;
  const std::string path_;
  const int lines_per_page_;
  std::string contents_;
};

}  // namespace cw
