// `cwsetup check`: a sound demo office passes; each kind of damage is found and
// named with its file; and checking never changes a byte of the office.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "records/LoadedRecordManager.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/RawFiles.h"
#include "tests/support/TempFolder.h"
#include "tools/setup/DataFileSet.h"
#include "tools/setup/SetupCommand.h"

namespace cw::setup {
namespace {

namespace fs = std::filesystem;
using cw::testing::ReadBytes;
using cw::testing::RunSql;
using cw::testing::WriteBytes;

// The data of the record at `position`, read with SQL.
std::string RecordData(const std::string& path, int position) {
  sqlite3* db = nullptr;
  std::string data;
  // Opens read-only, so reading a record never changes the file. Any failure, or a position with
  // no row, leaves the result empty. The caller treats empty as a failed precondition.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    std::string sql = "SELECT data FROM records WHERE position = " + std::to_string(position);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      data.assign(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                  static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    // sqlite3_finalize and sqlite3_close both accept null, so the cleanup runs even after a failed
    // open or prepare.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return data;
}

// Every file under `root` with its bytes, and its modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(
    const std::string& root) {
  // Keys are full paths. Folders are recorded as "<folder>" with a default time, so adding or
  // removing one still shows as a change. Files also carry their write time, so rewriting the same
  // bytes still counts as a change.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file())
      files[entry.path().string()] = {ReadBytes(entry.path().string()), entry.last_write_time()};
    else
      files[entry.path().string()] = {"<folder>", {}};
  }
  return files;
}

class OfficeCheckTest : public ::testing::Test {
 protected:
  // Builds the demo office once for the whole suite, and each test copies it. The library must be
  // loaded first, because the binding created below uses it.
  static void SetUpTestSuite() {
    ASSERT_EQ(cw::testing::TestLibrary().Load(), RM_STATUS_OK);
    demo_ = new cw::testing::TempFolder();
    std::ostringstream out, err;
    // The binding is needed only by init and lives just for that call. The context holds a pointer
    // to it.
    LoadedRecordManager binding(cw::testing::TestLibrary());
    CommandContext context;
    context.binding = &binding;
    ASSERT_EQ(RunSetupCommand({"init", demo_->File("office"), "--demo"}, out, err, context),
              kExitOk)
        << err.str();
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }

  // A fresh copy of the demo office; answers its root.
  std::string CopyOfOffice(const std::string& name) {
    std::string root = folder_.File(name);
    fs::copy(demo_->File("office"), root, fs::copy_options::recursive);
    return root;
  }

  // Runs `cwsetup check root`, making sure it changes nothing.
  int Check(const std::string& root) {
    auto before = Snapshot(root);
    out_.str("");
    err_.str("");
    int exit = RunSetupCommand({"check", root}, out_, err_, CommandContext{});
    EXPECT_TRUE(Snapshot(root) == before) << "the check changed the office";
    return exit;
  }

  // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
  static cw::testing::TempFolder* demo_;
  cw::testing::TempFolder folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

cw::testing::TempFolder* OfficeCheckTest::demo_ = nullptr;

TEST_F(OfficeCheckTest, AFreshDemoOfficeIsSound) {
  std::string root = CopyOfOffice("sound");
  EXPECT_EQ(Check(root), kExitOk) << out_.str() << err_.str();
  EXPECT_NE(out_.str().find("no problems found"), std::string::npos) << out_.str();
  // The first newline must be the last character. For example, "... no problems found\n" passes,
  // while any extra line before the summary fails.
  EXPECT_EQ(out_.str().find("\n"), out_.str().size() - 1) << "only the summary: " << out_.str();
}

TEST_F(OfficeCheckTest, EachKindOfDamageIsFoundAndNamedWithItsFile) {
  struct Case {
    const char* name;
    const char* file;  // below the office root
    std::function<void(const std::string& path)> damage;
    const char* expected;  // in the problem's line, after the file's name
  };
  const Case cases[] = {
      {"truncated file", "data/yclient.lf",
       [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); },
       "truncated"},
      {"flipped byte inside a record's data", "data/yclient.lf",
       [](const std::string& path) {
         // Finds record 3's bytes inside the raw file and toggles a bit in their last byte. The
         // file stays readable, but the data no longer matches its checksum. The bytes must lie
         // contiguously in the file, which the assert checks. An ASSERT here leaves only the
         // lambda, not the test.
         std::string record = RecordData(path, 3);
         ASSERT_FALSE(record.empty());
         std::string bytes = ReadBytes(path);
         size_t at = bytes.find(record);
         ASSERT_NE(at, std::string::npos);
         bytes[at + record.size() - 1] ^= 0x20;
         WriteBytes(path, bytes);
       },
       "record 3: its data does not match its checksum"},
      {"foreign SQLite database", "data/ytable.lf",
       [](const std::string& path) {
         // A valid SQLite file with a records table but without the record manager's header.
         fs::remove(path);
         RunSql(path, "CREATE TABLE records(x); INSERT INTO records VALUES(1)");
       },
       "not a record file"},
      {"record shorter than its layout", "data/yempl.lf",
       [](const std::string& path) {
         RunSql(path, "UPDATE records SET data = substr(data, 1, 10) WHERE position = 2");
       },
       "record 2: shorter than its layout"},
      {"stored key that is not the record's", "data/yclient.lf",
       [](const std::string& path) {
         RunSql(path, "UPDATE records SET key1 = x'00' WHERE position = 4");
       },
       "record 4: key 1 as stored differs from the record's data"},
      {"keys other than the table definition's", "data/Fee.lf",
       [](const std::string& path) {
         // Drops the last key and builds the file anew with the shortened key list.
         // BuildFileSpecification returns an empty string on success.
         RecordFileDefinition fees = FindDefinition(DataFolderFiles("01"), files::kFees);
         fees.keys.pop_back();
         std::string buffer;
         ASSERT_EQ(BuildFileSpecification(fees.record_length, false, fees.keys, &buffer), "");
         fs::remove(path);
         cw::testing::RecordHandle file;
         ASSERT_EQ(file.Create(path, buffer), RM_STATUS_OK);
       },
       "keys; the table definition says"},
      {"missing record file", "data/Sysop.lc", [](const std::string& path) { fs::remove(path); },
       "the file is missing"},
      {"journal of an interrupted write", "data/ycase.lf",
       [](const std::string& path) { WriteBytes(path + "-journal", std::string(4096, 'j')); },
       "needs recovery by a program with write access"},
      {"damaged settings file", "config/registry.reg",
       [](const std::string& path) {
         WriteBytes(path, ReadBytes(path) + "[HKEY_LOCAL_MACHINE\\Software\\Broken]\n\"Name=\n");
       },
       ": line "},
      {"workstation file without its ID", "config/Cwnv.ini",
       [](const std::string& path) { WriteBytes(path, "[Setup]\nOther=1\n"); }, "no WSID"},
  };
  // Numbers each case so that every copy gets a folder of its own.
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string root = CopyOfOffice("damaged" + std::to_string(++number));
    std::string path = root + "/" + c.file;
    c.damage(path);
    EXPECT_EQ(Check(root), kExitFailure);
    std::string report = out_.str();
    // Each problem line starts with the damaged file's absolute path followed by ": ".
    EXPECT_NE(report.find(fs::absolute(path).string() + ": "), std::string::npos) << report;
    EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    EXPECT_NE(report.find(" problem"), std::string::npos) << report;
    EXPECT_EQ(report.find("no problems found"), std::string::npos) << report;
  }
}

TEST_F(OfficeCheckTest, AnOfficeWithoutItsFoldersReportsThemMissing) {
  // A root with neither a data folder nor a config folder must produce a line for each thing it
  // lacks.
  std::string root = folder_.File("empty");
  fs::create_directories(root);
  EXPECT_EQ(Check(root), kExitFailure);
  EXPECT_NE(out_.str().find(root + "/data: the data folder is missing"), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find(root + "/config/Cwnv.ini: the file is missing"), std::string::npos)
      << out_.str();
}

}  // namespace
}  // namespace cw::setup
