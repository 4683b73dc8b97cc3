/*
 * Tests PermanentDeletion, which opens, reads, counts and deletes records in the deleted-clients
 * and deleted-matters files through a RecordFileLayer. The layer sits on a FailingOperationManager
 * wrapped around the test environment's record manager, so a test can make later deletes fail with
 * a chosen status. The fixture writes its records through separate Tables on the unwrapped
 * manager, so failures never touch setup. Tests then check exact-code matching, the counts
 * returned and that both files are closed once the PermanentDeletion object goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/PermanentDeletion.h"
#include "data/Table.h"
#include "records/RecordManagerApi.h"
#include "records/SilentAbort.h"
#include "tests/client/FailingOperationManager.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

using testing::FailingOperationManager;

// Deleted clients D2 and D1; deleted matters, not written in code order: three
// of D1, one of D2 and one of D10, whose code begins as D1's does.
class PermanentDeletionTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so environment_ exists before failing_ takes its
  // manager, and failing_ exists before layer_ takes it.
  PermanentDeletionTest() : failing_(environment_.manager()), layer_(failing_) {
    for (const char* code : {"D2", "D1"})
      Add("clntsave.lf;RES:YCLIENT", code, "Client Last Name", std::string("Last ") + code);
    for (const char* code : {"D10", "D1", "D2", "D1", "D1"})
      Add("CaseSave.LF;RES:YCASE", code, "Case Status 1", "X");
  }

  void Add(const std::string& table_name, const std::string& code, const std::string& field,
           const std::string& value) {
    Table table(environment_.manager());
    table.SetTableName(environment_.data_folder() + "/" + table_name);
    table.Open();
    table.Insert();
    table.FieldByName("Client Code").SetAsString(code);
    table.FieldByName(field).SetAsString(value);
    table.Post();
    table.Close();
  }

  testing::TestEnvironment environment_;
  FailingOperationManager failing_;
  RecordFileLayer layer_;
};

TEST_F(PermanentDeletionTest, ReadsCountsAndDeletesByTheExactCode) {
  {
    PermanentDeletion files(layer_, environment_.data_folder());
    // The path is built with its own spelling of the file name, not the one the fixture used to
    // write.
    EXPECT_EQ(environment_.data_folder() + "/ClntSave.LF", files.DeletedClientsPath());
    files.OpenDeletedClients();
    const std::vector<std::string> records = files.ReadDeletedClients();
    ASSERT_EQ(2u, records.size());
    // The client code sits at offset 4, padded to 7, and the last name at offset 47. "Last D2" is
    // the value Add wrote.
    EXPECT_EQ("D2     ", records[0].substr(4, 7));
    EXPECT_EQ("Last D2", records[0].substr(47, 7));
    EXPECT_FALSE(files.FindDeletedClient("D9"));
    // Blanks around the code are ignored, so " D1 " finds D1.
    EXPECT_TRUE(files.FindDeletedClient(" D1 "));

    files.OpenDeletedMatters();
    // Codes are compared whole at their padded width of 7, so D10, which starts like D1, counts
    // only under "D10    ".
    EXPECT_EQ(3, files.CountDeletedMatters("D1     "));
    EXPECT_EQ(1, files.CountDeletedMatters("D10    "));
    EXPECT_EQ(0, files.CountDeletedMatters("A1     "));
    // The return value is the number actually deleted, here all 3, while D10's matter is left
    // alone.
    EXPECT_EQ(3, files.DeleteDeletedMatters("D1     "));
    EXPECT_EQ(0, files.CountDeletedMatters("D1     "));
    EXPECT_EQ(1, files.CountDeletedMatters("D10    "));
    // This deletes the client found last, D1 at the earlier call, so one record remains and D2 can
    // still be found.
    files.DeleteDeletedClient();
    EXPECT_EQ(1u, files.ReadDeletedClients().size());
    EXPECT_TRUE(files.FindDeletedClient("D2"));
  }
  // Leaving the block destroys the object, which must close both file numbers.
  EXPECT_FALSE(layer_.IsFileOpen(kDeletedClientsFileNumber));
  EXPECT_FALSE(layer_.IsFileOpen(kDeletedMattersFileNumber));
}

TEST_F(PermanentDeletionTest, AMatterThatCannotBeDeletedIsLeftAndNotCounted) {
  PermanentDeletion files(layer_, environment_.data_folder());
  files.OpenDeletedMatters();
  // With Fail(RM_DELETE, 1, 2), the first delete (call 0) goes through and every later one returns
  // status 2. So only one of the three D1 matters is deleted and counted.
  failing_.Fail(RM_DELETE, 1, 2);
  EXPECT_EQ(1, files.DeleteDeletedMatters("D1     "));
  // Operation 0xFFFF is never issued, so this stops further failures before the recount.
  failing_.Fail(0xFFFF, 0, 0);
  EXPECT_EQ(2, files.CountDeletedMatters("D1     "));
}

TEST_F(PermanentDeletionTest, AFileThatCannotBeOpenedIsRaised) {
  // The folder does not exist, so each open call throws SilentAbort rather than returning.
  PermanentDeletion files(layer_, environment_.data_folder() + "/missing");
  EXPECT_THROW(files.OpenDeletedClients(), SilentAbort);
  EXPECT_THROW(files.OpenDeletedMatters(), SilentAbort);
}

}  // namespace
}  // namespace cw
