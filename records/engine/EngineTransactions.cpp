// Transactions: Begin, End and Abort, and enlisting each file a transaction
// writes into the transaction's connection.

#include <sys/stat.h>

#include "records/RecordManagerApi.h"
#include "records/engine/Engine.h"
#include "records/engine/FileSchema.h"

namespace cw::recmgr {
namespace {

// SQLite attaches at most this many files besides the main one.
constexpr size_t kMaxAttached = 10;
constexpr int kFullSync = 2;  // PRAGMA synchronous=FULL

// Whether `path` still names the file that was opened.
bool StillNames(const std::string& path, const FileId& id) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && FileId{info.st_dev, info.st_ino} == id;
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

TransactionMember* Engine::Member(const ClientKey& client, const SharedFile* file) {
  auto found = transactions_.find(client);
  if (found == transactions_.end() || found->second->broken) return nullptr;
  for (TransactionMember& member : found->second->members) {
    if (member.file == file && member.writeLocked) return &member;
  }
  return nullptr;
}

int Engine::Begin(const ClientKey& client) {
  if (transactions_.count(client) != 0) return RM_STATUS_TRANSACTION_ACTIVE;
  transactions_[client] = std::make_unique<Transaction>();
  return RM_STATUS_OK;
}

int Engine::Enlist(Transaction* transaction, SharedFile* file, TransactionMember** out) {
  TransactionMember* member = nullptr;
  for (TransactionMember& candidate : transaction->members) {
    if (candidate.file == file) member = &candidate;
  }
  if (member == nullptr) {
    if (!StillNames(file->path, file->id)) return RM_STATUS_IO_ERROR;
    std::string schema;
    if (transaction->connection == nullptr) {
      std::unique_ptr<Connection> connection;
      if (int status = Connection::Open(file->path, &connection)) return status;
      if (int rc = connection->Exec("BEGIN"); rc != SQLITE_OK) return StatusFromSqlite(rc);
      transaction->connection = std::move(connection);
      schema = "main";
    } else {
      if (transaction->members.size() > kMaxAttached) return RM_STATUS_TRANSACTION_ERROR;
      schema = "file" + std::to_string(transaction->members.size());
      if (int status = Attach(transaction->connection.get(), file->path, schema))
        return status == RM_STATUS_FILE_LOCKED ? status : RM_STATUS_TRANSACTION_ERROR;
    }
    member = &transaction->members.emplace_back();
    member->file = file;
    member->store = std::make_unique<RecordStore>(transaction->connection->db(), schema,
                                                  &file->layout, file->store->checksums());
    member->highestAutoIncrement.resize(file->layout.keys.size());
    ++file->users;
  }
  if (!member->writeLocked) {
    // The write lock comes first: a read inside the transaction would hold a
    // read lock until End, and two transactions holding read locks on each
    // other's files could then never commit.
    int status = member->store->TakeWriteLock();
    if (status == RM_STATUS_OK) {
      FileLayout layout;
      bool checksums = false;
      status =
          ReadLayout(transaction->connection->db(), member->store->schema(), &layout, &checksums);
      if (status == RM_STATUS_OK &&
          (!(layout == file->layout) || checksums != member->store->checksums()))
        status = RM_STATUS_IO_ERROR;
      if (status != RM_STATUS_OK)
        transaction->broken = true;  // write-locked a file it must not write
    }
    if (status == RM_STATUS_OK) status = member->store->ReadCounters(&member->counters);
    if (status != RM_STATUS_OK && transaction->members.size() == 1) {
      // Only a file the transaction holds may be its main file: a commit's
      // super-journal is named after the main file, and only the write lock on
      // it tells others the journal is in use (see StaleJournals.h).
      transaction->connection->Exec("ROLLBACK");
      transaction->members.clear();
      transaction->connection.reset();
      transaction->broken = false;
      Unuse(file);
      return status;
    }
    if (status != RM_STATUS_OK) {
      if (!transaction->connection->InTransaction()) transaction->broken = true;
      return status;
    }
    member->writeLocked = true;
  }
  *out = member;
  return RM_STATUS_OK;
}

int Engine::End(const ClientKey& client, bool commit) {
  auto found = transactions_.find(client);
  if (found == transactions_.end()) return RM_STATUS_NO_TRANSACTION;
  std::unique_ptr<Transaction> transaction = std::move(found->second);
  transactions_.erase(found);

  int status = RM_STATUS_OK;
  if (commit && transaction->broken) status = RM_STATUS_TRANSACTION_ERROR;
  if (Connection* connection = transaction->connection.get()) {
    if (commit && status == RM_STATUS_OK) {
      for (TransactionMember& member : transaction->members) {
        if (member.writeLocked && status == RM_STATUS_OK)
          status = member.store->WriteCounters(member.counters);
      }
      if (status == RM_STATUS_OK) status = StatusFromSqlite(connection->Exec("COMMIT"));
    }
    if ((!commit || status != RM_STATUS_OK) && connection->InTransaction())
      connection->Exec("ROLLBACK");
  }

  std::vector<SharedFile*> files;
  for (TransactionMember& member : transaction->members) {
    ++member.file->changes;
    files.push_back(member.file);
  }
  // The connection goes before any file it had open may be let go.
  transaction.reset();
  for (SharedFile* file : files)
    Unuse(file);
  ReleaseClientLocks(client);
  return status;
}

}  // namespace cw::recmgr
