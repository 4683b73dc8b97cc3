#pragma once

#include <sys/types.h>

#include <compare>
#include <memory>
#include <string>
#include <vector>

#include "records/engine/FileBackend.h"
#include "records/engine/LockDescriptor.h"
#include "records/engine/RecordStore.h"
#include "records/engine/Sqlite.h"

namespace cw::recmgr {

// A local file's identity, whatever path names it.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  auto operator<=>(const FileId&) const = default;
};

// The identity of the local file `path` names: 0, or 12 (missing), 46, 11
// (a name too long) or 2 (not a regular file, or any other failure).
int IdentifyLocalFile(const std::string& path, FileId* id);

// A record file kept as an SQLite file on a local or shared disk (FileSchema.h).
// Its records are read and written outside transactions through one
// connection of the process; each client's locks are a LockDescriptor of its
// own; a client's transaction is one connection to which every file it
// writes is attached (LocalTransaction).
//
// Owns its connection and store. Lock descriptors whose file changed identity
// while being opened go to `retired`, which the caller keeps until no
// connection of the process has any file open (see LockDescriptor.h).
class LocalFileBackend : public FileBackend {
 public:
  // REQUIRES: `retired` outlives the backend.
  LocalFileBackend(std::string path, FileId id, std::vector<std::unique_ptr<LockOwner>>* retired);
  ~LocalFileBackend() override;

  const std::string& path() const { return path_; }
  const FileId& id() const { return id_; }
  bool checksums() const { return store_->checksums(); }

  int OpenLockOwner(const ClientKey& client, std::unique_ptr<LockOwner>* out) override;
  int Load(LockOwner* firstOwner, FileLayout* layout) override;
  RecordAccess* store() override { return store_.get(); }
  int CheckWritable() const override;
  int BeginWrite() override;
  int CommitWrite() override;
  void AbortWrite() override;
  int StartTransaction(const ClientKey& client, std::unique_ptr<TransactionSession>* out) override;

 private:
  std::string path_;  // as first opened
  FileId id_;
  std::vector<std::unique_ptr<LockOwner>>* retired_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<RecordStore> store_;
};

// A client's transaction over local files: one connection whose main database
// is the first file written and to which every further file written is
// attached, so that one commit covers them all (SQLite commits attached files
// atomically through a journal beside the main file).
class LocalTransaction : public TransactionSession {
 public:
  ~LocalTransaction() override;

  bool Accepts(const FileBackend& backend) const override;
  int Enlist(FileBackend* backend, const FileLayout& layout,
             std::unique_ptr<RecordAccess>* store) override;
  int CheckSameFile(RecordAccess* store, const FileLayout& layout) override;
  // SQLite takes back a failed statement by itself.
  int StartWrite() override { return 0; }
  void FinishWrite(bool) override {}
  int Commit() override;
  void Rollback() override;
  bool InTransaction() const override;

 private:
  std::unique_ptr<Connection> connection_;
  size_t files_ = 0;
};

}  // namespace cw::recmgr
