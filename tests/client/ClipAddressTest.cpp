#include <gtest/gtest.h>

#include <set>
#include <string>

#include "client/ClipAddress.h"
#include "tests/support/FaultInjectingEnv.h"
#include "tests/support/InMemoryEnv.h"

namespace cw {
namespace {

constexpr char kPath[] = "/data/addrclip.01";

TClipAddress SmithClip() {
  return {"Ann",         "Smith",    "c/o Legal Dept.", "1 Main Street", "Suite 4",
          "Springfield", "IL 62701", "555-0100",        "555-0101"};
}

// `value` padded with blanks to `width`.
std::string Padded(const std::string& value, std::size_t width) {
  // Callers pass values no longer than width, since a size_t subtraction would otherwise wrap to a
  // huge count.
  return value + std::string(width - value.size(), ' ');
}

TEST(ClipAddressTest, FileTextHasNineLinesPaddedToTheirWidths) {
  const std::string expected =
      Padded("Ann", 30) + "\r\n" + Padded("Smith", 40) + "\r\n" + Padded("c/o Legal Dept.", 60) +
      "\r\n" + Padded("1 Main Street", 60) + "\r\n" + Padded("Suite 4", 60) + "\r\n" +
      Padded("Springfield", 30) + "\r\n" + Padded("IL 62701", 30) + "\r\n" +
      Padded("555-0100", 20) + "\r\n" + Padded("555-0101", 20) + "\r\n";
  EXPECT_EQ(expected, ClipFileText(SmithClip()));
}

TEST(ClipAddressTest, LongValueIsWrittenWholeAndReadCutToItsWidth) {
  TClipAddress clip;
  clip.first_name = std::string(35, 'F');
  const std::string text = ClipFileText(clip);
  // Writing never cuts: 35 characters plus CRLF fill the first 37 bytes, and only reading cuts the
  // value to 30.
  EXPECT_EQ(std::string(35, 'F') + "\r\n", text.substr(0, 37));
  const std::optional<TClipAddress> read = ParseClipFile(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(30, 'F'), read->first_name);
}

TEST(ClipAddressTest, WrittenClipReadsBackPaddedToItsWidths) {
  testing::InMemoryEnv env;
  ASSERT_TRUE(WriteClipFile(env, kPath, SmithClip()).ok());
  std::optional<TClipAddress> read;
  ASSERT_TRUE(ReadClipFile(env, kPath, &read).ok());
  ASSERT_TRUE(read);
  // PaddedToWidths pads the written values the way a read does, so a round trip compares equal to
  // it.
  EXPECT_EQ(PaddedToWidths(SmithClip()), *read);
  EXPECT_EQ(Padded("Smith", 40), read->last_name);
  // Nothing is left beside the file.
  EXPECT_EQ(std::set<std::string>{kPath}, env.FilePaths());
}

TEST(ClipAddressTest, MissingFileIsCreatedEmptyAndHoldsNoClip) {
  testing::InMemoryEnv env;
  // /data must exist for the read to create the empty file there.
  ASSERT_TRUE(env.CreateDirectories("/data").ok());
  std::optional<TClipAddress> read = SmithClip();
  // A missing file is created empty and reads as success with no clip, and read is reset even
  // though it started filled.
  ASSERT_TRUE(ReadClipFile(env, kPath, &read).ok());
  EXPECT_FALSE(read);
  // The output is preset to "x", so an untouched output would show up.
  std::string contents = "x";
  ASSERT_TRUE(env.ReadFile(kPath, &contents).ok());
  EXPECT_EQ("", contents);
}

TEST(ClipAddressTest, FileTextsAsTheyAreRead) {
  const std::string blank30(30, ' ');
  // Parse rules covered: empty text holds no clip, while other text holds one. Missing lines
  // become blanks and a bare LF ends a line. Control characters do not survive, with the tab and
  // NUL in "A\tn\0n" turned into blanks. Long lines are cut, and lines after the ninth are
  // ignored.
  struct Case {
    const char* name;
    std::string text;
    bool holds_clip;
    std::string first_name;
    std::string last_name;
    std::string phone_2;
  } cases[] = {
      {"empty file", "", false, "", "", ""},
      {"one empty line", "\r\n", true, blank30, std::string(40, ' '), std::string(20, ' ')},
      {"one line without its end", "Ann", true, Padded("Ann", 30), std::string(40, ' '),
       std::string(20, ' ')},
      {"short file", "Ann\r\nSmith\r\n", true, Padded("Ann", 30), Padded("Smith", 40),
       std::string(20, ' ')},
      {"line ends without CR", "Ann\nSmith\n\n\n\n\n\n\n555-0101\n", true, Padded("Ann", 30),
       Padded("Smith", 40), Padded("555-0101", 20)},
      {"control characters", std::string("A\tn\0n\r\nSmith\x1b\x7f", 14), true, Padded("A n n", 30),
       Padded("Smith", 40), std::string(20, ' ')},
      {"lines too long", std::string(50, 'F') + "\r\n" + std::string(50, 'L') + "\r\n", true,
       std::string(30, 'F'), std::string(40, 'L'), std::string(20, ' ')},
      {"lines beyond the ninth", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nLast\r\nExtra\r\n", true, blank30,
       std::string(40, ' '), Padded("Last", 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TClipAddress> clip = ParseClipFile(c.text);
    ASSERT_EQ(c.holds_clip, clip.has_value());
    if (!clip) continue;
    EXPECT_EQ(c.first_name, clip->first_name);
    EXPECT_EQ(c.last_name, clip->last_name);
    EXPECT_EQ(c.phone_2, clip->phone_2);
    // City is the sixth line, blank in every case here.
    EXPECT_EQ(std::string(30, ' '), clip->city);
  }
}

TEST(ClipAddressTest, FailedWriteKeepsTheOldClipWhole) {
  testing::InMemoryEnv memory;
  testing::FaultInjectingEnv env(&memory);
  ASSERT_TRUE(WriteClipFile(env, kPath, SmithClip()).ok());
  TClipAddress other;
  other.last_name = "Jones";
  // The write is torn after 10 bytes, and then the disk is made full. Neither failure leaves a
  // partial file behind, so the first clip still reads back whole.
  env.TearNextWrite(10);
  EXPECT_FALSE(WriteClipFile(env, kPath, other).ok());
  env.SetDiskFull(true);
  EXPECT_FALSE(WriteClipFile(env, kPath, other).ok());
  std::optional<TClipAddress> read;
  ASSERT_TRUE(ReadClipFile(env, kPath, &read).ok());
  ASSERT_TRUE(read);
  EXPECT_EQ(PaddedToWidths(SmithClip()), *read);
}

TEST(ClipAddressTest, ReadFailureIsReportedWithoutAClip) {
  testing::InMemoryEnv memory;
  testing::FaultInjectingEnv env(&memory);
  ASSERT_TRUE(WriteClipFile(env, kPath, SmithClip()).ok());
  env.SetReadsFail(true);
  // A failed read clears the output rather than leaving it holding the earlier value.
  std::optional<TClipAddress> read = SmithClip();
  EXPECT_FALSE(ReadClipFile(env, kPath, &read).ok());
  EXPECT_FALSE(read);
}

TEST(ClipAddressTest, FileIsNamedAfterTheWorkstationInAnyCase) {
  testing::InMemoryEnv env;
  ASSERT_TRUE(env.CreateDirectories("/data").ok());
  EXPECT_EQ("addrclip.07", ClipFileName("07"));
  EXPECT_EQ("/data/addrclip.07", ClipFilePath(env, "/data", "07"));
  // When the file exists under another letter case, ClipFilePath returns that existing name
  // instead of the lower-case default.
  ASSERT_TRUE(env.WriteFile("/data/ADDRCLIP.07", "").ok());
  EXPECT_EQ("/data/ADDRCLIP.07", ClipFilePath(env, "/data", "07"));
}

TEST(ClipAddressTest, NameLineJoinsFirstAndLastName) {
  struct Case {
    // Trailing blanks are trimmed from both parts and one blank joins them. Leading blanks stay,
    // and an empty or blank first name gives just the last name.
    const char* first;
    const char* last;
    const char* line;
  } cases[] = {
      {"Ann   ", "Smith   ", "Ann Smith"},
      {"      ", "Smith   ", "Smith"},
      {"", "Acme Holdings", "Acme Holdings"},
      {"  Ann", "Smith", "  Ann Smith"},
  };
  for (const Case& c : cases) {
    TClipAddress clip;
    clip.first_name = c.first;
    clip.last_name = c.last;
    EXPECT_EQ(c.line, ClipNameLine(clip)) << c.first << "|" << c.last;
  }
}

}  // namespace
}  // namespace cw
