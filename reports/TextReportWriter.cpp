/*
 * Drives a ReportOutput through a paged report: Start opens it and writes the first header,
 * WriteLine advances a position counted in the output's units, EnsureRoom breaks pages and End
 * returns the output's close status. Running means holding an output, so End and the destructor
 * close it once.
 */
#include "reports/TextReportWriter.h"

#include <stdexcept>

#include "platform/WorkstationFormats.h"
#include "records/FileDates.h"
#include "reports/TimeOfDayText.h"

namespace cw {

TextReportWriter::TextReportWriter(ReportKind kind, std::string file_date, Clock clock)
    : kind_(kind), file_date_(std::move(file_date)), clock_(std::move(clock)) {}

TextReportWriter::~TextReportWriter() {
  End();
}

bool TextReportWriter::Start(std::unique_ptr<ReportOutput> output) {
  if (running()) throw std::logic_error("a text report is already running");
  if (output == nullptr || !output->Open()) return false;
  output_ = std::move(output);
  position_ = 0;
  page_number_ = 1;
  WriteHeader();
  return true;
}

void TextReportWriter::WriteLine(std::string_view text, bool extra_blank_line) {
  RequireRunning();
  output_->WriteLine(text, position_, extra_blank_line);
  // With a text file's pitch of 1, an extra blank line moves the position by 2.
  position_ += output_->line_pitch() * (extra_blank_line ? 2 : 1);
}

bool TextReportWriter::EnsureRoom(int lines) {
  RequireRunning();
  const int pitch = output_->line_pitch();
  // With pitch 1 and 60 lines a page, position 50 and 6 lines give 56, not past 56, so no break; 7
  // lines would break.
  if (position_ + lines * pitch <= output_->page_bottom() - 4 * pitch) return false;
  output_->BreakPage(position_);
  ++page_number_;
  position_ = 0;
  WriteHeader();
  return true;
}

Status TextReportWriter::End() {
  if (!running()) return Status::Ok();
  // The output is moved out before Close, so the writer stops running even when Close fails or
  // throws.
  std::unique_ptr<ReportOutput> output = std::move(output_);
  return output->Close();
}

void TextReportWriter::WriteHeader() {
  const WorkstationFormats& formats = CurrentWorkstationFormats();
  const std::string date = DisplayDateFromFileDate(file_date_, /*quiet=*/true);
  const std::string time =
      FormatTimeOfDay(clock_(), formats.long_time_format, formats.time_separator);
  // The header goes through WriteLine, so each new page starts two lines down, after the header
  // and its empty line.
  WriteLine(ReportHeaderLine(kind_, date, time, page_number_));
  WriteLine("");
}

void TextReportWriter::RequireRunning() const {
  if (!running()) throw std::logic_error("no text report is running");
}

}  // namespace cw
