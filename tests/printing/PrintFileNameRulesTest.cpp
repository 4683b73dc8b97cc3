/*
 * Checks the print-file name rules. `CheckTypedFileName` and `CheckConfirmedFileName` return the
 * first problem they find, with the message kind it is shown as, and return nothing when the name
 * passes. `IsRefusedNameKey` refuses single characters as they are typed. Each table lists names
 * in the order of the checks, so a name that breaks two rules shows which rule is checked first.
 */
#include <gtest/gtest.h>

#include "printing/PrintFileNameRules.h"

namespace cw {
namespace {

constexpr char kTooLong[] = "File name is too long!";
constexpr char kCharacterRule[] = "File names must not contain the characters  / \\ : * ? \" < > |";

// Helpers that pair a message with the kind of box it is shown in.
NameProblem Plain(std::string text) {
  return {MessageKind::kPlain, std::move(text)};
}
NameProblem Error(std::string text) {
  return {MessageKind::kError, std::move(text)};
}

struct TypedCase {
  const char* name;
  std::optional<NameProblem> expected;
};

TEST(PrintFileNameRulesTest, TypedNamesAreCheckedInOrder) {
  const NameProblem pattern_start =
      Error("To use the *+ feature, the first character of the file name must be a * or a +.");
  const NameProblem pattern_place =
      Error("Use * and/or + only in first two positions of file name.");
  // A base name longer than eight characters is too long; otherwise an extension longer than three
  // is reported. `*` and `+` must start the name and fill at most the first two places, so `**`
  // and `++` fail the start rule and `*A+` fails the place rule. An empty name passes at this
  // stage.
  const TypedCase cases[] = {
      {"REPORT.TXT", std::nullopt},
      {"REPORT", std::nullopt},
      {"ABCDEFGH", std::nullopt},
      {"ABCDEFGH.TXT", std::nullopt},
      {"*+", std::nullopt},
      {"+*", std::nullopt},
      {"*TXT", std::nullopt},
      {"+A", std::nullopt},
      {"", std::nullopt},
      {"REPORTFILE1", Plain(kTooLong)},
      {"ABCDEFGHI", Plain(kTooLong)},
      {"ABCDEFGHI.TX", Plain(kTooLong)},
      {"ABCDEFGHIJKLM", Plain(kTooLong)},
      {"A.B.C.D.E.FGH", Plain(kTooLong)},
      {"REP.TEXT", Plain("File extension is too long!")},
      {"A.TXT.TEXT", Plain("File extension is too long!")},
      {"A B", Plain("There must be no blanks in the print-file name.")},
      {"A*", pattern_start},
      {"A+", pattern_start},
      {"**", pattern_start},
      {"++", pattern_start},
      {"AB*", pattern_place},
      {"*A+", pattern_place},
      {"REP+.TXT", pattern_place},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckTypedFileName(c.name), c.expected);
  }
}

TEST(PrintFileNameRulesTest, KeysRefusedWhileTyping) {
  // The terminating null of each string is not visited, since the range loop runs over the
  // string's characters only.
  for (char key : std::string("/\\:?\"<>|=,[]")) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(IsRefusedNameKey(key));
  }
  // `*`, `+`, `.` and blank may be typed; blanks and misplaced patterns are refused later by the
  // name checks.
  for (char key : std::string("*+.AZaz09_-~ ")) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(IsRefusedNameKey(key));
  }
  EXPECT_STREQ(kRefusedNameKeyMessage,
               "Do not use characters  / \\ : ? \" < > | , = [ ] in the print file name");
}

struct ConfirmedCase {
  const char* name;
  bool pdf;
  std::optional<NameProblem> expected;
};

TEST(PrintFileNameRulesTest, ConfirmedNamesAreCheckedInOrder) {
  const NameProblem pdf_refused =
      Error("You may not use the file extension PDF when writing a report to a data or text file.");
  // Surrounding blanks are trimmed before checking, and blank names are refused. Unless the output
  // is PDF, any extension starting with PDF is refused in either case, `A.PDFX` included. After
  // leading `*` or `+`, only the rest of the name is checked and reported as the suffix, so `*A=`
  // reports `A=`.
  const ConfirmedCase cases[] = {
      {"REPORT.TXT", false, std::nullopt},
      {"  REPORT.TXT ", false, std::nullopt},
      {"*", false, std::nullopt},
      {"+", false, std::nullopt},
      {"*+", false, std::nullopt},
      {"*+=", false, std::nullopt},
      {"*TXT", false, std::nullopt},
      {"REPORT.PDF", true, std::nullopt},
      {"", false, Error("The print-to-file name must not be blank.\r")},
      {"   ", false, Error("The print-to-file name must not be blank.\r")},
      {"A B", false, Error("There must be no blanks in the print-file name.\r")},
      {"REPORT.PDF", false, pdf_refused},
      {"report.pdf", false, pdf_refused},
      {"A.PDFX", false, pdf_refused},
      {"A=B", false,
       Error(std::string("The print-to-file name,  A=B,  is not valid.\r") + kCharacterRule)},
      {"A*B", false,
       Error(std::string("The print-to-file name,  A*B,  is not valid.\r") + kCharacterRule)},
      {"[A]", false,
       Error(std::string("The print-to-file name,  [A],  is not valid.\r") + kCharacterRule)},
      {"*A=", false,
       Error(std::string("The print-to-file name suffix,  A=,  is not valid.\r") + kCharacterRule)},
      {"+A*", false,
       Error(std::string("The print-to-file name suffix,  A*,  is not valid.\r") + kCharacterRule)},
  };
  for (const ConfirmedCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.pdf ? " (PDF)" : ""));
    EXPECT_EQ(CheckConfirmedFileName(c.name, c.pdf), c.expected);
  }
}

}  // namespace
}  // namespace cw
