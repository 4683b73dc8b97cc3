/*
 * Checks print-file names in two stages. CheckTypedFileName runs when the user leaves the name
 * field and covers length, extension, blanks and where the pattern markers sit.
 * CheckConfirmedFileName runs before a name is used and covers the trimmed name, blanks, the PDF
 * extension and forbidden characters. Each failure comes back as a message kind and text for the
 * caller to show. IsRefusedNameKey screens single keystrokes against the same character set but
 * lets the two markers through.
 */
#include "printing/PrintFileNameRules.h"

#include "platform/TextUtil.h"

namespace cw {
namespace {

// The set holds '*' and '+' as well, so IsRefusedNameKey lets them through explicitly and
// CheckConfirmedFileName judges a pattern name without its leading marker.
constexpr std::string_view kForbiddenCharacters = "/\\:*?\"<>|+=,[]";

constexpr char kTooLong[] = "File name is too long!";
constexpr char kExtensionTooLong[] = "File extension is too long!";
constexpr char kBlanks[] = "There must be no blanks in the print-file name.";
constexpr char kPatternStart[] =
    "To use the *+ feature, the first character of the file name must be a * or a +.";
constexpr char kPatternPlace[] = "Use * and/or + only in first two positions of file name.";
constexpr char kCharacterRule[] = "File names must not contain the characters  / \\ : * ? \" < > |";

bool HoldsForbiddenCharacter(std::string_view text) {
  return text.find_first_of(kForbiddenCharacters) != std::string_view::npos;
}

NameProblem Plain(std::string text) {
  return {MessageKind::kPlain, std::move(text)};
}
NameProblem Error(std::string text) {
  return {MessageKind::kError, std::move(text)};
}

// The base is measured up to the first dot and the extension from the last one. Example:
// "REPORT12.TXT" has 12 characters and dots at 8, so 12 - 8 = 4 passes. "REPORT12.TEXT" has 13,
// which reaches the field length and is too long. "A.B.TEXT" gives 8 - 3 = 5, so the extension is
// too long.
std::optional<NameProblem> CheckLength(std::string_view name) {
  if (name.size() >= static_cast<size_t>(kPrintFileNameFieldLength)) return Plain(kTooLong);
  const size_t first_dot = name.find('.');
  if (first_dot == std::string_view::npos) {
    if (name.size() > 8) return Plain(kTooLong);
    return std::nullopt;
  }
  if (first_dot > 8) return Plain(kTooLong);
  // The difference counts the dot, so at most three characters may follow it.
  if (name.size() - name.rfind('.') > 4) return Plain(kExtensionTooLong);
  return std::nullopt;
}

}  // namespace

const char kRefusedNameKeyMessage[] =
    "Do not use characters  / \\ : ? \" < > | , = [ ] in the print file name";

bool IsRefusedNameKey(char key) {
  return key != '*' && key != '+' && kForbiddenCharacters.find(key) != std::string_view::npos;
}

std::optional<NameProblem> CheckTypedFileName(std::string_view name) {
  if (auto problem = CheckLength(name)) return problem;
  if (name.find(' ') != std::string_view::npos) return Plain(kBlanks);
  if (name.size() >= 2) {
    // The second character may be a marker only after the other marker. "*+X" and "+*X" pass;
    // "A*X", "**X" and "++X" fail.
    if ((name[1] == '*' && name[0] != '+') || (name[1] == '+' && name[0] != '*')) {
      return Error(kPatternStart);
    }
  }
  for (char marker : {'*', '+'}) {
    // Only the first occurrence of each marker is placed. "AB*" fails because its '*' sits at
    // index 2.
    const size_t place = name.find(marker);
    if (place != std::string_view::npos && place > 1) return Error(kPatternPlace);
  }
  return std::nullopt;
}

std::optional<NameProblem> CheckConfirmedFileName(std::string_view given_name, bool pdf_format) {
  // Every later test and message uses the trimmed name.
  const std::string_view name = TrimAscii(given_name);
  if (name.empty()) return Error("The print-to-file name must not be blank.\r");
  if (name.find(' ') != std::string_view::npos) return Error(std::string(kBlanks) + "\r");
  // The match is case-insensitive and anywhere in the name, so "x.pdf" and "PDFX.TXT" are both
  // refused unless the format is PDF.
  if (!pdf_format && ToUpperAscii(name).find(".PDF") != std::string::npos) {
    return Error(
        "You may not use the file extension PDF when writing a report to a data or text file.");
  }
  // Not a pattern: the whole name is checked for forbidden characters.
  if (name.front() != '*' && name.front() != '+') {
    if (!HoldsForbiddenCharacter(name)) return std::nullopt;
    return Error("The print-to-file name,  " + std::string(name) + ",  is not valid.\r" +
                 kCharacterRule);
  }
  // A lone marker, or a name that begins with both markers, passes without the character check.
  if (name.size() == 1 || name.starts_with("*+") || name.starts_with("+*")) return std::nullopt;
  const std::string_view rest = name.substr(1);
  // Only the text after the first marker is checked. "*A:B" fails on ':' and the message quotes
  // "A:B".
  if (!HoldsForbiddenCharacter(rest)) return std::nullopt;
  return Error("The print-to-file name suffix,  " + std::string(rest) + ",  is not valid.\r" +
               kCharacterRule);
}

}  // namespace cw
