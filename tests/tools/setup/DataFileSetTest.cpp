/*
 * Checks the record file definitions setup creates. Every definition must build into a record
 * manager file specification, with the first key auto-incrementing and key numbers rising one at a
 * time. The data folder must hold exactly the listed files, with their folders, record lengths and
 * key counts. The program folder's template files must give the same specification as the files
 * copied from them.
 */
#include <gtest/gtest.h>

#include "records/FileSpecification.h"
#include "tools/setup/DataFileSet.h"

namespace cw::setup {
namespace {

// Joins the data folder list for workstation "07" with the program folder list, so the checks
// cover both.
std::vector<RecordFileDefinition> AllDefinitions() {
  std::vector<RecordFileDefinition> definitions = DataFolderFiles("07");
  for (RecordFileDefinition& definition : ProgramFolderFiles())
    definitions.push_back(std::move(definition));
  return definitions;
}

// The record manager numbers keys in the order they come; a gap or a key out
// of order would silently give every later key another number.
TEST(DataFileSetTest, EveryFileHasKeysNumberedFromZeroWithoutGaps) {
  for (const RecordFileDefinition& definition : AllDefinitions()) {
    SCOPED_TRACE(definition.name);
    std::string create_buffer;
    // An empty string means the specification was built without error.
    EXPECT_EQ("", BuildFileSpecification(definition.record_length, false, definition.keys,
                                         &create_buffer));
    ASSERT_FALSE(definition.keys.empty());
    EXPECT_TRUE(definition.keys[0].auto_increment);
    // Segments of one key share its number, and each change must step up by one: 0,0,1,2 passes,
    // but 0,2 fails.
    int current = 0;
    for (const KeySegment& segment : definition.keys) {
      if (segment.key_number != current) {
        EXPECT_EQ(current + 1, segment.key_number);
        current = segment.key_number;
      }
    }
  }
}

TEST(DataFileSetTest, TheFilesTheProgramOpensAreAllThere) {
  const std::vector<RecordFileDefinition> data = DataFolderFiles("07");
  struct Case {
    const char* name;
    FileFolder folder;
    int record_length;
    int keys;
  };
  const Case cases[] = {
      {"yclient.lf", FileFolder::kData, 393, 4}, {"clntsave.lf", FileFolder::kData, 393, 4},
      {"ycase.lf", FileFolder::kData, 439, 2},   {"CaseSave.LF", FileFolder::kData, 439, 2},
      {"ytable.lf", FileFolder::kData, 144, 6},  {"yempl.lf", FileFolder::kData, 74, 4},
      {"tsc.lc", FileFolder::kData, 2404, 2},    {"Sysop.lc", FileFolder::kData, 504, 1},
      {"Print07.LC", FileFolder::kData, 97, 2},  {"Fee.lf", FileFolder::kData, 80, 6},
      {"HFee.lf", FileFolder::kData, 80, 6},     {"FSplit.lf", FileFolder::kData, 40, 3},
      {"Yemrt.lf", FileFolder::kData, 24, 3},    {"ygrate.lf", FileFolder::kData, 24, 2},
      {"MultCCA.LF", FileFolder::kData, 101, 1}, {"NOTE.LF", FileFolder::kData, 97, 2},
      {"NOTE.CLO", FileFolder::kData, 97, 2},    {"MASTER.DSC", FileFolder::kCaseManager, 37, 2},
  };
  // The counts must match, so the data folder holds no file missing from this table.
  EXPECT_EQ(std::size(cases), data.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordFileDefinition& definition = FindDefinition(data, c.name);
    EXPECT_EQ(c.folder, definition.folder);
    EXPECT_EQ(c.record_length, definition.record_length);
    // Keys are numbered from zero, so a file with 4 keys, such as yclient.lf, has 3 as its last
    // segment's key number.
    EXPECT_EQ(c.keys - 1, definition.keys.back().key_number);
  }
  const std::vector<RecordFileDefinition> program = ProgramFolderFiles();
  for (const char* name : {"Yclient.clo", "Print.clo", "WSName.LC"})
    EXPECT_EQ(FileFolder::kProgram, FindDefinition(program, name).folder) << name;
  // FindDefinition throws std::invalid_argument for a name not in the given list. yclient.lf
  // belongs only to the data folder list.
  EXPECT_THROW(FindDefinition(program, "yclient.lf"), std::invalid_argument);
}

TEST(DataFileSetTest, TemplatesMatchTheFilesCopiedFromThem) {
  // The workstation argument shows up in the print file's name, so "01" gives Print01.LC here.
  const std::vector<RecordFileDefinition> data = DataFolderFiles("01");
  const std::vector<RecordFileDefinition> program = ProgramFolderFiles();
  const std::pair<const RecordFileDefinition*, const RecordFileDefinition*> pairs[] = {
      {&FindDefinition(program, "Yclient.clo"), &FindDefinition(data, "clntsave.lf")},
      {&FindDefinition(program, "Print.clo"), &FindDefinition(data, "Print01.LC")},
      {&FindDefinition(data, "NOTE.CLO"), &FindDefinition(data, "NOTE.LF")},
  };
  for (const auto& [clone, file] : pairs) {
    SCOPED_TRACE(clone->name);
    std::string clone_buffer;
    std::string file_buffer;
    ASSERT_EQ("", BuildFileSpecification(clone->record_length, false, clone->keys, &clone_buffer));
    ASSERT_EQ("", BuildFileSpecification(file->record_length, false, file->keys, &file_buffer));
    // Identical buffers mean a file copied from the template has the same record length and keys
    // as one defined directly.
    EXPECT_EQ(file_buffer, clone_buffer);
  }
}

}  // namespace
}  // namespace cw::setup
