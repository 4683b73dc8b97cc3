#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "records/engine/EngineState.h"
#include "records/engine/HandleTable.h"
#include "records/server/ServerSessions.h"

namespace cw::recmgr {

// The arguments of one call, as the C entry points receive them.
struct Request {
  uint16_t operation = 0;
  void* positionBlock = nullptr;
  void* data = nullptr;
  uint16_t* dataLength = nullptr;
  void* key = nullptr;
  uint8_t keyLength = 0;
  int8_t keyNumber = 0;
};

// The path an Open or Create names: the key buffer's bytes up to the first
// zero byte (at most keyLength of them), trailing spaces dropped, made
// absolute.
std::string PathFromKeyBuffer(const void* key, uint8_t keyLength);

// The record manager of this process: every open file, handle, lock and
// transaction. Carries out each operation of RecordManagerApi.h for a client
// and answers its status; any input answers a status, never a crash.
//
// Owns everything it opened; Stop() gives it all back.
//
// Thread safety: Call and Stop may be called from any thread; calls run one at
// a time.
class Engine {
 public:
  // The process's engine; never destroyed, so calls from exit handlers work.
  static Engine& Instance();

  int Call(const ClientKey& client, const Request& request);
  // Aborts every transaction and closes every handle and file. Answers 0.
  int Stop();

 private:
  // Write access to one file for one operation: inside the client's
  // transaction, or in a transaction of its own committed at once.
  struct WriteTarget {
    RecordAccess* store;
    Counters* counters;
    std::vector<std::optional<int64_t>>* highestAutoIncrement;
  };
  using WriteWork = std::function<int(WriteTarget&)>;
  enum class LockKind { kNone, kSingle, kMultiple };

  int Dispatch(const ClientKey& client, const Request& request);

  // Files and handles (Engine.cpp).
  int Open(const ClientKey& client, const Request& request);
  // Which file `path` names: a file on the server its data folder is bound
  // to, else a local file.
  int Identify(const std::string& path, FileKey* key);
  // A backend for the file `key` names, which this process has not opened yet.
  int MakeBackend(const std::string& path, const FileKey& key,
                  std::unique_ptr<FileBackend>* backend);
  int TakeOpenLock(ClientOnFile* holder, bool exclusive);
  int Close(Handle* handle, void* positionBlock);
  void Unuse(SharedFile* file);
  int Stat(Handle* handle, const Request& request);
  int Create(const Request& request);
  int CreateOnServer(const FileKey& key, const FileLayout& layout, bool replace);

  // Reads (EngineReads.cpp).
  int GetByKey(Handle* handle, const Request& request, int operation, LockKind lock);
  int GetStep(Handle* handle, const Request& request, bool forward, LockKind lock);
  int GetDirect(Handle* handle, const Request& request, LockKind lock);
  int GetPosition(Handle* handle, const Request& request);
  int CheckReadBuffers(const Handle& handle, const Request& request, size_t key) const;
  int LockRead(Handle* handle, LockKind lock, RecordAccess* store, RecordRow* row);
  void Deliver(Handle* handle, size_t key, const RecordRow& row, const Request& request);
  RecordAccess* ReadStore(const Handle& handle);

  // Record locks (EngineLocks.cpp).
  int AcquireRecordLock(Handle* handle, int64_t position, LockKind lock);
  void DropHold(Handle* handle, int64_t position);
  void ReleaseRecordForClient(Handle* handle, int64_t position);
  void ReleaseHandleLocks(Handle* handle);
  void ReleaseClientLocks(const ClientKey& client);
  bool LockedByOtherClient(const Handle& handle, int64_t position) const;
  int Unlock(Handle* handle, const Request& request);

  // Writes (EngineWrites.cpp).
  int Insert(Handle* handle, const Request& request);
  int Update(Handle* handle, const Request& request);
  int Delete(Handle* handle);
  int Write(Handle* handle, const WriteWork& work);
  int HighestAutoIncrement(WriteTarget& target, SharedFile* file, size_t key, int64_t* highest);

  // Transactions (EngineTransactions.cpp).
  int Begin(const ClientKey& client);
  int End(const ClientKey& client, bool commit);
  int Enlist(const ClientKey& client, Transaction* transaction, SharedFile* file,
             TransactionMember** member);
  TransactionMember* Member(const ClientKey& client, const SharedFile* file);

  std::mutex mutex_;
  HandleTable handles_;
  std::map<FileKey, std::unique_ptr<SharedFile>> files_;
  std::map<ClientKey, std::unique_ptr<Transaction>> transactions_;
  // Lock descriptors whose file changed identity while being opened: closing
  // them could drop SQLite's locks on some other open file, so they stay open
  // until Stop.
  std::vector<std::unique_ptr<LockOwner>> retired_;
  ServerSessions sessions_;
};

}  // namespace cw::recmgr
