/*
 * Exercises RecordFileWriter against a record manager loaded from the test library: it writes
 * 12-byte coded files into a temporary folder and reads them back with testing::ReadRecords. The
 * fixture builds the binding and wraps it in a RecordFileLayer that each writer borrows. Files are
 * created and opened before inserts, and Finish closes the batch. The writer's second constructor
 * argument acts as the batch size, as the rollback test shows: with 2, the second insert commits.
 */
#include <gtest/gtest.h>

#include "records/LoadedRecordManager.h"
#include "records/SilentAbort.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/setup/SetupTesting.h"
#include "tools/setup/RecordFileWriter.h"
#include "tools/setup/RecordImage.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

// Files of 12-byte records keyed by a unique code in bytes 5-8.
RecordFileDefinition CodeFile(const std::string& name) {
  // Key 0 covers bytes 1-4 and is auto-incremented, so record images leave those bytes for the
  // record manager. A repeated code in key 1 is what makes the rollback test's last insert fail.
  return {name,
          FileFolder::kData,
          12,
          {{.key_number = 0, .position = 1, .length = 4, .auto_increment = true},
           {.key_number = 1, .position = 5, .length = 4}}};
}

std::string Coded(const std::string& code) {
  RecordImage record(12);
  record.PutText(5, 4, code);
  return record.bytes();
}

class RecordFileWriterTest : public ::testing::Test {
 protected:
  // binding_ is declared before layer_, so it is constructed first and layer_ is never handed an
  // unbuilt binding.
  RecordFileWriterTest() : binding_(cw::testing::TestLibrary()), layer_(binding_) {}

  std::string Create(RecordFileWriter& writer, const std::string& name) {
    const std::string path = folder_.File(name);
    writer.Create(path, CodeFile(name));
    return path;
  }

  cw::testing::TempFolder folder_;
  LoadedRecordManager binding_;
  RecordFileLayer layer_;
};

TEST_F(RecordFileWriterTest, WritesManyFilesAtOnceAcrossTransactions) {
  // More files than one transaction may write, all within one batch.
  constexpr int kFiles = RecordFileWriter::kMaxFilesPerTransaction + 3;
  std::vector<std::string> paths;
  {
    RecordFileWriter writer(layer_, 1000);
    std::vector<int> numbers;
    for (int f = 0; f < kFiles; ++f) {
      paths.push_back(Create(writer, "file" + std::to_string(f)));
      numbers.push_back(writer.Open(paths.back()));
    }
    // Three rounds give every file three records. Because kFiles exceeds kMaxFilesPerTransaction,
    // the writer must spread the files over several transactions inside one batch of 1000.
    for (int round = 0; round < 3; ++round) {
      for (int number : numbers)
        writer.Insert(number, Coded("C" + std::to_string(round)));
    }
    writer.Finish();
  }
  for (const std::string& path : paths)
    EXPECT_EQ(3u, testing::ReadRecords(binding_, path).size()) << path;
}

TEST_F(RecordFileWriterTest, AFailureRollsBackTheOpenBatch) {
  std::string path;
  {
    RecordFileWriter writer(layer_, 2);
    path = Create(writer, "codes");
    const int number = writer.Open(path);
    writer.Insert(number, Coded("A"));
    writer.Insert(number, Coded("B"));  // the first batch is committed
    // The third insert opens a second batch. The repeated C then fails on key 1, and that whole
    // batch, first C included, is rolled back.
    writer.Insert(number, Coded("C"));
    EXPECT_THROW(writer.Insert(number, Coded("C")), SilentAbort);
  }
  std::vector<std::string> codes;
  // Records come back in key 1 order, and Field takes the first letter of each code, so the
  // committed A and B are all that remain.
  for (const std::string& record : testing::ReadRecords(binding_, path, 1))
    codes.push_back(testing::Field(record, 5, 1));
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), codes);
}

TEST_F(RecordFileWriterTest, CreatingOverAnExistingFileNeedsReplace) {
  RecordFileWriter writer(layer_);
  const std::string path = Create(writer, "codes");
  EXPECT_THROW(writer.Create(path, CodeFile("codes")), SetupError);
  writer.Create(path, CodeFile("codes"), true);
  // Opening a path that was never created throws SilentAbort, not SetupError.
  EXPECT_THROW(writer.Open(folder_.File("missing")), SilentAbort);
}

}  // namespace
}  // namespace cw::setup
