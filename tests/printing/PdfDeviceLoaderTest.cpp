/*
 * Loads the PDF print device from the test program folder, prints a short report through it into a
 * PDF file and checks what the file holds. A second test sets up a program folder holding no
 * component, a file that is not a library, or another library, and checks that loading returns
 * null and an error message that starts and ends as expected. `PdfText` lets the first test also
 * check the printed words whenever `pdftotext` is on the path.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <filesystem>

#include "printing/PdfComponent.h"
#include "reports/PrinterReportOutput.h"
#include "reports/TextReportWriter.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

using testing::TempFolder;

// The text of `pdf` as laid out on its pages, or nothing when the tool that
// reads it is not installed.
std::optional<std::string> PdfText(const std::string& pdf) {
  // Returning nothing here, rather than failing, lets the text check below be skipped on machines
  // without the reader.
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) return std::nullopt;
  QProcess reader;
  // `-layout` keeps the lines as placed on the page, so each report line stays whole; `-` sends
  // the text to standard output, which is read back below.
  reader.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  EXPECT_TRUE(reader.waitForFinished());
  return reader.readAllStandardOutput().toStdString();
}

TEST(PdfDeviceLoaderTest, ComponentBesideTheProgramPrintsIntoThePdfFile) {
  TempFolder folder;
  const std::string pdf = folder.File("audit trail.pdf");
  std::string error;
  std::unique_ptr<PrintDevice> device = LoadPdfDevice(CASEWRIGHT_TEST_PROGRAM_FOLDER, pdf, &error);
  ASSERT_NE(device, nullptr) << error;

  // The clock callback always returns nine hours, so the report never depends on the time the test
  // runs.
  TextReportWriter writer(ReportKind::kClientAuditTrail, "200315",
                          [] { return std::chrono::hours(9); });
  ASSERT_TRUE(writer.Start(std::make_unique<PrinterReportOutput>(*device, "", 64)));
  writer.WriteLine("Client 1000 modified: Last Name Smith");
  // The check below expects these two single bytes to come out as the letter é in the extracted
  // text.
  writer.WriteLine("Client 1001 added: Jones \xE9t\xE9");
  ASSERT_TRUE(writer.End().ok());
  // The device is released before the file is read back, so the checks see the file as it stands
  // once the device is gone.
  device.reset();

  std::string contents;
  ASSERT_TRUE(Env::Default()->ReadFile(pdf, &contents).ok());
  EXPECT_TRUE(contents.starts_with("%PDF"));
  // Only the `%PDF` start is checked when `pdftotext` is missing.
  if (const std::optional<std::string> text = PdfText(pdf)) {
    EXPECT_NE(text->find("Client 1000 modified: Last Name Smith"), std::string::npos) << *text;
    EXPECT_NE(text->find("Client 1001 added: Jones \u00E9t\u00E9"), std::string::npos) << *text;
  }
}

// One way of filling the program folder, with the expected start and end of the error message.
struct LoadFailureCase {
  const char* name;
  const char* component_source;  // copied in as "pdfwrite.dll"; nullptr: none
  const char* contents;          // written as the component when there is no source
  const char* error_start;
  const char* error_end;
};

TEST(PdfDeviceLoaderTest, WhatIsNotTheComponentIsRefusedWithTheReason) {
  // Three cases: an empty folder, a file holding plain text under the component's name, and a real
  // library of another kind copied in.
  const LoadFailureCase cases[] = {
      {"no component", nullptr, nullptr, "The PDF component ", "/PDFWRITE.DLL is missing."},
      {"not a library", nullptr, "PDFWRITE", "The PDF component cannot be loaded: ", ""},
      {"another library", CASEWRIGHT_TEST_OTHER_LIBRARY, nullptr, "The file ",
       "/pdfwrite.dll is not Casewright's PDF component."},
  };
  for (const LoadFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, so a file written by an earlier case never shows up in a
    // later one.
    TempFolder program_folder;
    const std::string component = program_folder.File("pdfwrite.dll");
    // With neither a source nor contents, the folder is left with no component at all.
    if (c.component_source != nullptr) {
      std::filesystem::copy_file(c.component_source, component);
    } else if (c.contents != nullptr) {
      ASSERT_TRUE(Env::Default()->WriteFile(component, c.contents).ok());
    }
    std::string error;
    EXPECT_EQ(LoadPdfDevice(program_folder.path(), program_folder.File("out.pdf"), &error),
              nullptr);
    EXPECT_TRUE(error.starts_with(c.error_start)) << error;
    // An empty `error_end` matches any ending, so the "not a library" case checks only the start
    // of the message.
    EXPECT_TRUE(error.ends_with(c.error_end)) << error;
  }
}

}  // namespace
}  // namespace cw
