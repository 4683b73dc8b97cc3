/*
 * Tests printed report output. ComputePrinterLayout derives the line pitch, the bottom of the
 * page, the font height and the margin from the printer's width, height and resolution and the
 * number of lines per page. InstalledPrinterFor maps a chosen printer name to an installed one.
 * TextReportWriter, driving a PrinterReportOutput, draws onto a FakePrintDevice that records each
 * string with its page, position and font height. The fake can refuse a job, stay printing after
 * EndJob, or already be busy. The fixture pins the time format and the writer's clock so that
 * header lines can be predicted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/WorkstationFormats.h"
#include "reports/PrinterLayout.h"
#include "reports/PrinterReportOutput.h"
#include "reports/ReportDestination.h"
#include "reports/TextReportWriter.h"
#include "tests/support/InMemoryEnv.h"

namespace cw {
namespace {

// A fixed-pitch font whose letters are three fifths as wide as it is high.
int WidthOfA(int font_height) {
  // This uses integer arithmetic, so an 83 px font gives letters 83 × 3 / 5 = 49 px wide.
  return font_height * 3 / 5;
}

// ---- Layout -------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  PrinterMetrics metrics;
  int lines_per_page;
  PrinterLayout expected;
};

class ComputePrinterLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ComputePrinterLayoutTest, LaysOutThePage) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(c.expected, ComputePrinterLayout(c.metrics, c.lines_per_page, WidthOfA));
}

// The metrics are width, height and resolution. The pitch is the height divided by the lines, so
// 5100 / 64 = 79, and the bottom is lines × pitch, 64 × 79 = 5056. More than 64 lines counts as
// 64, and a pitch below 1 becomes 1 with the bottom held at the page height.
INSTANTIATE_TEST_SUITE_P(
    Pages, ComputePrinterLayoutTest,
    ::testing::Values(
        // 600 dpi landscape letter: a 10-point font (83 px) fits 134 letters.
        LayoutCase{"TenPointFits", {6600, 5100, 600}, 64, {79, 5056, 83, 98}},
        LayoutCase{"FewerLinesRaiseTheBottom", {6600, 5100, 600}, 30, {79, 2370, 83, 98}},
        LayoutCase{"AtMost64Lines", {6600, 5100, 600}, 100, {79, 5056, 83, 98}},
        // 41 px would exceed pitch + 9 = 19: the font takes the pitch.
        LayoutCase{"FontLoweredToPitch", {2000, 640, 300}, 64, {10, 640, 10, 12}},
        // 134 letters of 83 px need 6566 px; lowered until 134 x 22 <= 3000 (38 x 3/5 = 22).
        LayoutCase{"NarrowPageShrinksFont", {3000, 5100, 600}, 64, {79, 5056, 38, 44}},
        LayoutCase{"TinyPageKeepsAPitchOfOne", {2000, 40, 72}, 64, {1, 40, 10, 12}},
        LayoutCase{"NothingFitsStopsAtOnePixel", {10, 5100, 600}, 64, {79, 5056, 1, 0}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(ComputePrinterLayoutTest, RefusesAPageWithoutLines) {
  // A page of zero lines is refused with invalid_argument rather than giving a layout with no
  // pitch.
  EXPECT_THROW(ComputePrinterLayout({6600, 5100, 600}, 0, WidthOfA), std::invalid_argument);
}

// ---- Printer selection ----------------------------------------------------------

TEST(InstalledPrinterForTest, TakesTheInstalledPrinterAtTheChosenPlace) {
  // The tests expect the chosen name's position in `list` to pick the entry at the same position
  // in `installed`. A name that is absent, or a position past the end of `installed`, gives an
  // empty string, which means the default printer.
  const std::vector<std::string> list = {"Laser", "Plotter", "Laser 2"};
  const std::vector<std::string> installed = {"\\\\srv\\Laser", "Plotter", "\\\\srv\\Laser 2"};
  struct Case {
    std::string chosen;
    std::vector<std::string> installed;
    std::string expected;
  } cases[] = {
      {"Laser", installed, "\\\\srv\\Laser"},
      {"Laser 2", installed, "\\\\srv\\Laser 2"},
      {"laser", installed, ""},             // names are matched as written
      {"Missing", installed, ""},           // not in the list: default printer
      {"Laser 2", {"\\\\srv\\Laser"}, ""},  // printer removed since the list was built
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, InstalledPrinterFor(c.chosen, list, c.installed)) << c.chosen;
  }
}

// ---- Printing a report ------------------------------------------------------------

class FakePrintDevice : public PrintDevice {
 public:
  struct Drawn {
    int page;
    int x;
    int y;
    std::string text;
    int font_height;
    bool operator==(const Drawn&) const = default;
  };

  bool Printing() const override { return printing_; }
  void SelectPrinter(const std::string& name) override { selected = name; }
  // A job always starts on page 1, so each Drawn.page counts from 1.
  bool BeginJob() override {
    if (refuse_job) return false;
    printing_ = true;
    page_ = 1;
    return true;
  }
  PrinterMetrics Metrics() const override { return metrics; }
  void SetFontHeight(int height) override { font_height_ = height; }
  // The fake measures text with the same WidthOfA as the layout tests, so the output's layout and
  // its drawing agree on letter widths.
  int TextWidth(std::string_view text) const override {
    return static_cast<int>(text.size()) * WidthOfA(font_height_);
  }
  void DrawText(int x, int y, std::string_view text) override {
    drawn.push_back({page_, x, y, std::string(text), font_height_});
  }
  void NewPage() override { ++page_; }
  bool EndJob() override {
    // With stuck set, printing_ stays true after the job ends, which imitates a job still running
    // that the output must then abort.
    printing_ = stuck;
    ended = true;
    return true;
  }
  void AbortJob() override {
    printing_ = false;
    aborted = true;
  }

  PrinterMetrics metrics{6600, 5100, 600};
  bool refuse_job = false;
  bool stuck = false;
  std::string selected = "(none)";
  std::vector<Drawn> drawn;
  bool ended = false;
  bool aborted = false;

 private:
  bool printing_ = false;
  int page_ = 0;
  int font_height_ = 0;
};

class PrinterReportTest : public ::testing::Test {
 protected:
  // The long time format is fixed so that header times come out as "09:00:00" whatever the
  // machine's settings are. TearDown puts the saved formats back.
  void SetUp() override {
    saved_formats_ = CurrentWorkstationFormats();
    WorkstationFormats formats;
    formats.long_time_format = "HH:mm:ss";
    SetWorkstationFormats(formats);
  }
  void TearDown() override { SetWorkstationFormats(saved_formats_); }

  // With the date "200315" and a clock that returns 9 hours, the header reads "03/15/2000" and
  // "09:00:00".
  TextReportWriter writer_{ReportKind::kReallocation, "200315",
                           [] { return std::chrono::hours(9); }};
  FakePrintDevice device_;
  WorkstationFormats saved_formats_;
};

TEST_F(PrinterReportTest, DrawsHeaderAndLinesAtTheMarginOneLinePitchApart) {
  ASSERT_TRUE(writer_.Start(std::make_unique<PrinterReportOutput>(device_, "Laser", 64)));
  EXPECT_EQ("Laser", device_.selected);
  writer_.WriteLine("one", /*extra_blank_line=*/true);
  writer_.WriteLine("two");
  ASSERT_TRUE(writer_.End().ok());
  EXPECT_TRUE(device_.ended);
  EXPECT_FALSE(device_.aborted);

  const std::string header =
      ReportHeaderLine(ReportKind::kReallocation, "03/15/2000", "09:00:00", 1);
  // The header is at y 0 and the blank line after it at one pitch, 79. "one" is at 158, and its
  // extra blank line moves down a pitch without drawing anything, so "two" lands at 4 × 79 = 316.
  // Every entry uses the 98 px margin and the 83 px font.
  EXPECT_EQ((std::vector<FakePrintDevice::Drawn>{{1, 98, 0, header, 83},
                                                 {1, 98, 79, "", 83},
                                                 {1, 98, 158, "one", 83},
                                                 {1, 98, 316, "two", 83}}),
            device_.drawn);
}

TEST_F(PrinterReportTest, NarrowPrinterGetsASmallerFontAndMargin) {
  device_.metrics = {3000, 5100, 600};
  ASSERT_TRUE(writer_.Start(std::make_unique<PrinterReportOutput>(device_, "", 64)));
  ASSERT_TRUE(writer_.End().ok());
  ASSERT_FALSE(device_.drawn.empty());
  // These are the same font and margin as the NarrowPageShrinksFont layout case, so the output
  // uses ComputePrinterLayout's result.
  EXPECT_EQ(38, device_.drawn[0].font_height);
  EXPECT_EQ(44, device_.drawn[0].x);
  EXPECT_LE(134 * WidthOfA(device_.drawn[0].font_height), 3000);
}

TEST_F(PrinterReportTest, PageBreakStartsANewSheetWithItsHeaderAtTheTop) {
  ASSERT_TRUE(writer_.Start(std::make_unique<PrinterReportOutput>(device_, "", 10)));
  // 10 lines of 79 px: the bottom is 790 and a break comes within 4 lines of it.
  writer_.WriteLine("a");
  writer_.WriteLine("b");
  EXPECT_FALSE(writer_.EnsureRoom(2));  // 4 lines used + 2 = 6 = 10 - 4
  // 4 + 3 = 7 exceeds 6, so a new page starts and EnsureRoom returns true.
  EXPECT_TRUE(writer_.EnsureRoom(3));
  ASSERT_TRUE(writer_.End().ok());
  // Page 1 holds the header, the blank line, "a" and "b". The fifth and sixth entries are on page
  // 2, starting with its header at the top.
  ASSERT_EQ(6u, device_.drawn.size());
  EXPECT_EQ(2, device_.drawn[4].page);
  EXPECT_EQ(0, device_.drawn[4].y);
  EXPECT_EQ(ReportHeaderLine(ReportKind::kReallocation, "03/15/2000", "09:00:00", 2),
            device_.drawn[4].text);
}

TEST_F(PrinterReportTest, StartFailsWhenThePrinterCannotBePrepared) {
  device_.refuse_job = true;
  EXPECT_FALSE(writer_.Start(std::make_unique<PrinterReportOutput>(device_, "", 64)));
  EXPECT_FALSE(writer_.running());
  EXPECT_TRUE(device_.drawn.empty());

  // A device already busy with a job is left alone.
  device_.refuse_job = false;
  device_.selected = "(none)";
  // The test starts a job itself, so the device is already printing. Start must then fail before
  // it selects a printer, which is why selected keeps "(none)".
  ASSERT_TRUE(device_.BeginJob());
  EXPECT_FALSE(writer_.Start(std::make_unique<PrinterReportOutput>(device_, "", 64)));
  EXPECT_EQ("(none)", device_.selected);
}

TEST_F(PrinterReportTest, JobStillRunningAfterItsEndIsAbortedAndReported) {
  device_.stuck = true;
  ASSERT_TRUE(writer_.Start(std::make_unique<PrinterReportOutput>(device_, "", 64)));
  // End reports failure, and the device ends up aborted and no longer printing.
  EXPECT_FALSE(writer_.End().ok());
  EXPECT_TRUE(device_.aborted);
  EXPECT_FALSE(device_.Printing());
}

TEST_F(PrinterReportTest, DestinationPicksThePrinterOrThePrintFile) {
  testing::InMemoryEnv env;
  // The first field of the destination chooses the printer when true and the print file when
  // false. The in-memory environment shows whether the file was written.
  ASSERT_TRUE(writer_.Start(MakeReportOutput({true, "Laser", "/print/x.txt"}, env, device_, 64)));
  ASSERT_TRUE(writer_.End().ok());
  EXPECT_EQ("Laser", device_.selected);
  EXPECT_FALSE(env.FileExists("/print/x.txt"));

  device_.drawn.clear();
  ASSERT_TRUE(writer_.Start(MakeReportOutput({false, "Laser", "/print/x.txt"}, env, device_, 64)));
  ASSERT_TRUE(writer_.End().ok());
  EXPECT_TRUE(device_.drawn.empty());
  EXPECT_TRUE(env.FileExists("/print/x.txt"));
}

}  // namespace
}  // namespace cw
