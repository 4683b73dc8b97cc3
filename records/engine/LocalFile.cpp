#include "records/engine/LocalFile.h"

#include <sys/stat.h>

#include <cerrno>

#include "records/RecordManagerApi.h"
#include "records/engine/FileSchema.h"
#include "records/engine/StaleJournals.h"

namespace cw::recmgr {
namespace {

// SQLite attaches at most this many files besides the main one.
constexpr size_t kMaxAttached = 10;
constexpr int kFullSync = 2;  // PRAGMA synchronous=FULL

// Whether a rollback journal lies beside the file: SQLite must play it back
// before the file's first bytes can be trusted.
bool HasJournal(const std::string& path) {
  struct stat info {};
  return ::stat((path + "-journal").c_str(), &info) == 0 && info.st_size > 0;
}

// Whether `path` still names the file that was opened.
bool StillNames(const std::string& path, const FileId& id) {
  FileId now;
  return IdentifyLocalFile(path, &now) == RM_STATUS_OK && now == id;
}

int Attach(Connection* connection, const std::string& path, const std::string& schema) {
  Statement attach;
  int rc = attach.Prepare(connection->db(), "ATTACH DATABASE ?1 AS " + QuoteIdentifier(schema));
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  {
    StatementUse use(attach);
    std::string name = SqliteFileName(path);
    sqlite3_bind_text(use.get(), 1, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
    rc = sqlite3_step(use.get());
  }
  if (rc != SQLITE_DONE) return StatusFromSqlite(rc);
  // Inside a transaction the level cannot be set, only checked: an attached
  // file starts at the library's default, which must already be full.
  Statement level;
  rc = level.Prepare(connection->db(), "PRAGMA " + QuoteIdentifier(schema) + ".synchronous");
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  StatementUse use(level);
  if (sqlite3_step(use.get()) != SQLITE_ROW || sqlite3_column_int(use.get(), 0) < kFullSync)
    return RM_STATUS_TRANSACTION_ERROR;
  return RM_STATUS_OK;
}

}  // namespace

int IdentifyLocalFile(const std::string& path, FileId* id) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return StatusFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return RM_STATUS_IO_ERROR;
  *id = FileId{info.st_dev, info.st_ino};
  return RM_STATUS_OK;
}

LocalFileBackend::LocalFileBackend(std::string path, FileId id,
                                   std::vector<std::unique_ptr<LockOwner>>* retired)
    : path_(std::move(path)), id_(id), retired_(retired) {}

LocalFileBackend::~LocalFileBackend() {
  // Statements before their connection.
  store_.reset();
  connection_.reset();
}

int LocalFileBackend::OpenLockOwner(const ClientKey&, std::unique_ptr<LockOwner>* out) {
  std::unique_ptr<LockDescriptor> locks;
  if (int status = LockDescriptor::Open(path_, &locks)) return status;
  if (FileId{locks->device(), locks->inode()} != id_) {
    // The path was replaced between the two looks at it.
    retired_->push_back(std::move(locks));
    return RM_STATUS_FILE_LOCKED;
  }
  *out = std::move(locks);
  return RM_STATUS_OK;
}

int LocalFileBackend::Load(LockOwner* firstOwner, FileLayout* layout) {
  int fd = static_cast<LockDescriptor*>(firstOwner)->fd();
  bool journal = HasJournal(path_);
  // A journal means the first page may be half-written, so only the bytes
  // that say what kind of file this is are checked before SQLite plays it back.
  if (int status = journal ? CheckJournalMode(fd) : CheckHeader(fd)) return status;
  // Played back in a folder that is not writable, the journal cannot be
  // deleted afterwards; with its header zeroed, it no longer counts as one.
  bool folderWritable = FolderTakesJournals(path_);
  bool zeroJournal = journal && !folderWritable;
  if (int status = Connection::Open(
          path_, &connection_,
          zeroJournal ? Connection::JournalEnd::kZeroHeader : Connection::JournalEnd::kDelete)) {
    // A journal no one here may play back is a matter of rights, not damage.
    return status == RM_STATUS_FILE_LOCKED || status == RM_STATUS_ACCESS_DENIED
               ? status
               : RM_STATUS_IO_ERROR;
  }
  bool checksums = false;
  if (int status = ReadLayout(connection_->db(), "main", layout, &checksums)) return status;
  if (zeroJournal) {
    if (int status = connection_->EndKeepingLock()) return status;
  }
  if (!checksums) {
    if (int status = UpgradeRecordFile(connection_.get(), path_, &checksums)) return status;
  }
  store_ = std::make_unique<RecordStore>(connection_->db(), "main", layout, checksums);
  if (folderWritable && HasJournals(path_) &&
      connection_->ExecWithoutWaiting("BEGIN IMMEDIATE") == SQLITE_OK) {
    RemoveStaleJournals(path_, id_.device, id_.inode);
    connection_->Exec("COMMIT");
  }
  return RM_STATUS_OK;
}

int LocalFileBackend::CheckWritable() const {
  return FolderTakesJournals(path_) ? RM_STATUS_OK : RM_STATUS_ACCESS_DENIED;
}

int LocalFileBackend::BeginWrite() {
  return StatusFromSqlite(connection_->Exec("BEGIN IMMEDIATE"));
}

int LocalFileBackend::CommitWrite() {
  return StatusFromSqlite(connection_->Exec("COMMIT"));
}

void LocalFileBackend::AbortWrite() {
  if (connection_->InTransaction()) connection_->Exec("ROLLBACK");
}

int LocalFileBackend::StartTransaction(const ClientKey&, std::unique_ptr<TransactionSession>* out) {
  *out = std::make_unique<LocalTransaction>();
  return RM_STATUS_OK;
}

LocalTransaction::~LocalTransaction() = default;

bool LocalTransaction::Accepts(const FileBackend& backend) const {
  return dynamic_cast<const LocalFileBackend*>(&backend) != nullptr;
}

int LocalTransaction::Enlist(FileBackend* backend, const FileLayout& layout,
                             std::unique_ptr<RecordAccess>* store) {
  auto* file = static_cast<LocalFileBackend*>(backend);
  if (!StillNames(file->path(), file->id())) return RM_STATUS_IO_ERROR;
  std::string schema;
  if (connection_ == nullptr) {
    std::unique_ptr<Connection> connection;
    if (int status = Connection::Open(file->path(), &connection)) return status;
    if (int rc = connection->Exec("BEGIN"); rc != SQLITE_OK) return StatusFromSqlite(rc);
    connection_ = std::move(connection);
    schema = "main";
  } else {
    if (files_ > kMaxAttached) return RM_STATUS_TRANSACTION_ERROR;
    schema = "file" + std::to_string(files_);
    if (int status = Attach(connection_.get(), file->path(), schema))
      return status == RM_STATUS_FILE_LOCKED ? status : RM_STATUS_TRANSACTION_ERROR;
  }
  ++files_;
  *store = std::make_unique<RecordStore>(connection_->db(), schema, &layout, file->checksums());
  return RM_STATUS_OK;
}

int LocalTransaction::CheckSameFile(RecordAccess* store, const FileLayout& layout) {
  auto* local = static_cast<RecordStore*>(store);
  FileLayout now;
  bool checksums = false;
  if (int status = ReadLayout(connection_->db(), local->schema(), &now, &checksums)) return status;
  return now == layout && checksums == local->checksums() ? RM_STATUS_OK : RM_STATUS_IO_ERROR;
}

int LocalTransaction::Commit() {
  return StatusFromSqlite(connection_->Exec("COMMIT"));
}

void LocalTransaction::Rollback() {
  if (connection_ != nullptr && connection_->InTransaction()) connection_->Exec("ROLLBACK");
}

bool LocalTransaction::InTransaction() const {
  return connection_ != nullptr && connection_->InTransaction();
}

}  // namespace cw::recmgr
