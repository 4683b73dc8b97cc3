#include "reports/TextFileReportOutput.h"

#include <stdexcept>

namespace cw {

TextFileReportOutput::TextFileReportOutput(Env& env, std::string path, int lines_per_page)
    : env_(env), path_(std::move(path)), lines_per_page_(lines_per_page) {
  if (lines_per_page <= 4) throw std::invalid_argument("a report page needs more than 4 lines");
}

bool TextFileReportOutput::Open() {
  contents_.clear();
  Status read = env_.ReadFile(path_, &contents_);
  if (read.IsNotFound()) {
    contents_.clear();
  } else if (!read.ok()) {
    return false;
  }
  // Writing the earlier contents back proves now, before the caller does any
  // work, that the report will have somewhere to go.
  if (!WriteFileAtomically(env_, path_, contents_).ok()) {
    contents_.clear();
    return false;
  }
  return true;
}

void TextFileReportOutput::WriteLine(std::string_view text, int /*position*/,
                                     bool extra_blank_line) {
  contents_.append(text);
  contents_.append("\r\n");
  if (extra_blank_line) contents_.append("\r\n");
}

void TextFileReportOutput::BreakPage(int position) {
  for (int line = position; line < lines_per_page_; ++line)
    contents_.append("\r\n");
}

Status TextFileReportOutput::Close() {
  Status written = WriteFileAtomically(env_, path_, contents_);
  contents_.clear();
  return written;
}

}  // namespace cw
