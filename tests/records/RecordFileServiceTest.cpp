/*
 * Tests a local record-file service running over an in-memory store that sits behind a fault
 * injector. Lookups and removal match the file name in any case, but directory parts must match
 * exactly. Copying a clone never overwrites a file that exists under any spelling. A failed copy
 * leaves no file behind. The fixture seeds a single clone file, so every test starts with that one
 * path in the store.
 */
#include <gtest/gtest.h>

#include "records/RecordFileService.h"
#include "tests/support/FaultInjectingEnv.h"
#include "tests/support/InMemoryEnv.h"

namespace cw {
namespace {

using testing::FaultInjectingEnv;
using testing::InMemoryEnv;

constexpr char kClone[] = "/program/Yclient.clo";
// The embedded zero byte checks that the copy is byte-exact rather than stopping at the first
// zero, and sizeof also counts the trailing zero.
constexpr char kCloneBytes[] = "clone layout\0with a zero byte";

class LocalRecordFileServiceTest : public ::testing::Test {
 protected:
  LocalRecordFileServiceTest() {
    EXPECT_TRUE(memory_.WriteFile(kClone, std::string(kCloneBytes, sizeof kCloneBytes)).ok());
  }

  std::string Contents(const std::string& path) {
    std::string contents;
    EXPECT_TRUE(memory_.ReadFile(path, &contents).ok()) << path;
    return contents;
  }

  InMemoryEnv memory_;
  // Faults sit between the service and the store, so tests read memory_ directly to see what was
  // really stored, free of injected failures.
  FaultInjectingEnv faults_{&memory_};
  // The service must be declared after faults_ so that the environment it holds is built first.
  LocalRecordFileService service_{faults_};
};

TEST_F(LocalRecordFileServiceTest, FindsAFileWhateverTheCaseOfItsName) {
  ASSERT_TRUE(memory_.WriteFile("/data/yclient.lf", "records").ok());
  struct Case {
    const char* path;
    Status::Code code;
    const char* stored;
  };
  const Case cases[] = {
      {"/data/yclient.lf", Status::Code::kOk, "/data/yclient.lf"},
      {"/data/YCLIENT.LF", Status::Code::kOk, "/data/yclient.lf"},
      {"/data/Yclient.lf", Status::Code::kOk, "/data/yclient.lf"},
      // Only the file name is matched loosely, and a missing file keeps the
      // caller's spelling, so that one made there is spelt as asked.
      {"/DATA/yclient.lf", Status::Code::kNotFound, "/DATA/yclient.lf"},
      {"/data/ycase.lf", Status::Code::kNotFound, "/data/ycase.lf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.code, service_.Exists(c.path).code());
    EXPECT_EQ(c.stored, service_.StoredPath(c.path));
  }
}

TEST_F(LocalRecordFileServiceTest, CopiesTheCloneIntoPlaceWhenTheFileIsMissing) {
  ASSERT_TRUE(memory_.CreateDirectories("/data").ok());
  ASSERT_TRUE(service_.CopyEmptyClone("/program/YCLIENT.CLO", "/data/ClntSave.lf").ok());
  EXPECT_EQ(std::string(kCloneBytes, sizeof kCloneBytes), Contents("/data/ClntSave.lf"));
  EXPECT_TRUE(service_.Exists("/data/clntsave.LF").ok());
}

TEST_F(LocalRecordFileServiceTest, NeverCopiesOverAFileThatIsThere) {
  // The file another workstation already fills, in another spelling.
  ASSERT_TRUE(memory_.WriteFile("/data/clntsave.lf", "its records").ok());
  const Status status = service_.CopyEmptyClone(kClone, "/data/ClntSave.lf");
  EXPECT_EQ(Status::Code::kAlreadyExists, status.code()) << status.ToString();
  EXPECT_EQ("its records", Contents("/data/clntsave.lf"));
  // The store holds only the clone and the original file, so no second file was made in the
  // caller's spelling.
  EXPECT_EQ((std::set<std::string>{kClone, "/data/clntsave.lf"}), memory_.FilePaths());
}

TEST_F(LocalRecordFileServiceTest, AFailedCopyIsReportedAndLeavesNoFile) {
  struct Case {
    const char* what;
    const char* clone;
    Status::Code code;
  };
  const Case cases[] = {
      {"disk full", kClone, Status::Code::kIOError},
      {"clone missing", "/program/Print.clo", Status::Code::kNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Disk-full is switched off again for the missing-clone case, so that case reports NotFound
    // rather than an I/O error.
    faults_.SetDiskFull(c.code == Status::Code::kIOError);
    const Status status = service_.CopyEmptyClone(c.clone, "/data/NOTE.LF");
    EXPECT_EQ(c.code, status.code()) << status.ToString();
    EXPECT_FALSE(service_.Exists("/data/NOTE.LF").ok());
    // Only the seeded clone remains, which shows a partial target was not left behind.
    EXPECT_EQ(std::set<std::string>{kClone}, memory_.FilePaths());
  }
}

TEST_F(LocalRecordFileServiceTest, RemovesTheFileWhateverTheCaseOfItsName) {
  ASSERT_TRUE(memory_.WriteFile("/data/timer1.btr", "old").ok());
  EXPECT_TRUE(service_.Remove("/data/Timer1.btr").ok());
  EXPECT_EQ(std::set<std::string>{kClone}, memory_.FilePaths());
  // The first removal deleted the file, so a second one finds nothing.
  EXPECT_TRUE(service_.Remove("/data/Timer1.btr").IsNotFound());
}

}  // namespace
}  // namespace cw
