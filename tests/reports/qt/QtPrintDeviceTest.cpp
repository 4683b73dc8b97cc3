/*
 * Runs QtPrintDevice against a PDF file in a temporary folder. A job turns out landscape with a
 * fixed-pitch font, and a two-page report written through TextReportWriter and PrinterReportOutput
 * becomes a PDF with two pages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Env.h"
#include "reports/PrinterReportOutput.h"
#include "reports/TextReportWriter.h"
#include "reports/qt/QtPrintDevice.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

// Overlapping matches are counted too, since each search restarts one byte after the last hit.
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class QtPrintDeviceTest : public ::testing::Test {
 protected:
  // Members initialize in declaration order, and the order matters: pdf_ needs folder_, and
  // device_ needs pdf_.
  testing::TempFolder folder_;
  const std::string pdf_ = folder_.File("report.pdf");
  QtPrintDevice device_{pdf_};
};

TEST_F(QtPrintDeviceTest, JobIsLandscapeAndFitsTheReportWidth) {
  // An unknown printer name still lets the job begin.
  device_.SelectPrinter("no such printer");
  ASSERT_TRUE(device_.BeginJob());
  EXPECT_TRUE(device_.Printing());
  const PrinterMetrics metrics = device_.Metrics();
  EXPECT_GT(metrics.printable_width, metrics.printable_height);
  EXPECT_GT(metrics.pixels_per_inch_y, 0);

  device_.AbortJob();
  EXPECT_FALSE(device_.Printing());
}

TEST_F(QtPrintDeviceTest, ReportFontIsFixedPitch) {
  ASSERT_TRUE(device_.BeginJob());
  device_.SetFontHeight(40);
  // Narrow and wide letters take the same room, so the report's columns line up.
  EXPECT_EQ(device_.TextWidth("iiiiiiiiii"), device_.TextWidth("WWWWWWWWWW"));
  EXPECT_EQ(device_.TextWidth("iiiiiiiiii"), device_.TextWidth("1234567890"));
  EXPECT_GT(device_.TextWidth("W"), 0);
  device_.AbortJob();
}

TEST_F(QtPrintDeviceTest, PrintsAPagedReportIntoThePdfFile) {
  TextReportWriter writer(ReportKind::kClientAuditTrail, "200315",
                          [] { return std::chrono::hours(9); });
  auto output = std::make_unique<PrinterReportOutput>(device_, "", 64);
  // Kept to read the layout after the writer takes ownership; it is used only before End.
  const PrinterReportOutput* layout_source = output.get();
  ASSERT_TRUE(writer.Start(std::move(output)));

  const PrinterLayout layout = layout_source->layout();
  EXPECT_GE(layout.font_height, 1);
  EXPECT_LE((kReportWidth + 2) * device_.TextWidth("A"), device_.Metrics().printable_width);
  EXPECT_EQ(2 * device_.TextWidth("A"), layout.left_margin);

  writer.WriteLine("Client 1000 modified: name \xE9t\xE9");
  // Asking for 64 lines on a 64-line page forces a second page.
  ASSERT_TRUE(writer.EnsureRoom(64));
  writer.WriteLine("second page");
  ASSERT_TRUE(writer.End().ok());
  EXPECT_FALSE(device_.Printing());

  std::string pdf;
  ASSERT_TRUE(Env::Default()->ReadFile(pdf_, &pdf).ok());
  EXPECT_TRUE(pdf.starts_with("%PDF"));
  // The newline after "/Page" keeps "/Type /Pages" out of the count, so only page objects are
  // counted.
  EXPECT_EQ(2, CountOf(pdf, "/Type /Page\n"));
}

}  // namespace
}  // namespace cw
