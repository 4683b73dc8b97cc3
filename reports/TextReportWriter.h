#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Status.h"
#include "reports/ReportHeader.h"
#include "reports/ReportOutput.h"

namespace cw {

// Turns a sequence of text lines into a paged report: every page begins with a
// one-line header (report title, date, time, page number) and an empty line.
// One report at a time runs from Start() to End(); a writer may run several
// reports one after the other, each numbering its pages from 1.
//
// Owns the output of the running report. The header shows the date in the
// workstation's display format and the time of day, read from `clock` for each
// page, in its long time format.
//
// Thread safety: user-interface thread only (the date conversion shares the
// process-wide file date state).
class TextReportWriter {
 public:
  using Clock = std::function<std::chrono::seconds()>;

  // `file_date` is the six-digit file date the headers show.
  TextReportWriter(ReportKind kind, std::string file_date, Clock clock);
  // Ends a report still running; call End() to learn whether it reached its output.
  ~TextReportWriter();

  TextReportWriter(const TextReportWriter&) = delete;
  TextReportWriter& operator=(const TextReportWriter&) = delete;

  // Opens `output` and writes the first page header. False, with no report
  // running, when the output cannot be prepared.
  // REQUIRES: no report is running.
  bool Start(std::unique_ptr<ReportOutput> output);

  // Writes `text` as the next line; with `extra_blank_line`, an empty line after it.
  // REQUIRES: a report is running.
  void WriteLine(std::string_view text, bool extra_blank_line = false);

  // Starts a new page when `lines` more lines would come within four lines of
  // the page bottom. True when it did.
  // REQUIRES: a report is running.
  bool EnsureRoom(int lines);

  // Ends the running report and releases its output. Ok without a running report.
  Status End();

  bool running() const { return output_ != nullptr; }
  // The page being written, from 1.
  int page_number() const { return page_number_; }

 private:
  void WriteHeader();
  void RequireRunning() const;

  const ReportKind kind_;
  const std::string file_date_;
  const Clock clock_;
  std::unique_ptr<ReportOutput> output_;
  int position_ = 0;
  int page_number_ = 1;
};

}  // namespace cw
