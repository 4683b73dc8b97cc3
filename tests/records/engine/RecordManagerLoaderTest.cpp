// The loader: finding the library, failing to load it, and closing what was
// left open when it goes away.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "records/RecordManagerLoader.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {
namespace {

TEST(RecordManagerLoaderTest, ALibraryThatCannotBeLoadedAnswersTwentyToEveryCall) {
  // One path names no file, and the other names a real shared library that is not the record
  // manager. Both must leave the loader unloaded with an error text.
  const char* unusable[] = {"/no/such/folder/librecmgr.so", "libm.so.6"};  // missing; foreign
  for (const char* path : unusable) {
    RecordManagerLoader loader(path);
    EXPECT_EQ(loader.Load(), RM_STATUS_INACTIVE) << path;
    EXPECT_FALSE(loader.Loaded()) << path;
    EXPECT_FALSE(loader.LoadError().empty()) << path;
    PositionBlock block{};
    uint16_t length = 0;
    char key[RM_KEY_BUFFER_SIZE] = "/tmp/whatever.lf";
    // A well-formed Open call is still answered with the inactive status rather than reaching any
    // library.
    EXPECT_EQ(loader.Call(RM_OPEN, block.data(), nullptr, &length, key, 255, 0), RM_STATUS_INACTIVE)
        << path;
    EXPECT_EQ(loader.StatusText(RM_STATUS_INACTIVE), "The record manager library is not loaded");
  }
}

TEST(RecordManagerLoaderTest, TheLibraryIsLookedForBesideTheProgramUnlessConfigured) {
  const char* saved = std::getenv("CASEWRIGHT_RECMGR");
  // The caller's setting is copied here so it can be put back after the variable is changed and
  // removed below.
  std::string restore = saved ? saved : "";
  ::setenv("CASEWRIGHT_RECMGR", "/opt/elsewhere/librecmgr.so", 1);
  EXPECT_EQ(RecordManagerLoader::DefaultLibraryPath(), "/opt/elsewhere/librecmgr.so");
  ::unsetenv("CASEWRIGHT_RECMGR");
  char program[4096] = {};
  // With the variable unset, the default is librecmgr.so in the folder of the running executable,
  // found through /proc/self/exe. strrchr cuts that path at its last slash.
  ASSERT_GT(::readlink("/proc/self/exe", program, sizeof program - 1), 0);
  std::string folder(program, std::strrchr(program, '/'));
  EXPECT_EQ(RecordManagerLoader::DefaultLibraryPath(), folder + "/librecmgr.so");
  if (saved) ::setenv("CASEWRIGHT_RECMGR", restore.c_str(), 1);

  ::setenv("CASEWRIGHT_RECMGR", CASEWRIGHT_TEST_RECMGR, 1);
  // The process-wide instance must report a loaded library and answer the library's status texts.
  EXPECT_TRUE(RecordManagerLoader::Instance().Loaded())
      << RecordManagerLoader::Instance().LoadError();
  EXPECT_EQ(RecordManagerLoader::Instance().StatusText(RM_STATUS_FILE_NOT_OPEN),
            "The file is not open");
}

TEST(RecordManagerLoaderTest, FilesLeftOpenAreClosedWhenTheLoaderGoesAway) {
  TempFolder folder;
  std::string path = folder.File("left.lf");
  RecordHandle creator;
  ASSERT_EQ(creator.Create(path, PeopleLayout()), RM_STATUS_OK);
  {
    // The loader lives only in this block, so its destructor has run before the exclusive Open
    // after the block.
    RecordManagerLoader loader(CASEWRIGHT_TEST_RECMGR);
    RecordClientId client = ClientId(5);
    PositionBlock block{};
    char key[RM_KEY_BUFFER_SIZE] = {};
    path.copy(key, path.size());
    uint16_t length = 0;
    // Client 5 holds the file exclusively through this block. A second block of the same client is
    // then opened and closed, and the exclusive hold must still refuse another handle.
    ASSERT_EQ(
        loader.Call(RM_OPEN, block.data(), nullptr, &length, key, 255, RM_MODE_EXCLUSIVE, &client),
        RM_STATUS_OK);
    PositionBlock closed{};
    ASSERT_EQ(loader.Call(RM_OPEN, closed.data(), nullptr, &length, key, 255, 0, &client),
              RM_STATUS_OK);
    ASSERT_EQ(loader.Call(RM_CLOSE, closed.data(), nullptr, &length, key, 255, 0, &client),
              RM_STATUS_OK);
    RecordHandle other;
    ASSERT_EQ(other.Open(path), RM_STATUS_FILE_LOCKED);
  }
  // An exclusive open succeeding here shows that destroying the loader closed the file it still
  // held.
  RecordHandle other;
  EXPECT_EQ(other.Open(path, RM_MODE_EXCLUSIVE), RM_STATUS_OK);
}

}  // namespace
}  // namespace cw::testing
