/*
 * Tests template numbers and template links. First it checks the pure string functions: number
 * parsing and formatting, legacy values, and finding or rewriting a workstation's line in link
 * file contents. Then it checks TemplateLinkFile on a real file: Store needs an existing file,
 * Create keeps other workstations' lines, and four threads storing at once each keep their own
 * line.
 */
#include <gtest/gtest.h>

#include <thread>

#include "templates/TemplateLinks.h"
#include "templates/TemplateNumbers.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

// A number is the whole text after trimming. Empty, blank or partly numeric text gives -1.
// TemplateNumberText right-aligns to three characters, so 7 becomes "  7" and 123 stays "123".
TEST(TemplateNumbersTest, NumbersAreTrimmedWholeNumbersOrNone) {
  const struct {
    const char* text;
    int number;
  } cases[] = {{"  7", 7}, {" 12 ", 12}, {"0", 0}, {"", -1}, {"   ", -1}, {"7a", -1}, {"x", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(c.number, TemplateNumberOf(c.text)) << "'" << c.text << "'";
  EXPECT_EQ("  7", TemplateNumberText(7));
  EXPECT_EQ("123", TemplateNumberText(123));
}

TEST(TemplateNumbersTest, LegacyValueGivesNameAndNumber) {
  const LegacyTemplate email = ParseLegacyTemplate(kClientEmailLegacyValue);
  EXPECT_EQ("Client e-mail", email.caption);
  EXPECT_EQ("  0", email.number_text);
  EXPECT_EQ(0, email.number);
  // Text with no number part keeps all of it as the caption and gives number -1.
  const LegacyTemplate short_value = ParseLegacyTemplate("Letters");
  EXPECT_EQ("Letters", short_value.caption);
  EXPECT_EQ(-1, short_value.number);
}

// A line is a two-character workstation followed by three-character number fields: "01 12  5"
// gives 12 and 5. A non-numeric field such as "abc" gives -1, and so does a missing field. Only
// the workstation's first line counts, and a line reading just "1" never matches.
TEST(TemplateLinksTest, TheFirstLineOfTheWorkstationGivesItsLink) {
  const struct {
    const char* contents;
    bool found;
    int first;
    int second;
  } cases[] = {
      {"01  1\n", true, 1, -1},        {"02  3\r\n01 12  5\r\n", true, 12, 5},
      {"01  4\n01  9\n", true, 4, -1}, {"01   \n", true, -1, -1},
      {"01\n", true, -1, -1},          {"01abc  2\n", true, -1, 2},
      {"02  1\n1\n", false, 0, 0},     {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Every case looks up workstation "01".
    const std::optional<TemplateLink> link = FindTemplateLink(c.contents, "01");
    ASSERT_EQ(c.found, link.has_value()) << c.contents;
    if (!link) continue;
    EXPECT_EQ(c.first, link->first) << c.contents;
    EXPECT_EQ(c.second, link->second) << c.contents;
  }
}

TEST(TemplateLinksTest, StoringRewritesOnlyTheWorkstationsLine) {
  const struct {
    const char* contents;
    const char* number;
    const char* expected;  // null: unchanged
  } cases[] = {
      // The line keeps its second number.
      {"02  3\n01  1  5\n03  2\n", "  7", "02  3\n01  7  5\n03  2\n"},
      {"01  1\n", "  7", "01  7\n"},
      // The same number needs no write.
      {"01  7  5\n", "  7", nullptr},
      // Only the first line of the workstation counts.
      {"01  2\n01  7\n", "  7", "01  7\n01  7\n"},
      // Without a line one is added, a stray one-character line giving way.
      {"02  3\n", "  0", "02  3\n01  0\n"},
      {"02  3\n1\n03  4\n", "  0", "02  3\n03  4\n01  0\n"},
      {"", " 12", "01 12\n"},
      // Windows line ends stay.
      {"02  3\r\n01  1\r\n", "  2", "02  3\r\n01  2\r\n"},
  };
  // nullopt means the contents need no write. Otherwise the result is the whole new contents.
  for (const auto& c : cases) {
    const std::optional<std::string> changed = LinkTemplateIn(c.contents, "01", c.number);
    if (c.expected == nullptr) {
      EXPECT_FALSE(changed.has_value()) << c.contents;
    } else {
      ASSERT_TRUE(changed.has_value()) << c.contents;
      EXPECT_EQ(c.expected, *changed) << c.contents;
    }
  }
}

// Works on a CLCA.IDX file in a fresh temporary folder. path_ is declared after folder_, so the
// folder exists when the path is built.
class TemplateLinkFileTest : public ::testing::Test {
 protected:
  std::string Contents() {
    std::string contents;
    EXPECT_TRUE(Env::Default()->ReadFile(path_, &contents).ok());
    return contents;
  }

  testing::TempFolder folder_;
  std::string path_ = folder_.File("CLCA.IDX");
};

TEST_F(TemplateLinkFileTest, StoreNeedsTheFileAndCreateKeepsOthersLines) {
  TemplateLinkFile links(*Env::Default(), path_);
  // Store reports NotFound when the file is missing and does not create it, as the next check
  // confirms.
  EXPECT_TRUE(links.Store("01", "  1").IsNotFound());
  EXPECT_FALSE(links.Exists());
  ASSERT_TRUE(links.Create("01", "  0").ok());
  EXPECT_EQ("01  0\n", Contents());
  // Another workstation made the file meanwhile: both lines stay.
  TemplateLinkFile other(*Env::Default(), path_);
  ASSERT_TRUE(other.Create("02", "  3").ok());
  EXPECT_EQ("01  0\n02  3\n", Contents());
  std::optional<TemplateLink> link;
  // The first object reads the line the other object wrote, so Read sees the file's current
  // contents.
  ASSERT_TRUE(links.Read("02", &link).ok());
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(3, link->first);
}

TEST_F(TemplateLinkFileTest, WorkstationsStoringAtOnceAllKeepTheirLinks) {
  // The file has to exist beforehand, because Store on a missing file fails.
  ASSERT_TRUE(Env::Default()->WriteFile(path_, "").ok());
  const std::vector<std::string> workstations = {"01", "02", "03", "04"};
  std::vector<std::thread> threads;
  for (const std::string& workstation : workstations) {
    // Each thread has its own TemplateLinkFile on the same path and stores 1 through 25 in order,
    // so 25 must survive for every workstation.
    threads.emplace_back([this, workstation] {
      TemplateLinkFile links(*Env::Default(), path_);
      for (int number = 1; number <= 25; ++number)
        EXPECT_TRUE(links.Store(workstation, TemplateNumberText(number)).ok());
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  const std::string contents = Contents();
  for (const std::string& workstation : workstations) {
    const std::optional<TemplateLink> link = FindTemplateLink(contents, workstation);
    ASSERT_TRUE(link.has_value()) << workstation << "\n" << contents;
    EXPECT_EQ(25, link->first);
  }
  // Each final line, such as "01 25\n", is 6 bytes. 4 * 6 = 24 means exactly one line per
  // workstation, with none duplicated or left over.
  EXPECT_EQ(4 * 6u, contents.size());
}

}  // namespace
}  // namespace cw
