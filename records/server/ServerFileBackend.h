#pragma once

#include <memory>
#include <string>

#include "records/engine/FileBackend.h"
#include "records/server/PgConnection.h"
#include "records/server/ServerRecordStore.h"
#include "records/server/ServerSchema.h"
#include "records/server/ServerSessions.h"

namespace cw::recmgr {

// A record file kept on a record server (ServerSchema.h), for a data folder
// bound to it (DataFolderBinding.h). Reads and writes outside transactions go
// through the server's shared session; each client's locks are advisory locks
// of the client's own session, and its transactions run there too
// (ServerTransaction), so a workstation that dies leaves neither locks nor
// half a transaction behind.
//
// Holds the shared session while it lives.
class ServerFileBackend : public FileBackend {
 public:
  // Finds file `name` on the server `conninfo` names: 0, 12 when the server
  // has no such file, 2 when the server cannot be reached or the file's
  // description cannot be read. REQUIRES: `sessions` outlives the backend.
  static int Open(ServerSessions* sessions, const std::string& conninfo, const std::string& name,
                  std::unique_ptr<FileBackend>* out);

  const std::string& conninfo() const { return conninfo_; }
  const ServerFile& file() const { return file_; }

  int OpenLockOwner(const ClientKey& client, std::unique_ptr<LockOwner>* out) override;
  int Load(LockOwner* firstOwner, FileLayout* layout) override;
  RecordAccess* store() override { return store_.get(); }
  int CheckWritable() const override { return 0; }
  // A transaction of the shared session that holds the file's write lock.
  int BeginWrite() override;
  int CommitWrite() override;
  void AbortWrite() override;
  int StartTransaction(const ClientKey& client, std::unique_ptr<TransactionSession>* out) override;

 private:
  ServerFileBackend(ServerSessions* sessions, std::string conninfo,
                    std::shared_ptr<PgConnection> shared, ServerFile file);

  ServerSessions* sessions_;
  std::string conninfo_;
  std::shared_ptr<PgConnection> shared_;
  ServerFile file_;
  std::unique_ptr<ServerRecordStore> store_;
};

// A client's transaction over files of one server: one transaction of the
// client's session, which the server commits or rolls back as a whole, also
// when the workstation dies in the middle.
class ServerTransaction : public TransactionSession {
 public:
  ServerTransaction(std::string conninfo, std::shared_ptr<PgConnection> session);
  ~ServerTransaction() override;

  // Files of the same server only.
  bool Accepts(const FileBackend& backend) const override;
  int Enlist(FileBackend* backend, const FileLayout& layout,
             std::unique_ptr<RecordAccess>* store) override;
  int CheckSameFile(RecordAccess* store, const FileLayout& layout) override;
  // A savepoint: the server would otherwise abort the whole transaction at
  // the first failed statement.
  int StartWrite() override;
  void FinishWrite(bool succeeded) override;
  int Commit() override;
  void Rollback() override;
  bool InTransaction() const override;

 private:
  std::string conninfo_;
  std::shared_ptr<PgConnection> session_;
  bool begun_ = false;
};

}  // namespace cw::recmgr
