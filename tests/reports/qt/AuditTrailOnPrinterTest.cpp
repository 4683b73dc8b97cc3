// The client audit trail printed on a real print queue: a scheduler of the
// system's print service with a queue that turns every job into a PDF file,
// read back as text with the PDF tools. Needs root and the packages the queue script names; the
// test is skipped, saying why, where they are missing.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/Env.h"
#include "records/FileDates.h"
#include "reports/ClientAuditTrailReport.h"
#include "reports/ReportDestination.h"
#include "reports/qt/QtPrintDevice.h"
#include "tests/support/PdfPrintQueue.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

constexpr char kQueue[] = "CasewrightTestPDF";
constexpr char kWorkingDate[] = "460308";  // a file date: 8 March 2026

using testing::CommandResult;
using testing::PdfPrintQueue;
using testing::RunCommand;

class AuditTrailOnPrinterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_folder_ = new testing::TempFolder;
    queue_ = new PdfPrintQueue(CASEWRIGHT_CUPS_PDF_QUEUE, kQueue, out_folder_->path());
  }
  static void TearDownTestSuite() {
    delete queue_;
    delete out_folder_;
  }

  void SetUp() override {
    if (!queue_->skip_reason().empty()) GTEST_SKIP() << queue_->skip_reason();
    ASSERT_EQ("", queue_->error());
  }

  static QStringList PdfFiles() { return queue_->PdfFiles(); }

  static testing::TempFolder* out_folder_;
  static PdfPrintQueue* queue_;
};

testing::TempFolder* AuditTrailOnPrinterTest::out_folder_ = nullptr;
PdfPrintQueue* AuditTrailOnPrinterTest::queue_ = nullptr;

// The first line of `page` that holds any text.
QString FirstLine(const QString& page) {
  for (const QString& line : page.split('\n')) {
    if (!line.trimmed().isEmpty()) return line;
  }
  return {};
}

TEST_F(AuditTrailOnPrinterTest, PrintsEveryLineOnLandscapePagesWithHeaders) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 70; ++i) {
    lines.push_back("Client 1000 changed: address line " + std::to_string(i) + " of " +
                    std::to_string(i * 7) + " Rue du Caf\xE9");
  }

  QtPrintDevice device;
  ReportDestination destination;
  destination.printer = kQueue;
  const Status printed = PrintClientAuditTrail(
      lines, kWorkingDate,
      MakeReportOutput(destination, *Env::Default(), device, kAuditTrailLinesPerPage),
      [] { return std::chrono::hours(15) + std::chrono::minutes(5) + std::chrono::seconds(7); });
  ASSERT_TRUE(printed.ok()) << printed.ToString();
  ASSERT_TRUE(queue_->WaitUntilEmpty()) << "the job never left the queue " << kQueue;

  const QStringList files = PdfFiles();
  ASSERT_EQ(1, files.size()) << files.join(", ").toStdString();
  const CommandResult text = RunCommand("pdftotext", {"-layout", files[0], "-"});
  ASSERT_EQ(0, text.exit_code) << text.output.toStdString();

  // Pages end with a form feed.
  QStringList pages = text.output.split('\f');
  while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
    pages.removeLast();
  ASSERT_EQ(2, pages.size()) << text.output.toStdString();
  const std::string date = DisplayDateFromFileDate(kWorkingDate, /*quiet=*/true);
  for (int page = 1; page <= 2; ++page) {
    EXPECT_EQ("Printed on " + date + " at 3:05:07 PM CASEWRIGHT CLIENT AUDIT TRAIL page " +
                  std::to_string(page),
              FirstLine(pages[page - 1]).simplified().toStdString());
  }

  // Every line once, in order, the first on the first page and the last on the second.
  const QString all = text.output.simplified();
  qsizetype from = 0;
  for (const std::string& line : lines) {
    const QString expected = QString::fromStdString(Cp1252ToUtf8(line));
    const qsizetype at = all.indexOf(expected, from);
    ASSERT_NE(-1, at) << "missing or out of order: " << line;
    from = at + expected.size();
  }
  EXPECT_TRUE(pages[0].contains("address line 1 of 7 "));
  EXPECT_TRUE(pages[1].contains("address line 70 of 490 "));

  // Landscape: the lines run along the long side of the sheet. The queue may
  // hand back a portrait sheet with the text turned, as a printer prints it.
  const CommandResult boxes =
      RunCommand("pdftotext", {"-bbox", "-f", "1", "-l", "1", files[0], "-"});
  ASSERT_EQ(0, boxes.exit_code) << boxes.output.toStdString();
  const QRegularExpressionMatch sheet =
      QRegularExpression(R"re(<page width="([\d.]+)" height="([\d.]+)")re").match(boxes.output);
  const QRegularExpressionMatch title =
      QRegularExpression(
          R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">CASEWRIGHT<)re")
          .match(boxes.output);
  ASSERT_TRUE(sheet.hasMatch() && title.hasMatch()) << boxes.output.toStdString();
  const bool wide_sheet = sheet.captured(1).toDouble() > sheet.captured(2).toDouble();
  const bool turned_text = title.captured(4).toDouble() - title.captured(2).toDouble() >
                           title.captured(3).toDouble() - title.captured(1).toDouble();
  EXPECT_NE(wide_sheet, turned_text) << "the report is not printed landscape:\n"
                                     << boxes.output.toStdString();
}

}  // namespace
}  // namespace cw
