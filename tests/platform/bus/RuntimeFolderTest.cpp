/*
 * Checks how the bus picks and prepares its runtime folder. BusRuntimeFolder prefers
 * CASEWRIGHT_RUNTIME_DIR, then a casewright folder under XDG_RUNTIME_DIR, then a per-user folder
 * in /tmp. EnsurePrivateFolder creates a folder, or tightens an existing one, so that only its
 * owner can use it, and it refuses files and symbolic links.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/bus/RuntimeFolder.h"
#include "tests/platform/bus/BusTestKit.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

using testing::ScopedEnvironment;

TEST(BusRuntimeFolderTest, OwnFolderThenSessionFolderThenPerUserTemporaryFolder) {
  struct Case {
    std::optional<std::string> own;
    std::optional<std::string> session;
    std::string expected;
  };
  // Built from the numeric user id, so users sharing /tmp get separate folders.
  const std::string perUser = "/tmp/casewright-" + std::to_string(::getuid());
  // An empty variable counts as unset, and a trailing slash is dropped before the path is used or
  // extended.
  const Case cases[] = {
      {"/x/run", "/run/user/7", "/x/run"},
      {"/x/run/", std::nullopt, "/x/run"},
      {"", "/run/user/7", "/run/user/7/casewright"},
      {std::nullopt, "/run/user/7/", "/run/user/7/casewright"},
      {std::nullopt, "", perUser},
      {std::nullopt, std::nullopt, perUser},
  };
  for (const Case& c : cases) {
    ScopedEnvironment own("CASEWRIGHT_RUNTIME_DIR", c.own);
    ScopedEnvironment session("XDG_RUNTIME_DIR", c.session);
    EXPECT_EQ(c.expected, BusRuntimeFolder());
  }
}

// Uses lstat so that a link is examined itself rather than its target, and keeps only the
// permission bits.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, ::lstat(path.c_str(), &info));
  return info.st_mode & 0777;
}

TEST(EnsurePrivateFolderTest, CreatesMissingFoldersForThisUserOnly) {
  testing::TempFolder temp;
  const std::string folder = temp.File("a/b/casewright");
  ASSERT_TRUE(EnsurePrivateFolder(folder).ok());
  EXPECT_EQ(0700u, ModeOf(folder));
  // Intermediate folders it creates also get 0700, not only the last one.
  EXPECT_EQ(0700u, ModeOf(temp.File("a")));
  EXPECT_TRUE(EnsurePrivateFolder(folder).ok()) << "a second call finds it in place";
}

TEST(EnsurePrivateFolderTest, TightensAnOpenFolderOfThisUser) {
  testing::TempFolder temp;
  const std::string folder = temp.File("open");
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0777));
  ASSERT_EQ(0, ::chmod(folder.c_str(), 0777));
  ASSERT_TRUE(EnsurePrivateFolder(folder).ok());
  EXPECT_EQ(0700u, ModeOf(folder));
}

TEST(EnsurePrivateFolderTest, RefusesWhatIsNotAFolderOfItsOwn) {
  testing::TempFolder temp;
  std::ofstream(temp.File("file")) << "x";
  ASSERT_EQ(0, ::mkdir(temp.File("elsewhere").c_str(), 0700));
  // The link points at a genuine 0700 folder, so it is refused for being a link, not for what it
  // leads to.
  ASSERT_EQ(0, ::symlink(temp.File("elsewhere").c_str(), temp.File("link").c_str()));
  for (const char* name : {"file", "link"})
    EXPECT_EQ(Status::Code::kIOError, EnsurePrivateFolder(temp.File(name)).code()) << name;
}

}  // namespace
}  // namespace cw
