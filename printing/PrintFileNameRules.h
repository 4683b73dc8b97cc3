#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/MessageBox.h"

namespace cw {

// The suite's rules for print-to-file names: at most eight characters and an
// extension of at most three, no blanks, none of the characters the file systems
// of the suite's workstations refuse, and "*" or "+" only as a pattern for a
// generated name (printing/GeneratedFileName.h) in the first two places.
//
// Thread safety: plain functions; any thread.

// A failed check: the box to show.
struct NameProblem {
  MessageKind kind;
  std::string text;
  bool operator==(const NameProblem&) const = default;
};

// The longest text the name field takes.
inline constexpr int kPrintFileNameFieldLength = 13;

// Whether `key`, typed into the name field, is refused: a forbidden character
// other than "*" and "+", which start a pattern.
bool IsRefusedNameKey(char key);
// The error shown for a refused key.
extern const char kRefusedNameKeyMessage[];

// The checks made when the user leaves the name field: length, extension,
// blanks and the places of "*" and "+". Absent when the name passes.
std::optional<NameProblem> CheckTypedFileName(std::string_view name);

// The checks made before a name is used for a print file. `pdf_format`: the
// report is written as a PDF file, which alone may carry the extension PDF.
// The name is judged without leading and trailing blanks; the caller uses it so.
// Absent when the name passes.
std::optional<NameProblem> CheckConfirmedFileName(std::string_view name, bool pdf_format);

}  // namespace cw
