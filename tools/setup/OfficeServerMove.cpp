/*
 * Moves an office's record files from its data folder into a PostgreSQL database and back again.
 * MoveOfficeToServer finds record files by their header, holds them all in one RecordFileSnapshot,
 * copies each into the server inside one transaction that locks the record catalogue, then writes
 * the binding file that points programs at the server, and last moves the local files into a
 * time-stamped aside folder. MoveOfficeToFiles reads that binding, write-locks every server file,
 * writes each back as a local file, removes the binding, then drops the server copies in the same
 * transaction. Every copy compares the records read, the source counters and the records written
 * before it is accepted; any failure throws SetupError.
 */
#include "tools/setup/OfficeServerMove.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "records/RecordManagerApi.h"
#include "records/engine/FileLayout.h"
#include "records/engine/FileSchema.h"
#include "records/engine/RecordStore.h"
#include "records/engine/Sqlite.h"
#include "records/engine/StatusText.h"
#include "records/server/DataFolderBinding.h"
#include "records/server/PgConnection.h"
#include "records/server/ServerRecordStore.h"
#include "records/server/ServerSchema.h"
#include "tools/setup/Interruption.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

namespace fs = std::filesystem;
using recmgr::Counters;
using recmgr::DataFolderBinding;
using recmgr::FileLayout;
using recmgr::PgConnection;
using recmgr::RecordRow;
using recmgr::RecordStore;
using recmgr::ServerFile;
using recmgr::ServerRecordStore;

// The binding file's comment lines that keep the local names of the files
// moved, so that moving back gives them their spelling again (the server
// folds names to lower case).
constexpr char kLocalNameComment[] = "# local name: ";

std::string StatusWords(int status) {
  return "status " + std::to_string(status) + " (" + recmgr::StatusText(status) + ")";
}

// Throws a SetupError saying `what` failed on the server, and why.
void CheckServer(int status, PgConnection* connection, const std::string& what) {
  if (status == RM_STATUS_OK) return;
  // The connection's last error may be empty; the message then ends after the status words.
  const std::string& message = connection->LastError();
  throw SetupError("The server could not " + what + ": " + StatusWords(status) +
                   (message.empty() ? "" : ": " + message) + ".");
}

void CheckLocal(int status, const std::string& what) {
  if (status != RM_STATUS_OK) throw SetupError("Cannot " + what + ": " + StatusWords(status) + ".");
}

// A path made absolute and plain, without a trailing "/".
fs::path Plain(const std::string& path) {
  // lexically_normal keeps a trailing separator as an empty filename, so "/srv/data/" is taken
  // back to "/srv/data" by parent_path.
  fs::path plain = fs::absolute(path).lexically_normal();
  return plain.has_filename() ? plain : plain.parent_path();
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The test is on the input stream, which is false when the file could not be opened or read.
  if (!in) throw SetupError("Cannot read " + path + ".");
  return text.str();
}

std::string ReadHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // At most the first 100 bytes are read for IsRecordFileHeader; a shorter file gives a shorter
  // header, and only a hard read error (badbit) throws.
  std::string header(100, '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  if (in.bad()) throw SetupError("Cannot read " + path + ".");
  header.resize(static_cast<std::size_t>(in.gcount()));
  return header;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder itself makes a rename or new entry in it last; failing either to open or to
  // sync it throws.
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) throw SetupError("Cannot sync the folder " + folder + " to disk.");
}

// Writes `text` to `path` in full or not at all: into a new file beside it,
// synced, then renamed into place.
void WriteFileInPlace(const std::string& path, const std::string& text) {
  // The temporary sits beside the target, so the rename stays on one file system and replaces the
  // target whole.
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool written = fd >= 0;
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    // An interrupted write is retried; a write of zero bytes ends the loop as a failure.
    if (wrote < 0 && errno == EINTR) continue;
    written = wrote > 0;
    if (written) done += static_cast<std::size_t>(wrote);
  }
  written = written && ::fsync(fd) == 0;
  // close is still called after a failed write, and its result also counts toward success.
  if (fd >= 0) written = ::close(fd) == 0 && written;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    throw SetupError("Cannot write " + path + ": " + reason + ".");
  }
  // The parent folder is synced after the rename so that the new entry survives a crash.
  SyncFolder(fs::path(path).parent_path().string());
}

std::string UtcStamp() {
  // UTC to the second in the form YYYYMMDDTHHMMSSZ, so aside folders sort by the time they were
  // made.
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// A record file of the data folder.
struct LocalRecordFile {
  // Relative to the data folder with "/" separators; this spelling goes into the binding comments
  // and the aside folder layout.
  std::string relative;
  // The full path used to open and rename the file.
  std::string path;
};

// Every record file of `data_folder` and below, told by its header, in path
// order; folders of files set aside by earlier moves are passed by.
std::vector<LocalRecordFile> LocalRecordFiles(const fs::path& data_folder) {
  std::vector<LocalRecordFile> found;
  std::error_code error;
  // The error_code form never throws; any error ends the walk and is thrown after the loop.
  fs::recursive_directory_iterator walk(data_folder, error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    // symlink_status does not follow links, so a link is neither a folder nor a regular file here
    // and is passed by.
    const fs::file_status status = walk->symlink_status(error);
    if (error) break;
    if (fs::is_directory(status)) {
      // Not descending into aside folders keeps files set aside by an earlier move from being
      // moved again.
      if (walk->path().filename().string().rfind(kAsideFolderPrefix, 0) == 0)
        walk.disable_recursion_pending();
      continue;
    }
    if (!fs::is_regular_file(status) || !recmgr::IsRecordFileHeader(ReadHeader(walk->path())))
      continue;
    const std::string relative = walk->path().lexically_relative(data_folder).generic_string();
    // Each name becomes one line of the binding file, so a line break in it would split that line.
    if (relative.find('\n') != std::string::npos)
      throw SetupError("The file name \"" + relative + "\" holds a line break; rename it first.");
    found.push_back({relative, walk->path().string()});
  }
  if (error)
    throw SetupError("Cannot read the data folder " + data_folder.string() + ": " +
                     error.message() + ".");
  // Sorting by relative name fixes the order of server names, binding lines and the report.
  std::sort(found.begin(), found.end(), [](const LocalRecordFile& a, const LocalRecordFile& b) {
    return a.relative < b.relative;
  });
  return found;
}

// Refuses a data folder that is bound to a server, itself or through a
// folder above it.
void RefuseBound(const fs::path& data_folder) {
  std::optional<DataFolderBinding> binding;
  std::string error;
  // A path just inside the folder lets FindDataFolderBinding look from the folder itself and the
  // folders above it.
  if (recmgr::FindDataFolderBinding((data_folder / "any").string(), &binding, &error) !=
      RM_STATUS_OK)
    throw SetupError(error);
  if (binding)
    throw SetupError("The data folder " + data_folder.string() + " is bound to a server already (" +
                     binding->bindingFile + "); its records are not local files.");
}

// The connection string a binding file may hold, as libpq reads it.
std::string BindableConnection(const std::string& connection) {
  // The connection becomes a single line of the binding file, so a line break is refused.
  if (connection.find_first_of("\r\n") != std::string::npos)
    throw SetupError("The connection string holds a line break.");
  std::string conninfo, error;
  // Parsing it as that line would be read back guarantees that only a string the binding reader
  // accepts is used, and the parsed conninfo is what is answered.
  if (recmgr::ParseBindingFile(recmgr::kBindingFileName, "connection = " + connection + "\n",
                               &conninfo, &error) != RM_STATUS_OK)
    throw SetupError("The connection cannot be written into the data folder: " + error);
  return conninfo;
}

std::unique_ptr<PgConnection> ConnectTo(const std::string& conninfo) {
  std::unique_ptr<PgConnection> connection;
  std::string error;
  if (PgConnection::Connect(conninfo, &connection, &error) != RM_STATUS_OK)
    throw SetupError("Cannot reach the server (" + conninfo + "): " + error);
  return connection;
}

// Refuses a server whose database holds record files already, unless
// `replace`. Answers them.
std::vector<std::string> ServerFiles(PgConnection* connection, bool replace) {
  std::vector<std::string> paths;
  CheckServer(recmgr::ListRecordFiles(connection, &paths), connection, "list its record files");
  // An empty database passes either way; with replace, the listed files are answered so the caller
  // can drop them.
  if (!paths.empty() && !replace)
    throw SetupError("The server's database already holds " + std::to_string(paths.size()) +
                     " record files (\"" + paths.front() +
                     "\" among them) of a data folder bound to it; give --replace to replace "
                     "them, or use another database.");
  return paths;
}

std::int64_t CountServerRecords(PgConnection* connection, const ServerFile& file) {
  recmgr::PgResult result;
  CheckServer(connection->Exec("SELECT count(*) FROM " + file.table, {}, &result), connection,
              "count the records of " + file.path);
  std::int64_t count = 0;
  // Exactly one row holding an integer is required; anything else is refused.
  if (result.rows() != 1 || !result.Int64(0, 0, &count))
    throw SetupError("The server answered no record count for " + file.path + ".");
  return count;
}

std::vector<std::int64_t> ServerPositions(PgConnection* connection, const ServerFile& file) {
  recmgr::PgResult result;
  CheckServer(
      connection->Exec("SELECT position FROM " + file.table + " ORDER BY position", {}, &result),
      connection, "list the records of " + file.path);
  // Filled row by row, so the positions come out ascending as the query orders them.
  std::vector<std::int64_t> positions(static_cast<std::size_t>(result.rows()));
  for (int row = 0; row < result.rows(); ++row) {
    if (!result.Int64(row, 0, &positions[static_cast<std::size_t>(row)]))
      throw SetupError("The server answered a position of " + file.path + " that is no number.");
  }
  return positions;
}

// The positions of every record of the record file open as "main" of `db`.
std::vector<std::int64_t> LocalPositions(sqlite3* db, const std::string& path) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT position FROM main.records ORDER BY position", -1,
                              &statement, nullptr);
  std::vector<std::int64_t> positions;
  // The loop runs while prepare succeeded or a row came back; SQLITE_DONE is the only end taken as
  // success. A failed prepare never enters it, and finalizing a null statement does nothing.
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) positions.push_back(sqlite3_column_int64(statement, 0));
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE)
    throw SetupError("Cannot list the records of " + path + ": " + sqlite3_errmsg(db) + ".");
  return positions;
}

std::vector<std::string> SortablesOf(const FileLayout& layout, const std::string& data) {
  // One sortable key per layout key, in layout order, as Insert takes them.
  std::vector<std::string> sortables(layout.keys.size());
  for (std::size_t k = 0; k < layout.keys.size(); ++k)
    recmgr::SortableKeyOfRecord(layout.keys[k], reinterpret_cast<const uint8_t*>(data.data()),
                                &sortables[k]);
  return sortables;
}

// Refuses counts that disagree: the records read, the file's counters and the
// records the target holds.
void CheckCounts(const std::string& path, std::int64_t read, std::int64_t counted,
                 std::int64_t written, std::int64_t target_counted) {
  // The first test tells a source whose counters disagree with its rows; the second a copy that
  // lost or gained rows. E.g. 120 read, counters 120, copy 119 gives the second message.
  if (read != counted)
    throw SetupError(path + " holds " + std::to_string(read) + " records but its counters say " +
                     std::to_string(counted) + "; check and repair it first.");
  if (written != read || target_counted != read)
    throw SetupError(path + ": " + std::to_string(read) +
                     " records were read, but the copy holds " + std::to_string(written) +
                     " and its counters say " + std::to_string(target_counted) + ".");
}

// Copies the record file open as "main" of `db` into the new server file
// `name`, inside the connection's open transaction.
MovedRecordFile CopyToServer(sqlite3* db, const LocalRecordFile& local, const std::string& name,
                             PgConnection* connection) {
  FileLayout layout;
  bool checksums = false;
  // The layout and checksum flag read from the file decide how RecordStore reads its rows.
  CheckLocal(recmgr::ReadLayout(db, "main", &layout, &checksums),
             "read the layout of " + local.path);
  RecordStore source(db, "main", &layout, checksums);
  Counters counters;
  CheckLocal(source.ReadCounters(&counters), "read the counters of " + local.path);

  ServerFile file;
  const int created = recmgr::CreateRecordFileInTransaction(connection, name, layout, false, &file);
  // The server folds names to lower case, so local "A.DAT" and "a.dat" would meet here as one
  // name.
  if (created == RM_STATUS_FILE_EXISTS)
    throw SetupError("Two record files of the data folder would both be \"" + name +
                     "\" on the server, which names files without regard to case; " + local.path +
                     " is one of them. Rename one first.");
  CheckServer(created, connection, "create " + name);
  ServerRecordStore target(connection, &file);
  // Counters are written before any row; CheckCounts later requires the stored record count to
  // match the rows read.
  CheckServer(target.WriteCounters(counters), connection, "write the counters of " + name);
  const std::vector<std::int64_t> positions = LocalPositions(db, local.path);
  RecordRow row;
  for (std::int64_t position : positions) {
    // Checked between records, so an interruption throws inside the caller's try and its
    // transaction is rolled back.
    ThrowIfInterrupted();
    CheckLocal(source.Fetch(position, &row),
               "read the record at position " + std::to_string(position) + " of " + local.path);
    CheckServer(target.Insert(row, SortablesOf(layout, row.data)), connection,
                "store the record at position " + std::to_string(position) + " of " + name);
  }
  Counters stored;
  CheckServer(target.ReadCounters(&stored), connection, "read the counters of " + name);
  // Counted from the table itself, apart from the counters, so both are compared with the rows
  // read.
  const std::int64_t server_records = CountServerRecords(connection, file);
  CheckCounts(local.path, static_cast<std::int64_t>(positions.size()), counters.recordCount,
              server_records, stored.recordCount);
  // The report entry holds the server name, the records read and the records the server then
  // holds.
  return {name, static_cast<std::int64_t>(positions.size()), server_records};
}

std::string BindingText(const std::string& connection, const std::vector<LocalRecordFile>& files) {
  // Header comments, the connection line, then one "# local name: " line per moved file for
  // LocalNames to read back.
  std::string text =
      "# The record files of this folder and below live on a PostgreSQL server.\n"
      "# Passwords come from each user's ~/.pgpass or the server's own authentication.\n"
      "connection = " +
      connection + "\n";
  for (const LocalRecordFile& file : files)
    text += kLocalNameComment + file.relative + "\n";
  return text;
}

// The local names a binding file recorded, by the server's names for them.
std::map<std::string, std::string> LocalNames(const DataFolderBinding& binding,
                                              const std::string& text) {
  std::map<std::string, std::string> names;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Only lines that begin with the exact comment prefix are taken.
    if (line.rfind(kLocalNameComment, 0) != 0) continue;
    const std::string local = line.substr(std::strlen(kLocalNameComment));
    // Keyed by the server name computed the same way MoveOfficeToServer computed it, from the
    // folder plus the local name.
    names[recmgr::ServerFileName(binding, binding.folder + "/" + local)] = local;
  }
  return names;
}

// Drops `names` from the server in a transaction of their own; answers what
// went wrong, or "".
std::string DropServerFiles(PgConnection* connection, const std::vector<std::string>& names) {
  // A transaction left open by a failed step is rolled back first, so the drops commit together on
  // their own or not at all.
  if (connection->InTransaction()) connection->Rollback();
  int status = connection->Begin();
  for (std::size_t i = 0; status == RM_STATUS_OK && i < names.size(); ++i)
    status = recmgr::DropRecordFileInTransaction(connection, names[i]);
  if (status == RM_STATUS_OK) status = connection->Commit();
  if (status == RM_STATUS_OK) return "";
  connection->Rollback();
  return StatusWords(status) + ": " + connection->LastError();
}

// The files (and folders) a move back to files writes; removed again unless
// Keep() is called.
class WrittenFiles {
 public:
  WrittenFiles() = default;
  // Removed in reverse order of making; errors are ignored so the destructor never throws.
  ~WrittenFiles() {
    if (kept_) return;
    std::error_code error;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
      fs::remove_all(*it, error);
  }
  WrittenFiles(const WrittenFiles&) = delete;
  WrittenFiles& operator=(const WrittenFiles&) = delete;

  // Makes the folders of `file` that are missing and notes `file` as made.
  void Prepare(const fs::path& file) {
    // top climbs to the highest missing folder: for data/a/b/F with only data existing, data/a is
    // noted, so remove_all takes every folder made here and no folder that was there; when
    // data/a/b exists, F itself is noted.
    fs::path top = file;
    std::error_code error;
    while (top.parent_path() != top && !fs::exists(top.parent_path(), error))
      top = top.parent_path();
    fs::create_directories(file.parent_path(), error);
    if (error)
      throw SetupError("Cannot create the folder " + file.parent_path().string() + ": " +
                       error.message() + ".");
    made_.push_back(top == file ? file : top);
  }
  void Keep() { kept_ = true; }

 private:
  std::vector<fs::path> made_;
  bool kept_ = false;
};

// Writes server file `file` as the new local record file `path`, in one local
// transaction, inside the connection's open transaction.
MovedRecordFile CopyToLocal(PgConnection* connection, const ServerFile& file,
                            const std::string& relative, const std::string& path) {
  ServerRecordStore source(connection, &file);
  Counters counters;
  CheckServer(source.ReadCounters(&counters), connection, "read the counters of " + file.path);
  // The local file is created with the server's layout, and the layout is then read back from that
  // file, so the local store uses what the file says.
  CheckLocal(recmgr::WriteEmptyRecordFile(path, file.layout), "create " + path);
  std::unique_ptr<recmgr::Connection> local;
  CheckLocal(recmgr::Connection::Open(path, &local), "open " + path);
  // BEGIN IMMEDIATE takes the file's write lock at once; every insert below commits together.
  if (local->Exec("BEGIN IMMEDIATE") != SQLITE_OK)
    throw SetupError("Cannot write " + path + ": " + sqlite3_errmsg(local->db()) + ".");
  FileLayout layout;
  bool checksums = false;
  CheckLocal(recmgr::ReadLayout(local->db(), "main", &layout, &checksums),
             "read the layout of " + path);
  const std::vector<std::int64_t> positions = ServerPositions(connection, file);
  {
    RecordStore target(local->db(), "main", &layout, checksums);
    CheckLocal(target.WriteCounters(counters), "write the counters of " + path);
    RecordRow row;
    for (std::int64_t position : positions) {
      ThrowIfInterrupted();
      CheckServer(source.Fetch(position, &row), connection,
                  "read the record at position " + std::to_string(position) + " of " + file.path);
      CheckLocal(target.Insert(row, SortablesOf(layout, row.data)),
                 "store the record at position " + std::to_string(position) + " in " + path);
    }
  }
  if (local->Exec("COMMIT") != SQLITE_OK)
    throw SetupError("Cannot write " + path + ": " + sqlite3_errmsg(local->db()) + ".");
  // A fresh store and a fresh position list count the committed file, so the check sees what it
  // really holds.
  RecordStore written(local->db(), "main", &layout, checksums);
  Counters stored;
  CheckLocal(written.ReadCounters(&stored), "read the counters of " + path);
  const auto local_records = static_cast<std::int64_t>(LocalPositions(local->db(), path).size());
  // The source is the server file, so the message names it.
  CheckCounts(file.path + " on the server", static_cast<std::int64_t>(positions.size()),
              counters.recordCount, local_records, stored.recordCount);
  return {relative, static_cast<std::int64_t>(positions.size()), local_records};
}

// A server name as a path inside the data folder, refused when it would lead
// out of it.
std::string InsideDataFolder(const std::string& name) {
  // E.g. "sub/./F" becomes "sub/F" and passes, while "x/../../y" becomes "../y" and is refused, as
  // are empty and absolute names.
  const fs::path relative = fs::path(name).lexically_normal();
  if (name.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..")
    throw SetupError("The server holds a record file named \"" + name +
                     "\", which lies outside the data folder; it is not moved.");
  return relative.generic_string();
}

// What is already at `path`, its last part compared without regard to case
// (as the program's record-file layer finds files), if anything.
std::optional<fs::path> SameNameIgnoringCase(const fs::path& path) {
  std::error_code error;
  const std::string wanted = Lower(path.filename().string());
  // A missing parent folder ends the iteration with an error and no entries, so nothing is in the
  // way.
  for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path(), error)) {
    if (Lower(entry.path().filename().string()) == wanted) return entry.path();
  }
  return std::nullopt;
}

// Connects, makes sure the catalogue exists, and refuses a database that already holds record
// files unless replace; the list itself is not needed here.
std::unique_ptr<PgConnection> OpenServerForOffice(const std::string& connection, bool replace) {
  std::unique_ptr<PgConnection> server = ConnectTo(BindableConnection(connection));
  CheckServer(recmgr::CreateCatalogue(server.get()), server.get(), "create its record catalogue");
  ServerFiles(server.get(), replace);
  return server;
}

}  // namespace

// Runs the same server checks as a move, creating the catalogue if needed, and answers the parsed
// connection; the connection closes when the pointer is discarded.
std::string CheckServerForOffice(const std::string& connection, bool replace) {
  const std::string conninfo = BindableConnection(connection);
  OpenServerForOffice(connection, replace);
  return conninfo;
}

MoveReport MoveOfficeToServer(const std::string& data_folder, const std::string& connection,
                              bool replace, SnapshotRetry retry) {
  const auto start = std::chrono::steady_clock::now();
  // The folder is checked and refused if already bound before any server is reached.
  const fs::path data = Plain(data_folder);
  std::error_code error;
  if (!fs::is_directory(data, error))
    throw SetupError("The data folder " + data_folder + " does not exist or is not a folder.");
  RefuseBound(data);
  const std::unique_ptr<PgConnection> server = OpenServerForOffice(connection, replace);
  const std::vector<LocalRecordFile> files = LocalRecordFiles(data);
  // The binding is built in memory so ServerFileName gives the same names LocalNames will compute
  // when moving back.
  const DataFolderBinding binding{data.string(), BindableConnection(connection),
                                  (data / recmgr::kBindingFileName).string()};
  std::vector<std::string> paths, names;
  for (const LocalRecordFile& file : files) {
    paths.push_back(file.path);
    names.push_back(recmgr::ServerFileName(binding, file.path));
  }

  // Every record file is held at one moment and stays held until the function returns.
  const RecordFileSnapshot snapshot(paths, retry);
  MoveReport report;
  PgConnection* db = server.get();
  CheckServer(db->Begin(), db, "begin a transaction");
  // Nobody else makes or drops record files while this database is filled.
  CheckServer(db->Exec("LOCK TABLE recmgr.files IN EXCLUSIVE MODE"), db,
              "hold its record catalogue");
  try {
    // Listed again under the lock so the drops match what the database holds now; they share the
    // copy's transaction, so a failed copy leaves the old files in place.
    for (const std::string& old : ServerFiles(db, replace))
      CheckServer(recmgr::DropRecordFileInTransaction(db, old), db, "drop " + old);
    for (std::size_t i = 0; i < files.size(); ++i)
      report.files.push_back(CopyToServer(snapshot.Database(i), files[i], names[i], db));
    CheckServer(db->Commit(), db, "commit the records");
  } catch (...) {
    db->Rollback();
    throw;
  }

  try {
    // Written only after the commit; until it exists programs still use the local files, and if
    // writing fails the new server copies are dropped again.
    WriteFileInPlace(binding.bindingFile, BindingText(connection, files));
  } catch (const SetupError& failure) {
    const std::string left = DropServerFiles(db, names);
    throw SetupError(std::string(failure.what()) + " The records stay in the local files; " +
                     (left.empty() ? "the server's copies were dropped again."
                                   : "the server's copies could not be dropped (" + left + ")."));
  }

  // Put under the data folder with the aside prefix, so later moves pass it by.
  const fs::path aside = data / (kAsideFolderPrefix + UtcStamp());
  report.aside_folder = aside.string();
  for (const LocalRecordFile& file : files) {
    const fs::path target = aside / file.relative;
    fs::create_directories(target.parent_path(), error);
    // Failure here comes after the binding exists, so the server already holds the office's
    // records and only the local file is left to move.
    if (error || ::rename(file.path.c_str(), target.c_str()) != 0)
      throw SetupError("The records are on the server and the data folder is bound to it, but " +
                       file.path + " could not be moved into " + aside.string() + ": " +
                       (error ? error.message() : std::strerror(errno)) +
                       ". Move it there by hand; programs no longer read it.");
  }
  // Synced so the renames into the aside folder last.
  SyncFolder(data.string());
  report.seconds = SecondsSince(start);
  return report;
}

MoveReport MoveOfficeToFiles(const std::string& data_folder) {
  const auto start = std::chrono::steady_clock::now();
  const fs::path data = Plain(data_folder);
  const std::string binding_file = (data / recmgr::kBindingFileName).string();
  std::error_code error;
  if (!fs::is_regular_file(binding_file, error))
    throw SetupError("The data folder " + data_folder + " is not bound to a server (it holds no " +
                     recmgr::kBindingFileName + ").");
  const std::string text = ReadText(binding_file);
  DataFolderBinding binding{data.string(), "", binding_file};
  std::string parse_error;
  if (recmgr::ParseBindingFile(binding_file, text, &binding.conninfo, &parse_error) != RM_STATUS_OK)
    throw SetupError(parse_error);
  // A server file without a local name line comes back under its server name.
  const std::map<std::string, std::string> local_names = LocalNames(binding, text);
  const std::unique_ptr<PgConnection> server = ConnectTo(binding.conninfo);
  PgConnection* db = server.get();

  MoveReport report;
  // One server transaction covers locking, reading and dropping, so the server copies go only if
  // all of this succeeds.
  CheckServer(db->Begin(), db, "begin a transaction");
  try {
    std::vector<std::string> names;
    CheckServer(recmgr::ListRecordFiles(db, &names), db, "list its record files");
    std::vector<ServerFile> files(names.size());
    std::vector<std::string> relatives;
    for (std::size_t i = 0; i < names.size(); ++i) {
      CheckServer(recmgr::FindRecordFile(db, names[i], &files[i]), db, "find " + names[i]);
      // Held to the end, so no workstation writes a record that would stay behind.
      ServerRecordStore lock(db, &files[i]);
      CheckServer(lock.TakeWriteLock(), db, "hold " + names[i] + " for the move");
      auto local = local_names.find(names[i]);
      relatives.push_back(InsideDataFolder(local != local_names.end() ? local->second : names[i]));
      // Every name is checked before any file is written; a name differing only in case is in the
      // way because the record layer finds files without regard to case.
      if (const std::optional<fs::path> in_way = SameNameIgnoringCase(data / relatives.back()))
        throw SetupError(in_way->string() + " is in the way of the record file " + names[i] +
                         " coming back from the server; move it away first.");
    }
    // Made after the checks; until Keep, a throw removes every file and folder written here.
    WrittenFiles written;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const fs::path path = data / relatives[i];
      written.Prepare(path);
      report.files.push_back(CopyToLocal(db, files[i], relatives[i], path.string()));
    }
    // Removing the binding switches programs back to the local files; once it is gone and synced,
    // the local files are kept even if dropping fails.
    if (!fs::remove(binding_file, error) || error)
      throw SetupError("Cannot remove " + binding_file + ": " + error.message() + ".");
    SyncFolder(data.string());
    written.Keep();
    for (const std::string& name : names) {
      const int dropped = recmgr::DropRecordFileInTransaction(db, name);
      if (dropped == RM_STATUS_OK) continue;
      // Rolling back leaves the server copies in place, and CheckServer then throws; the catch
      // finds no open transaction and does not roll back twice.
      db->Rollback();
      CheckServer(dropped, db,
                  "drop " + name +
                      " after the records came back (the office now uses its local files; "
                      "the server's copies stay until dropped or replaced)");
    }
    CheckServer(db->Commit(), db,
                "drop its copies after the records came back (the office now uses its local "
                "files; the server's copies stay until dropped or replaced)");
  } catch (...) {
    // A failure before Begin's transaction ended is rolled back so no lock or partial drop
    // remains.
    if (db->InTransaction()) db->Rollback();
    throw;
  }
  report.seconds = SecondsSince(start);
  return report;
}

}  // namespace cw::setup
