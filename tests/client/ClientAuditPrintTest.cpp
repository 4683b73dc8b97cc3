/*
 * Prints the audit trail to a generated text file, to a PDF through a component copied beside the
 * program, and checks that cancelling the choices writes nothing.
 */
#include "tests/client/ClientAuditPrintFixture.h"

namespace cw::testing {
namespace {

using ClientAuditPrintTest = ClientAuditPrintFixture;

TEST_F(ClientAuditPrintTest, TheTrailGoesIntoATextFileWithAGeneratedName) {
  // Format item 0 of "DataOrTextRG" gives a plain text report.
  Exit([](TPrntDefF& choices) { ChooseGeneratedFile(choices, 0); });
  const std::string text = Read(OnlyReport());
  EXPECT_NE(std::string::npos, text.find("CASEWRIGHT CLIENT AUDIT TRAIL"));
  size_t after = 0;
  for (const std::string& line : values_.client_audit_list) {
    // Each audit line must end in CR LF. Each search starts at the previous match, so the lines
    // must keep their order.
    const size_t at = text.find(line + "\r\n", after);
    ASSERT_NE(std::string::npos, at) << line;
    after = at;
  }
  // Printing to the file keeps the chosen folder as the default in the host settings.
  EXPECT_EQ(reports_.path(), environment_->settings().ReadHostValue("DefPrintToFilePath"));
}

TEST_F(ClientAuditPrintTest, TheTrailGoesIntoAPdfThroughTheComponentBesideTheProgram) {
  // The PDF item uses a component it expects to find in the program folder under this name; the
  // file comes from a build-defined path.
  std::filesystem::copy_file(CASEWRIGHT_TEST_PDF_COMPONENT,
                             values_.program_folder + "/PDFWRITE.DLL");
  Exit([](TPrntDefF& choices) { ChooseGeneratedFile(choices, kPdfItem); });
  // A PDF file always begins with "%PDF".
  EXPECT_EQ("%PDF", Read(OnlyReport()).substr(0, 4));
}

TEST_F(ClientAuditPrintTest, CancelledChoicesPrintNothing) {
  Exit([](TPrntDefF& choices) {
    QTest::mouseClick(choices.findChild<QPushButton*>("CancelBB"), Qt::LeftButton);
  });
  EXPECT_TRUE(std::filesystem::is_empty(reports_.path()));
}

}  // namespace
}  // namespace cw::testing
