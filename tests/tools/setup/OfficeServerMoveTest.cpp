// An office's records moved onto a PostgreSQL server and back: every record
// keeps its position, version and bytes, the counters come along, and every
// refusal leaves the data folder and the server as they were.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "records/LoadedRecordManager.h"
#include "records/RecordManagerApi.h"
#include "records/engine/FileSchema.h"
#include "records/server/DataFolderBinding.h"
#include "records/server/ServerSchema.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/records/server/ServerTestDatabase.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/setup/SetupTesting.h"
#include "tools/setup/DemoData.h"
#include "tools/setup/OfficeServerMove.h"
#include "tools/setup/SetupCommand.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

namespace fs = std::filesystem;
using recmgr::PgConnection;
using recmgr::PgResult;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One record file's contents as stored: its counters and every record's
// position, version and bytes, in position order.
struct StoredFile {
  // The three counters are read from the counters table, and each record is held as a tuple of
  // position, version and bytes. The defaulted == lets whole maps of files be compared in one
  // step.
  std::int64_t record_count = 0, next_position = 0, change_sequence = 0;
  std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> records;
  bool operator==(const StoredFile&) const = default;
};

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsRecordFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string header(100, '\0');
  in.read(header.data(), 100);
  // A file shorter than 100 bytes is never taken for a record file.
  return in.gcount() == 100 && recmgr::IsRecordFileHeader(header);
}

// Runs `sql` on the SQLite file `path` and hands each row to `row`.
void Query(const std::string& path, const std::string& sql,
           const std::function<void(sqlite3_stmt*)>& row) {
  sqlite3* db = nullptr;
  // The ASSERTs in this helper return only from the helper, and the test goes on. The file is
  // opened read-only.
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr)) << path;
  while (sqlite3_step(statement) == SQLITE_ROW)
    row(statement);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// Every record file of the data folder outside the folders set aside, by its
// path inside the folder.
std::map<std::string, StoredFile> LocalFiles(const std::string& data) {
  std::map<std::string, StoredFile> files;
  for (auto walk = fs::recursive_directory_iterator(data);
       walk != fs::recursive_directory_iterator(); ++walk) {
    // rfind(prefix, 0) == 0 tests whether the name starts with the prefix. The walk does not
    // descend into such folders, so files a move has set aside are never counted.
    if (walk->is_directory() &&
        walk->path().filename().string().rfind(kAsideFolderPrefix, 0) == 0) {
      walk.disable_recursion_pending();
      continue;
    }
    if (!walk->is_regular_file() || !IsRecordFile(walk->path())) continue;
    StoredFile& file = files[walk->path().lexically_relative(data).generic_string()];
    const std::string path = walk->path().string();
    Query(path, "SELECT record_count, next_position, change_sequence FROM counters",
          [&](sqlite3_stmt* s) {
            file.record_count = sqlite3_column_int64(s, 0);
            file.next_position = sqlite3_column_int64(s, 1);
            file.change_sequence = sqlite3_column_int64(s, 2);
          });
    Query(path, "SELECT position, version, data FROM records ORDER BY position",
          [&](sqlite3_stmt* s) {
            file.records.emplace_back(
                sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1),
                std::string(static_cast<const char*>(sqlite3_column_blob(s, 2)),
                            static_cast<std::size_t>(sqlite3_column_bytes(s, 2))));
          });
  }
  return files;
}

// Every file of the data folder that is not a record file, with its bytes.
std::map<std::string, std::string> TextFiles(const std::string& data) {
  // This walk does not skip set-aside folders, but it drops every record file wherever one lies.
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
    if (entry.is_regular_file() && !IsRecordFile(entry.path()))
      files[entry.path().lexically_relative(data).generic_string()] =
          Contents(entry.path().string());
  }
  return files;
}

// Server names are compared in lower case. For example, "cmdata/MASTER.DSC" becomes
// "cmdata/master.dsc" before it is compared with ServerFiles().
std::map<std::string, StoredFile> LowerCaseNames(const std::map<std::string, StoredFile>& files) {
  std::map<std::string, StoredFile> lowered;
  for (const auto& [name, file] : files)
    lowered[Lower(name)] = file;
  return lowered;
}

// ServerTest supplies connection_ and conninfo_, which the tests use for the server holding each
// test's files.
class OfficeServerMoveTest : public cw::testing::ServerTest, public testing::SetupCommandRunner {
 protected:
  // ::testing::Test has a Run of its own.
  using testing::SetupCommandRunner::Run;

  // A small demo office; answers its root.
  std::string Office(const std::string& name = "office") { return MakeOffice(folder_.File(name)); }

  // Every record file on the test's server.
  std::map<std::string, StoredFile> ServerFiles() {
    // For each listed file, reads its counters from recmgr.files by the file's id, then its
    // records from the file's own table in position order.
    std::map<std::string, StoredFile> files;
    std::vector<std::string> names;
    EXPECT_EQ(RM_STATUS_OK, recmgr::ListRecordFiles(connection_.get(), &names));
    for (const std::string& name : names) {
      recmgr::ServerFile found;
      EXPECT_EQ(RM_STATUS_OK, recmgr::FindRecordFile(connection_.get(), name, &found)) << name;
      StoredFile& file = files[name];
      PgResult result;
      const std::array<recmgr::PgParam, 1> id = {found.id};
      EXPECT_EQ(RM_STATUS_OK,
                connection_->Exec("SELECT record_count, next_position, change_sequence FROM "
                                  "recmgr.files WHERE id = $1",
                                  id, &result));
      EXPECT_TRUE(result.Int64(0, 0, &file.record_count) &&
                  result.Int64(0, 1, &file.next_position) &&
                  result.Int64(0, 2, &file.change_sequence));
      EXPECT_EQ(RM_STATUS_OK, connection_->Exec("SELECT position, version, data FROM " +
                                                    found.table + " ORDER BY position",
                                                {}, &result));
      for (int row = 0; row < result.rows(); ++row) {
        std::int64_t position = 0, version = 0;
        EXPECT_TRUE(result.Int64(row, 0, &position) && result.Int64(row, 1, &version));
        file.records.emplace_back(position, version, std::string(result.Bytes(row, 2)));
      }
    }
    return files;
  }

  // Every record of every record file of `data`, read through the record
  // manager in the order of key 0.
  std::map<std::string, std::vector<std::string>> RecordsThroughApi(
      const std::string& data, const std::vector<std::string>& names) {
    // Kept alive across every ReadRecords call below.
    cw::testing::ScriptedMessageBox no_box;
    std::map<std::string, std::vector<std::string>> records;
    for (const std::string& name : names)
      records[name] = testing::ReadRecords(binding_, data + "/" + name);
    return records;
  }

  cw::testing::TempFolder folder_;
};

TEST_F(OfficeServerMoveTest, ADemoOfficeGoesToTheServerAndComesBackRecordForRecord) {
  const std::string root = Office();
  const std::string data = root + "/data";
  const std::map<std::string, StoredFile> local = LocalFiles(data);
  const std::map<std::string, std::string> texts = TextFiles(data);
  std::vector<std::string> names;
  for (const auto& [name, file] : local)
    names.push_back(name);
  // These preconditions keep the later comparisons meaningful. The clients file has records, and
  // the header test tells the record file in cmdata from the text file there.
  ASSERT_TRUE(local.count("yclient.lf"));
  ASSERT_FALSE(local.at("yclient.lf").records.empty());
  // Told by their headers: the template list is a record file, the template links are text.
  ASSERT_TRUE(local.count("cmdata/MASTER.DSC") && texts.count("cmdata/CLCA.IDX"));
  const auto api_records = RecordsThroughApi(data, names);

  ASSERT_EQ(kExitOk, Run({"move-to-server", root, conninfo_})) << err_.str();
  EXPECT_NE(std::string::npos, out_.str().find(std::to_string(local.size()) + " record files"))
      << out_.str();
  // After the move, the server holds every record file with the same counters, positions, versions
  // and bytes. The data folder keeps no record file outside the set-aside folders.
  EXPECT_EQ(LowerCaseNames(local), ServerFiles());
  EXPECT_TRUE(LocalFiles(data).empty());
  std::map<std::string, std::string> texts_now = TextFiles(data);
  // The move leaves a binding file in the data folder that names the same connection. Apart from
  // that file, the text files are unchanged.
  const std::string binding_file = data + "/" + recmgr::kBindingFileName;
  ASSERT_TRUE(texts_now.count(recmgr::kBindingFileName));
  std::string conninfo, error;
  EXPECT_EQ(RM_STATUS_OK,
            recmgr::ParseBindingFile(binding_file, Contents(binding_file), &conninfo, &error))
      << error;
  EXPECT_EQ(conninfo_, conninfo);
  texts_now.erase(recmgr::kBindingFileName);
  EXPECT_EQ(texts, texts_now);
  // The records are on the server: none is missing from the folder.
  EXPECT_EQ(kExitOk, Run({"check", root})) << out_.str();
  EXPECT_NE(std::string::npos, out_.str().find("kept by the server that " + binding_file))
      << out_.str();

  // Moving back must restore every record exactly, as stored and as read through the record
  // manager. It must also remove the binding and empty the server.
  ASSERT_EQ(kExitOk, Run({"move-to-files", root})) << err_.str();
  EXPECT_EQ(local, LocalFiles(data));
  EXPECT_EQ(api_records, RecordsThroughApi(data, names));
  EXPECT_FALSE(fs::exists(binding_file));
  EXPECT_TRUE(ServerFiles().empty());
  EXPECT_EQ(kExitOk, Run({"check", root})) << out_.str();

  // Moved once more, the files set aside by the first move stay out of it.
  ASSERT_EQ(kExitOk, Run({"move-to-server", root, conninfo_})) << err_.str();
  EXPECT_EQ(LowerCaseNames(local), ServerFiles());
}

// What a refused move must leave: the same files in the data folder and the
// same record files on the server.
struct Unchanged {
  std::map<std::string, StoredFile> local;
  std::map<std::string, std::string> texts;
  std::map<std::string, StoredFile> server;
  bool operator==(const Unchanged&) const = default;
};

TEST_F(OfficeServerMoveTest, RefusedMovesChangeNothingHereOrOnTheServer) {
  const std::string root = Office();
  const std::string data = root + "/data";
  // A file already on the server makes the server look as though it holds another office, which is
  // the first refusal below.
  recmgr::ServerFile other;
  ASSERT_EQ(RM_STATUS_OK,
            recmgr::CreateRecordFile(connection_.get(), "other.lf",
                                     cw::testing::Layout(8, {{1, 4}}), false, &other));
  struct Case {
    const char* name;
    std::function<std::vector<std::string>()> args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"server holding another office",
       [&] {
         return std::vector<std::string>{"move-to-server", root, conninfo_};
       },
       "already holds 1 record files"},
      {"password",
       [&] {
         return std::vector<std::string>{"move-to-server", root, conninfo_ + " password=secret"};
       },
       "password"},
      {"unreachable server",
       [&] {
         return std::vector<std::string>{"move-to-server", root,
                                         "host=" + folder_.File("no-server") + " dbname=none"};
       },
       "Cannot reach the server"},
      {"unreadable connection",
       [&] {
         return std::vector<std::string>{"move-to-server", root, "host='unclosed"};
       },
       "cannot be read"},
      {"not bound",
       [&] {
         return std::vector<std::string>{"move-to-files", root};
       },
       "is not bound"},
  };
  // Captures the data folder's record files, its text files and the server's record files, so that
  // each refusal can be compared against the state before it.
  const auto state = [&] { return Unchanged{LocalFiles(data), TextFiles(data), ServerFiles()}; };
  const Unchanged before = state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kExitFailure, Run(c.args()));
    EXPECT_NE(std::string::npos, err_.str().find(c.says)) << err_.str();
    EXPECT_TRUE(before == state());
  }

  // A folder bound already, also through a folder above it.
  for (const std::string& bound : {data, root}) {
    SCOPED_TRACE(bound);
    const std::string binding_file = bound + "/" + recmgr::kBindingFileName;
    std::ofstream(binding_file) << "connection = " << conninfo_ << "\n";
    const Unchanged bound_before = state();
    EXPECT_EQ(kExitFailure, Run({"move-to-server", root, conninfo_, "--replace"}));
    EXPECT_NE(std::string::npos, err_.str().find("bound to a server already")) << err_.str();
    EXPECT_TRUE(bound_before == state());
    fs::remove(binding_file);
  }

  // --replace takes the place of the other office's files.
  ASSERT_EQ(kExitOk, Run({"move-to-server", root, conninfo_, "--replace"})) << err_.str();
  EXPECT_EQ(LowerCaseNames(before.local), ServerFiles());
}

TEST_F(OfficeServerMoveTest, AFileAnotherProgramWritesStopsTheMoveBeforeAnything) {
  const std::string root = Office();
  const std::string data = root + "/data";
  const auto state = [&] { return Unchanged{LocalFiles(data), TextFiles(data), ServerFiles()}; };
  const Unchanged before = state();
  sqlite3* writer = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open((data + "/yclient.lf").c_str(), &writer));
  // The exclusive transaction keeps yclient.lf locked, so the move cannot take a snapshot within
  // its two attempts.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr));
  EXPECT_THROW(MoveOfficeToServer(data, conninfo_, false,
                                  {2, std::chrono::milliseconds(1), std::chrono::milliseconds(1)}),
               SetupError);
  // The state is compared only after the lock is released, because reading yclient.lf while it is
  // locked would fail.
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  EXPECT_TRUE(before == state());
}

TEST_F(OfficeServerMoveTest, MovingBackRefusesAFileInTheWayAndKeepsTheServerOffice) {
  const std::string root = Office();
  const std::string data = root + "/data";
  ASSERT_EQ(kExitOk, Run({"move-to-server", root, conninfo_})) << err_.str();
  const std::map<std::string, StoredFile> on_server = ServerFiles();
  // The program finds record files without regard to case, so another
  // spelling of a name is in the way as well.
  std::ofstream(data + "/Ycase.lf") << "in the way";
  const std::map<std::string, std::string> texts = TextFiles(data);

  // The refusal restores no record file, leaves the text files unchanged and leaves the server as
  // it was.
  EXPECT_EQ(kExitFailure, Run({"move-to-files", root}));
  EXPECT_NE(std::string::npos, err_.str().find("in the way")) << err_.str();
  EXPECT_EQ(texts, TextFiles(data));
  EXPECT_TRUE(LocalFiles(data).empty());
  EXPECT_EQ(on_server, ServerFiles());
}

TEST_F(OfficeServerMoveTest, InitWithAServerMakesAServerOfficeOrNothing) {
  const std::string root = folder_.File("new/office");
  // MinimumDemoClients keeps this demo office as small as init allows.
  ASSERT_EQ(kExitOk, Run({"init", root, "--clients", std::to_string(MinimumDemoClients()),
                          "--server", conninfo_}))
      << err_.str();
  EXPECT_TRUE(fs::exists(root + "/data/" + recmgr::kBindingFileName));
  EXPECT_TRUE(LocalFiles(root + "/data").empty());
  const std::map<std::string, StoredFile> on_server = ServerFiles();
  EXPECT_TRUE(on_server.count("yclient.lf"));
  EXPECT_FALSE(on_server.at("yclient.lf").records.empty());

  const std::string refused = folder_.File("refused/office");
  const std::vector<std::string> connections = {
      conninfo_,  // it holds the first office
      "host=" + folder_.File("no-server") + " dbname=none", conninfo_ + " password=secret"};
  // For each refused connection, the office folder is never created, even the "refused" parent is
  // absent, and the first office stays on the server as it was.
  for (const std::string& connection : connections) {
    SCOPED_TRACE(connection);
    EXPECT_EQ(kExitFailure, Run({"init", refused, "--demo", "--server", connection}));
    EXPECT_FALSE(fs::exists(folder_.File("refused")));
    EXPECT_EQ(on_server, ServerFiles());
  }
}

}  // namespace
}  // namespace cw::setup
