/*
 * Checks one Env contract against both the real file system and the in-memory fake: binary-safe
 * reads and writes, NotFound for missing files, copies that refuse to overwrite, nested folder
 * creation and listing, and file locks with timeouts. A separate test wraps the in-memory env with
 * injected faults. It checks that a failed WriteFileAtomically keeps the old file and leaves no
 * extra file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Env.h"
#include "tests/support/FaultInjectingEnv.h"
#include "tests/support/InMemoryEnv.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

// The same contract must hold for the real file system and for the in-memory
// fake that other storage tests rely on.
class EnvContractTest : public ::testing::TestWithParam<bool> {
 protected:
  // A true parameter uses the real env rooted at the temporary folder. False uses the in-memory
  // env, whose root folder is created here so that later writes under it have a parent.
  EnvContractTest() {
    if (GetParam()) {
      env_ = Env::Default();
      root_ = folder_.path();
    } else {
      env_ = &memory_;
      root_ = "/mem";
      memory_.CreateDirectories(root_);
    }
  }
  std::string Path(const std::string& name) { return root_ + "/" + name; }

  // Both backends are members whatever the parameter; only the one chosen in the constructor is
  // used.
  testing::TempFolder folder_;
  testing::InMemoryEnv memory_;
  Env* env_;
  std::string root_;
};

TEST_P(EnvContractTest, ReadsBackWhatItWrote) {
  // The contents contain a NUL byte, built with an explicit length, so a backend that stopped at
  // the first zero byte would fail the comparison.
  ASSERT_TRUE(env_->WriteFile(Path("a"), std::string("x\0y", 3)).ok());
  std::string contents;
  ASSERT_TRUE(env_->ReadFile(Path("a"), &contents).ok());
  EXPECT_EQ(std::string("x\0y", 3), contents);
  EXPECT_TRUE(env_->FileExists(Path("a")));
  EXPECT_TRUE(env_->ReadFile(Path("missing"), &contents).IsNotFound());
}

TEST_P(EnvContractTest, CopyNeverOverwrites) {
  ASSERT_TRUE(env_->WriteFile(Path("from"), "new").ok());
  ASSERT_TRUE(env_->WriteFile(Path("to"), "old").ok());
  EXPECT_EQ(Status::Code::kAlreadyExists,
            env_->CopyFileNoOverwrite(Path("from"), Path("to")).code());
  std::string contents;
  env_->ReadFile(Path("to"), &contents);
  EXPECT_EQ("old", contents);
  ASSERT_TRUE(env_->CopyFileNoOverwrite(Path("from"), Path("copy")).ok());
  env_->ReadFile(Path("copy"), &contents);
  EXPECT_EQ("new", contents);
}

TEST_P(EnvContractTest, ListsAndCreatesFolders) {
  ASSERT_TRUE(env_->CreateDirectories(Path("a/b/c")).ok());
  EXPECT_TRUE(env_->DirectoryExists(Path("a/b")));
  ASSERT_TRUE(env_->WriteFile(Path("a/File.TXT"), "").ok());
  std::vector<std::string> names;
  ASSERT_TRUE(env_->ListDirectory(Path("a"), &names).ok());
  // Listing order is not part of the contract, so the names are sorted first. They come back
  // without the folder part, in their stored case.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"File.TXT", "b"}), names);
}

TEST_P(EnvContractTest, SecondLockerWaitsThenGivesUp) {
  std::unique_ptr<FileLock> first, second;
  // A zero timeout tries once. The second caller waits up to 20 ms and must get Busy while the
  // first lock is held. Destroying the first lock frees it for an immediate retry.
  ASSERT_TRUE(env_->LockFile(Path("lock"), std::chrono::milliseconds(0), &first).ok());
  EXPECT_TRUE(env_->LockFile(Path("lock"), std::chrono::milliseconds(20), &second).IsBusy());
  first.reset();
  EXPECT_TRUE(env_->LockFile(Path("lock"), std::chrono::milliseconds(0), &second).ok());
}

INSTANTIATE_TEST_SUITE_P(RealAndInMemory, EnvContractTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Posix" : "InMemory"; });

// Faults are applied through the wrapper, while the check reads the in-memory env directly.
// FilePaths holding only "/f" shows that no temporary file survived the failed write.
TEST(WriteFileAtomicallyTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::vector<std::pair<const char*, std::function<void(testing::FaultInjectingEnv&)>>>
      faults = {{"disk full", [](auto& env) { env.SetDiskFull(true); }},
                {"torn write", [](auto& env) { env.TearNextWrite(3); }}};
  for (const auto& [name, inject] : faults) {
    SCOPED_TRACE(name);
    testing::InMemoryEnv memory;
    testing::FaultInjectingEnv env(&memory);
    ASSERT_TRUE(WriteFileAtomically(env, "/f", "old contents").ok());
    inject(env);
    EXPECT_FALSE(WriteFileAtomically(env, "/f", "new contents").ok());
    std::string contents;
    memory.ReadFile("/f", &contents);
    EXPECT_EQ("old contents", contents);
    EXPECT_EQ(std::set<std::string>{"/f"}, memory.FilePaths());
  }
}

}  // namespace
}  // namespace cw
