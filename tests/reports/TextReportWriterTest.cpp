/*
 * Drives TextReportWriter through a TextFileReportOutput on an in-memory file system and reads the
 * print file back line by line. A report opens with a header line and an empty line, every line
 * ends in CR LF, and the report is added after whatever the file already holds. EnsureRoom starts
 * a new page when the lines used plus the room asked would reach into the page's last four lines,
 * and it fills the old page with empty lines first. Start, End and the destructor are checked
 * against misuse and against a file that fails, and the client audit trail is printed both ways.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/WorkstationFormats.h"
#include "reports/ClientAuditTrailReport.h"
#include "reports/TextFileReportOutput.h"
#include "reports/TextReportWriter.h"
#include "tests/support/FaultInjectingEnv.h"
#include "tests/support/InMemoryEnv.h"

namespace cw {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

constexpr char kPath[] = "/print/GL.TXT";
constexpr char kFileDate[] = "200315";  // 15 March 2000

// Splits on CR LF, and trailing text without CR LF is recorded as a failure, so every test also
// checks that each line was ended; empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text does not end with CR LF: " << text.substr(start);
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The audit-trail header with the date the writer shows for kFileDate, so the tests vary only the
// time and the page.
std::string Header(const std::string& time, int page) {
  return ReportHeaderLine(ReportKind::kClientAuditTrail, "03/15/2000", time, page);
}

class TextReportWriterTest : public ::testing::Test {
 protected:
  // Installs fixed formats so the header time reads "14:00:00" on any machine; the previous
  // formats are saved first because they are held outside the fixture and TearDown must put them
  // back.
  void SetUp() override {
    saved_formats_ = CurrentWorkstationFormats();
    WorkstationFormats formats;
    formats.short_date_format = "M/d/yyyy";
    formats.date_separator = '/';
    formats.long_time_format = "HH:mm:ss";
    formats.time_separator = ':';
    SetWorkstationFormats(formats);
  }
  void TearDown() override { SetWorkstationFormats(saved_formats_); }

  std::unique_ptr<TextReportWriter> Writer(ReportKind kind = ReportKind::kClientAuditTrail) {
    // The clock reads now_ through this on each call, so a test can move the time between pages.
    return std::make_unique<TextReportWriter>(kind, kFileDate, [this] { return now_; });
  }
  std::unique_ptr<ReportOutput> FileOutput(Env& env, int lines_per_page = 64) {
    return std::make_unique<TextFileReportOutput>(env, kPath, lines_per_page);
  }
  std::vector<std::string> FileLines() {
    std::string text;
    EXPECT_TRUE(env_.ReadFile(kPath, &text).ok());
    return SplitLines(text);
  }

  testing::InMemoryEnv env_;
  // Fourteen hours after midnight, which HH:mm:ss shows as "14:00:00".
  seconds now_ = hours(14);
  WorkstationFormats saved_formats_;
};

TEST_F(TextReportWriterTest, WritesHeaderEmptyLineAndTextIntoANewFile) {
  auto writer = Writer(ReportKind::kReallocation);
  ASSERT_TRUE(writer->Start(FileOutput(env_)));
  writer->WriteLine("first");
  // Byte 0xE9 must reach the file unchanged.
  writer->WriteLine("second \xE9");
  ASSERT_TRUE(writer->End().ok());
  // End leaves the writer stopped, the state Start needs, since a second Start on a running writer
  // throws.
  EXPECT_FALSE(writer->running());

  std::string text;
  ASSERT_TRUE(env_.ReadFile(kPath, &text).ok());
  EXPECT_EQ(ReportHeaderLine(ReportKind::kReallocation, "03/15/2000", "14:00:00", 1) +
                "\r\n\r\nfirst\r\nsecond \xE9\r\n",
            text);
}

TEST_F(TextReportWriterTest, AddsTheReportAfterWhatTheFileHolds) {
  ASSERT_TRUE(env_.CreateDirectories("/print").ok());
  // The earlier content ends in CR LF, so the new header follows it as a line of its own.
  ASSERT_TRUE(env_.WriteFile(kPath, "earlier report\r\n").ok());
  auto writer = Writer();
  ASSERT_TRUE(writer->Start(FileOutput(env_)));
  writer->WriteLine("new");
  ASSERT_TRUE(writer->End().ok());
  EXPECT_EQ((std::vector<std::string>{"earlier report", Header("14:00:00", 1), "", "new"}),
            FileLines());
}

TEST_F(TextReportWriterTest, ExtraBlankLineIsWrittenAndCounted) {
  auto writer = Writer();
  ASSERT_TRUE(writer->Start(FileOutput(env_, 10)));
  writer->WriteLine("a", /*extra_blank_line=*/true);
  // Header, empty line, "a", empty line: 4 lines used; room for 2 more leaves
  // 6 = 10 - 4, which still fits.
  EXPECT_FALSE(writer->EnsureRoom(2));
  writer->WriteLine("b", /*extra_blank_line=*/true);
  // 6 lines used plus 1 asked is 7, past 10 - 4 = 6, so the page breaks: four empty lines fill it
  // to 10, and page 2 opens with its header and empty line.
  EXPECT_TRUE(writer->EnsureRoom(1));
  ASSERT_TRUE(writer->End().ok());
  EXPECT_EQ((std::vector<std::string>{Header("14:00:00", 1), "", "a", "", "b", "", "", "", "", "",
                                      Header("14:00:00", 2), ""}),
            FileLines());
}

// One EnsureRoom case on a 64-line page, where breaks says whether page 1 must end there.
struct RoomCase {
  const char* name;
  int lines_written;  // after the header and its empty line
  int room_asked;
  bool breaks;
};

class EnsureRoomTest : public TextReportWriterTest,
                       public ::testing::WithParamInterface<RoomCase> {};

// The page breaks when 2 + lines_written + room_asked exceeds 64 - 4 = 60. A break pads page 1 to
// 64 lines and adds the header and empty line of page 2, 66 lines in all, with the new header at
// index 64.
TEST_P(EnsureRoomTest, BreaksOnlyWithinFourLinesOfTheBottom) {
  const RoomCase& c = GetParam();
  auto writer = Writer();
  ASSERT_TRUE(writer->Start(FileOutput(env_, 64)));
  for (int i = 0; i < c.lines_written; ++i)
    writer->WriteLine("x");
  EXPECT_EQ(c.breaks, writer->EnsureRoom(c.room_asked));
  EXPECT_EQ(c.breaks ? 2 : 1, writer->page_number());
  ASSERT_TRUE(writer->End().ok());
  const std::vector<std::string> lines = FileLines();
  if (c.breaks) {
    ASSERT_EQ(66u, lines.size());
    EXPECT_EQ(Header("14:00:00", 2), lines[64]);
  } else {
    EXPECT_EQ(static_cast<size_t>(2 + c.lines_written), lines.size());
  }
}

// 55 lines give 2 + 55 + 4 = 61, 59 lines with nothing asked give 61, and 59 asked on a fresh page
// also give 61, each past 60.
INSTANTIATE_TEST_SUITE_P(
    Positions, EnsureRoomTest,
    ::testing::Values(RoomCase{"FreshPage", 0, 4, false},
                      RoomCase{"EndsExactlyFourAboveBottom", 54, 4, false},  // 2+54+4 = 60
                      RoomCase{"OneLineTooMany", 55, 4, true},
                      RoomCase{"NoRoomAskedStillKeepsFourClear", 59, 0, true},
                      RoomCase{"LargeRequestOnFreshPage", 0, 59, true}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return info.param.name; });

TEST_F(TextReportWriterTest, OverfullPageIsNotPaddedBeforeItsBreak) {
  // A caller that never asks for room writes past the bottom; the break then
  // adds no empty lines and the next page still starts with its header.
  auto writer = Writer();
  // 2 + 10 = 12 lines go onto an 8-line page, already past its bottom, so page 2's header lands at
  // index 12, right after the last x.
  ASSERT_TRUE(writer->Start(FileOutput(env_, 8)));
  for (int i = 0; i < 10; ++i)
    writer->WriteLine("x");
  EXPECT_TRUE(writer->EnsureRoom(1));
  ASSERT_TRUE(writer->End().ok());
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(14u, lines.size());
  EXPECT_EQ(Header("14:00:00", 2), lines[12]);
}

TEST_F(TextReportWriterTest, EachPageHeaderShowsTheTimeItWasWritten) {
  auto writer = Writer();
  ASSERT_TRUE(writer->Start(FileOutput(env_, 8)));
  // The clock moves after page 1's header is written, so only page 2 shows 15:00.
  now_ = hours(15);
  // 2 + 5 = 7 exceeds 8 - 4 = 4, so page 1 is filled to eight lines and page 2 starts at index 8.
  ASSERT_TRUE(writer->EnsureRoom(5));
  ASSERT_TRUE(writer->End().ok());
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(10u, lines.size());
  EXPECT_EQ(Header("14:00:00", 1), lines[0]);
  EXPECT_EQ(Header("15:00:00", 2), lines[8]);
}

TEST_F(TextReportWriterTest, SecondReportStartsAgainAtPageOne) {
  auto writer = Writer();
  ASSERT_TRUE(writer->Start(FileOutput(env_, 8)));
  // 2 + 8 exceeds 4, so asking for a whole page breaks.
  ASSERT_TRUE(writer->EnsureRoom(8));
  EXPECT_EQ(2, writer->page_number());
  ASSERT_TRUE(writer->End().ok());

  // The second report is appended after page 2's header and empty line, at index 10, with no
  // padding of page 2.
  ASSERT_TRUE(writer->Start(FileOutput(env_, 8)));
  EXPECT_EQ(1, writer->page_number());
  ASSERT_TRUE(writer->End().ok());
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(12u, lines.size());
  EXPECT_EQ(Header("14:00:00", 1), lines[10]);
}

TEST_F(TextReportWriterTest, DestroyingARunningWriterStillWritesTheReport) {
  {
    auto writer = Writer();
    ASSERT_TRUE(writer->Start(FileOutput(env_)));
    writer->WriteLine("kept");
  }
  EXPECT_EQ((std::vector<std::string>{Header("14:00:00", 1), "", "kept"}), FileLines());
}

TEST_F(TextReportWriterTest, MisuseFailsLoudly) {
  auto writer = Writer();
  EXPECT_THROW(writer->WriteLine("x"), std::logic_error);
  EXPECT_THROW(writer->EnsureRoom(1), std::logic_error);
  // End on a writer that never started is not an error.
  EXPECT_TRUE(writer->End().ok());
  ASSERT_TRUE(writer->Start(FileOutput(env_)));
  EXPECT_THROW(writer->Start(FileOutput(env_)), std::logic_error);
  // An output of 4 lines a page is refused when it is built, while the 8 lines used above are
  // accepted.
  EXPECT_THROW(TextFileReportOutput(env_, kPath, 4), std::invalid_argument);
}

// ---- Failures of the print file ---------------------------------------------

TEST_F(TextReportWriterTest, StartFailsWhenTheFileCannotBeWritten) {
  // With writes failing as on a full disk, Start returns false, the writer stays stopped, and the
  // earlier line is left as it was.
  ASSERT_TRUE(env_.CreateDirectories("/print").ok());
  ASSERT_TRUE(env_.WriteFile(kPath, "earlier\r\n").ok());
  testing::FaultInjectingEnv faulty(&env_);
  faulty.SetDiskFull(true);
  auto writer = Writer();
  EXPECT_FALSE(writer->Start(FileOutput(faulty)));
  EXPECT_FALSE(writer->running());
  EXPECT_EQ((std::vector<std::string>{"earlier"}), FileLines());
}

TEST_F(TextReportWriterTest, StartFailsWhenTheFileCannotBeRead) {
  ASSERT_TRUE(env_.CreateDirectories("/print").ok());
  ASSERT_TRUE(env_.WriteFile(kPath, "earlier\r\n").ok());
  testing::FaultInjectingEnv faulty(&env_);
  // Failing reads alone also make Start fail, so Start reads the existing print file as well as
  // writing it.
  faulty.SetReadsFail(true);
  auto writer = Writer();
  EXPECT_FALSE(writer->Start(FileOutput(faulty)));
  EXPECT_EQ((std::vector<std::string>{"earlier"}), FileLines());
}

TEST_F(TextReportWriterTest, FailedFinalWriteIsReportedAndKeepsTheEarlierFile) {
  ASSERT_TRUE(env_.CreateDirectories("/print").ok());
  ASSERT_TRUE(env_.WriteFile(kPath, "earlier\r\n").ok());
  testing::FaultInjectingEnv faulty(&env_);
  auto writer = Writer();
  ASSERT_TRUE(writer->Start(FileOutput(faulty)));
  // The line is accepted while the disk is fine, but the fault set before End keeps it out of the
  // file, and End still stops the writer.
  writer->WriteLine("lost");
  faulty.SetDiskFull(true);
  EXPECT_FALSE(writer->End().ok());
  EXPECT_FALSE(writer->running());
  faulty.SetDiskFull(false);
  EXPECT_EQ((std::vector<std::string>{"earlier"}), FileLines());
}

// ---- The client audit trail -----------------------------------------------------

std::vector<std::string> AuditLines(int count) {
  // Distinct lines, none of them empty, so lost, doubled or reordered lines can be told apart from
  // page padding.
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back("audit line " + std::to_string(i));
  return lines;
}

TEST_F(TextReportWriterTest, ShortAuditTrailFitsOnePageWithoutRoomCheck) {
  auto writer = Writer();
  // Three lines use 5 of the 64, far above the last four, so no break appears.
  ASSERT_TRUE(writer->Start(FileOutput(env_, kAuditTrailLinesPerPage)));
  WriteClientAuditTrail(*writer, AuditLines(3));
  EXPECT_EQ(1, writer->page_number());
  ASSERT_TRUE(writer->End().ok());
  EXPECT_EQ((std::vector<std::string>{Header("14:00:00", 1), "", "audit line 0", "audit line 1",
                                      "audit line 2"}),
            FileLines());
}

TEST_F(TextReportWriterTest, LongAuditTrailFillsEachPageToExactly64Lines) {
  const std::vector<std::string> audit = AuditLines(200);
  auto writer = Writer();
  ASSERT_TRUE(writer->Start(FileOutput(env_, kAuditTrailLinesPerPage)));
  WriteClientAuditTrail(*writer, audit);
  ASSERT_TRUE(writer->End().ok());

  const std::vector<std::string> lines = FileLines();
  std::vector<std::string> text_lines;
  int pages = 0;
  // Walks the file in 64-line pages, checks each page's header and empty line, and gathers the
  // non-empty lines after them for comparison with the input.
  for (size_t page_start = 0; page_start < lines.size(); page_start += 64) {
    ++pages;
    EXPECT_EQ(Header("14:00:00", pages), lines[page_start]);
    EXPECT_EQ("", lines[page_start + 1]);
    const size_t page_end = std::min(lines.size(), page_start + 64);
    for (size_t i = page_start + 2; i < page_end; ++i) {
      if (!lines[i].empty()) text_lines.push_back(lines[i]);
    }
    // Only a full page is checked for its empty bottom; the last page, 2 + 32 lines, ends where
    // the report ends.
    if (page_end == page_start + 64) {
      // The room check after every second line leaves the page's last four
      // lines (at least) empty.
      for (size_t i = page_end - 4; i < page_end; ++i)
        EXPECT_EQ("", lines[i]) << i;
    }
  }
  // 200 lines at 56 a page fill three pages with 168 and put 32 on the fourth.
  EXPECT_EQ(audit, text_lines);
  EXPECT_EQ(4, pages);  // 56 text lines a page: the check comes after every second line
}

TEST_F(TextReportWriterTest, PrintingAnAuditTrailAsAReportOfItsOwn) {
  // An empty list prints nothing, not even a header.
  EXPECT_TRUE(PrintClientAuditTrail({}, kFileDate, FileOutput(env_), [this] { return now_; }).ok());
  EXPECT_FALSE(env_.FileExists(kPath));

  // An output that cannot be prepared is a failure with nothing printed.
  testing::FaultInjectingEnv faulty(&env_);
  faulty.SetDiskFull(true);
  EXPECT_FALSE(PrintClientAuditTrail(AuditLines(2), kFileDate, FileOutput(faulty), [this] {
                 return now_;
               }).ok());
  EXPECT_FALSE(env_.FileExists(kPath));

  // With a working output, the trail becomes one page with a header, an empty line and both lines.
  ASSERT_TRUE(PrintClientAuditTrail(AuditLines(2), kFileDate, FileOutput(env_), [this] {
                return now_;
              }).ok());
  EXPECT_EQ((std::vector<std::string>{Header("14:00:00", 1), "", "audit line 0", "audit line 1"}),
            FileLines());
}

}  // namespace
}  // namespace cw
