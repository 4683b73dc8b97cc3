#pragma once

#include <memory>
#include <string>

#include "records/engine/FileLayout.h"
#include "records/engine/LockOwner.h"
#include "records/engine/RecordAccess.h"

namespace cw::recmgr {

struct ClientKey;
class FileBackend;

// A client's transaction as the files it writes keep it: every file enlisted
// is read and written through the session, and one Commit or Rollback covers
// them all at once.
//
// Every status is 0 or a record manager status.
//
// Thread safety: none; the engine serializes every call.
class TransactionSession {
 public:
  virtual ~TransactionSession() = default;

  // Whether `backend`'s file can take part in this transaction.
  virtual bool Accepts(const FileBackend& backend) const = 0;
  // Adds the file of `backend` (opened with `layout`) to the transaction:
  // *store reads and writes it inside the transaction. REQUIRES:
  // Accepts(backend); the session outlives the store.
  virtual int Enlist(FileBackend* backend, const FileLayout& layout,
                     std::unique_ptr<RecordAccess>* store) = 0;
  // After `store`'s write lock is taken: 0 when it still is the file opened
  // with `layout`, else 2 (the file must not be written through `store`).
  virtual int CheckSameFile(RecordAccess* store, const FileLayout& layout) = 0;
  // Around one write operation inside the transaction: a write that fails
  // (a duplicate key, a lock) takes back its own changes only, the
  // transaction goes on as the local engine's does.
  virtual int StartWrite() = 0;
  virtual void FinishWrite(bool succeeded) = 0;
  virtual int Commit() = 0;
  virtual void Rollback() = 0;
  // Whether the transaction is still open (a failure may have ended it).
  virtual bool InTransaction() const = 0;
};

// What differs between kinds of record file once one is open: where its
// records are kept, who may lock them, how a write outside a transaction runs
// and how the file joins a client's transaction. Owned by the engine's
// SharedFile; made by Engine::MakeBackend for the kind of file a path names.
//
// Thread safety: none; the engine serializes every call.
class FileBackend {
 public:
  virtual ~FileBackend() = default;

  // The locks of `client` on this file. Answers 0 or a status (12, 46, 85 when
  // the file changed identity while being opened, 2).
  virtual int OpenLockOwner(const ClientKey& client, std::unique_ptr<LockOwner>* out) = 0;
  // Reads the file's layout and makes store(). REQUIRES: called once, first,
  // with an owner this backend made.
  virtual int Load(LockOwner* firstOwner, FileLayout* layout) = 0;
  // Reads and writes outside transactions. REQUIRES: Load answered 0.
  virtual RecordAccess* store() = 0;

  // A write outside any transaction: 0 when files of this kind can be
  // written here, else a status (46).
  virtual int CheckWritable() const = 0;
  // Opens the write transaction store() writes in; CommitWrite ends it,
  // AbortWrite takes it back (also after a failed CommitWrite).
  virtual int BeginWrite() = 0;
  virtual int CommitWrite() = 0;
  virtual void AbortWrite() = 0;

  // Starts a transaction of `client` in which this file (and any other the
  // session Accepts) is written. Nothing is locked yet.
  virtual int StartTransaction(const ClientKey& client,
                               std::unique_ptr<TransactionSession>* out) = 0;
};

}  // namespace cw::recmgr
