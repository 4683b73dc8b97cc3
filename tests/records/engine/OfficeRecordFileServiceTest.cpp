// The program's record-file questions on both kinds of data folder: files in
// the folder, or record files a server keeps for a folder bound to it.

#include <gtest/gtest.h>

#include <filesystem>

#include "records/LoadedRecordManager.h"
#include "records/OfficeRecordFileService.h"
#include "tests/records/engine/RecordFolderTesting.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

class OfficeRecordFileServiceTest : public RecordFolderTest {
 protected:
  // Makes an empty clone file in a separate program folder, to be copied into the data folder
  // under test.
  void SetUp() override {
    RecordFolderTest::SetUp();
    // Stops if the base SetUp failed, so no clone is made over a folder that was never set up.
    if (HasFatalFailure()) return;
    clone_ = program_folder_.File("Note.clo");
    RecordHandle clone;
    ASSERT_EQ(RM_STATUS_OK, clone.Create(clone_, PeopleLayout()));
  }

  TempFolder program_folder_;
  std::string clone_;
  // The service holds a reference to manager_, so manager_ must stay declared before service_ to
  // be constructed first.
  LoadedRecordManager manager_{TestLibrary()};
  OfficeRecordFileService service_{*Env::Default(), manager_};
};

TEST_P(OfficeRecordFileServiceTest, ARecordFileIsFoundAndMadeWhereverTheFolderKeepsIt) {
  const std::string notes = folder_.File("NOTE.LF");
  EXPECT_EQ(OnServer(), service_.OnServer(notes));
  // The record file must not exist yet; Exists reports that as kNotFound, not as an error.
  EXPECT_EQ(Status::Code::kNotFound, service_.Exists(notes).code());

  ASSERT_TRUE(service_.CopyEmptyClone(clone_, notes).ok());
  EXPECT_TRUE(service_.Exists(notes).ok());
  // The file appears on disk only when the folder keeps its own files; a server keeps none in the
  // folder.
  EXPECT_EQ(!OnServer(), std::filesystem::exists(notes)) << "a server keeps no file in the folder";
  RecordHandle made;
  ASSERT_EQ(RM_STATUS_OK, made.Open(notes));
  std::string layout;
  ASSERT_EQ(RM_STATUS_OK, made.Stat(&layout));
  // Only the first four bytes of the Stat layout are compared: the record length taken over from
  // the clone.
  EXPECT_EQ(PeopleLayout().substr(0, 4), layout.substr(0, 4)) << "the clone's record length";
  ASSERT_EQ(RM_STATUS_OK, made.Insert(Person("C1", "kept")));
  ASSERT_EQ(RM_STATUS_OK, made.Close());

  // Made meanwhile by another workstation: never replaced.
  EXPECT_EQ(Status::Code::kAlreadyExists, service_.CopyEmptyClone(clone_, notes).code());
  ASSERT_EQ(RM_STATUS_OK, made.Open(notes));
  EXPECT_EQ(RM_STATUS_OK, made.Get(RM_GET_EQUAL, 0, Padded("C1", 8)));
}

TEST_P(OfficeRecordFileServiceTest, OnlyFilesInTheFolderAreRemoved) {
  const std::string timer = folder_.File("Timer1.btr");
  ASSERT_TRUE(service_.CopyEmptyClone(clone_, timer).ok());
  const Status removed = service_.Remove(timer);
  // On a server-bound folder, Remove refuses with kInvalidArgument and the file stays; with files
  // in the folder, the file is gone afterwards.
  if (OnServer()) {
    EXPECT_EQ(Status::Code::kInvalidArgument, removed.code());
    EXPECT_TRUE(service_.Exists(timer).ok());
  } else {
    EXPECT_TRUE(removed.ok());
    EXPECT_EQ(Status::Code::kNotFound, service_.Exists(timer).code());
  }
}

RECORD_FOLDER_TEST_SUITE(OfficeRecordFileServiceTest);

}  // namespace
}  // namespace cw::testing
