/*
 * Connects a record file kept on a server to the engine's backend and transaction interfaces. Open
 * finds the file's catalogue entry through the server's shared session. Reads, and writes outside
 * a transaction, go through a store on that shared session, while lock owners and transactions
 * each take the client's own session from ServerSessions. A ServerTransaction begins one server
 * transaction with its first enlisted file and wraps each write in a savepoint.
 */
#include "records/server/ServerFileBackend.h"

#include "records/RecordManagerApi.h"
#include "records/server/AdvisoryLocks.h"

namespace cw::recmgr {

int ServerFileBackend::Open(ServerSessions* sessions, const std::string& conninfo,
                            const std::string& name, std::unique_ptr<FileBackend>* out) {
  std::shared_ptr<PgConnection> shared;
  if (int status = sessions->Shared(conninfo, &shared)) return status;
  ServerFile file;
  if (int status = FindRecordFile(shared.get(), name, &file))
    return status == RM_STATUS_FILE_NOT_FOUND ? status : RM_STATUS_IO_ERROR;
  out->reset(new ServerFileBackend(sessions, conninfo, std::move(shared), std::move(file)));
  return RM_STATUS_OK;
}

ServerFileBackend::ServerFileBackend(ServerSessions* sessions, std::string conninfo,
                                     std::shared_ptr<PgConnection> shared, ServerFile file)
    : sessions_(sessions),
      conninfo_(std::move(conninfo)),
      shared_(std::move(shared)),
      file_(std::move(file)) {}

int ServerFileBackend::OpenLockOwner(const ClientKey& client, std::unique_ptr<LockOwner>* out) {
  std::shared_ptr<PgConnection> session;
  if (int status = sessions_->ForClient(conninfo_, client, &session)) return status;
  *out = std::make_unique<AdvisoryLocks>(std::move(session), file_.id);
  return RM_STATUS_OK;
}

int ServerFileBackend::Load(LockOwner*, FileLayout* layout) {
  *layout = file_.layout;
  // store_ exists only after Load, so BeginWrite and store() need Load to have run first.
  store_ = std::make_unique<ServerRecordStore>(shared_.get(), &file_);
  return RM_STATUS_OK;
}

int ServerFileBackend::BeginWrite() {
  if (int status = shared_->Begin()) return status;
  // The catalogue row locked FOR UPDATE is the file's write lock and is held until commit or
  // rollback. If taking it fails, the transaction is left open for AbortWrite to roll back.
  return store_->TakeWriteLock();
}

int ServerFileBackend::CommitWrite() {
  return shared_->Commit();
}

void ServerFileBackend::AbortWrite() {
  if (shared_->InTransaction()) shared_->Rollback();
}

int ServerFileBackend::StartTransaction(const ClientKey& client,
                                        std::unique_ptr<TransactionSession>* out) {
  std::shared_ptr<PgConnection> session;
  if (int status = sessions_->ForClient(conninfo_, client, &session)) return status;
  *out = std::make_unique<ServerTransaction>(conninfo_, std::move(session));
  return RM_STATUS_OK;
}

ServerTransaction::ServerTransaction(std::string conninfo, std::shared_ptr<PgConnection> session)
    : conninfo_(std::move(conninfo)), session_(std::move(session)) {}

ServerTransaction::~ServerTransaction() {
  // Whatever was not committed is rolled back when the transaction object goes.
  Rollback();
}

bool ServerTransaction::Accepts(const FileBackend& backend) const {
  const auto* server = dynamic_cast<const ServerFileBackend*>(&backend);
  // The same server means the same connection string, compared as text.
  return server != nullptr && server->conninfo() == conninfo_;
}

int ServerTransaction::Enlist(FileBackend* backend, const FileLayout&,
                              std::unique_ptr<RecordAccess>* store) {
  // The static_cast relies on Accepts having passed this backend.
  auto* server = static_cast<ServerFileBackend*>(backend);
  // BEGIN is sent only with the first file enlisted; later files join the open transaction.
  if (!begun_) {
    if (int status = session_->Begin()) return status;
    begun_ = true;
  }
  *store = std::make_unique<ServerRecordStore>(session_.get(), &server->file());
  return RM_STATUS_OK;
}

int ServerTransaction::CheckSameFile(RecordAccess*, const FileLayout&) {
  // The write lock is the file's catalogue row, found by the id the file was
  // opened with: a file dropped or replaced since answers 12 there already.
  return RM_STATUS_OK;
}

int ServerTransaction::StartWrite() {
  return session_->Exec("SAVEPOINT write");
}

void ServerTransaction::FinishWrite(bool succeeded) {
  // Each StartWrite is paired with one FinishWrite, which keeps or undoes only that write's
  // changes and leaves the rest of the transaction usable.
  session_->Exec(succeeded ? "RELEASE SAVEPOINT write" : "ROLLBACK TO SAVEPOINT write");
}

int ServerTransaction::Commit() {
  return session_->Commit();
}

void ServerTransaction::Rollback() {
  if (session_->InTransaction()) session_->Rollback();
}

bool ServerTransaction::InTransaction() const {
  // An aborted transaction counts as not being in a transaction, since the server accepts nothing
  // in it but a rollback.
  return session_->InTransaction() && !session_->TransactionFailed();
}

}  // namespace cw::recmgr
