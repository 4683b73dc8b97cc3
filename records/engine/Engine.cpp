/*
 * Carries each call from the C entry points to its handler. Call serialises every call on one
 * mutex, and Dispatch strips any lock bias from the operation code. Operations that need no handle
 * (open, create, transactions) are routed first; the rest look up the caller's handle by its
 * position block. Open finds or makes one SharedFile per FileKey, shared by every handle on that
 * file. Each client keeps a ClientOnFile entry on the file with its lock owner, handle counts and
 * record locks. Close undoes Open's counts step by step, and Unuse destroys the file when its last
 * handle goes.
 */
#include "records/engine/Engine.h"

#include <cstring>
#include <filesystem>
#include <new>

#include "records/RecordManagerApi.h"
#include "records/engine/Bytes.h"
#include "records/engine/FileSchema.h"
#include "records/server/DataFolderBinding.h"
#include "records/server/ServerFileBackend.h"

namespace cw::recmgr {
namespace {

// The base operation codes accepted once any lock bias is removed; every other code answers
// RM_STATUS_INVALID_OPERATION.
bool IsKnownOperation(uint16_t operation) {
  switch (operation) {
    case RM_OPEN:
    case RM_CLOSE:
    case RM_INSERT:
    case RM_UPDATE:
    case RM_DELETE:
    case RM_GET_EQUAL:
    case RM_GET_NEXT:
    case RM_GET_PREVIOUS:
    case RM_GET_GREATER:
    case RM_GET_GREATER_OR_EQUAL:
    case RM_GET_LESS:
    case RM_GET_LESS_OR_EQUAL:
    case RM_GET_FIRST:
    case RM_GET_LAST:
    case RM_CREATE:
    case RM_STAT:
    case RM_BEGIN_TRANSACTION:
    case RM_END_TRANSACTION:
    case RM_ABORT_TRANSACTION:
    case RM_GET_POSITION:
    case RM_GET_DIRECT:
    case RM_UNLOCK:
    case RM_BEGIN_CONCURRENT_TRANSACTION:
      return true;
    default:
      return false;
  }
}

bool TakesLockBias(uint16_t operation) {
  // A lock bias is allowed only on reads that deliver a record: every code numerically from
  // RM_GET_EQUAL to RM_GET_LAST, plus RM_GET_DIRECT.
  return (operation >= RM_GET_EQUAL && operation <= RM_GET_LAST) || operation == RM_GET_DIRECT;
}

}  // namespace

std::string PathFromKeyBuffer(const void* key, uint8_t keyLength) {
  const char* text = static_cast<const char*>(key);
  size_t length = 0;
  // Stops at the first zero byte or after keyLength bytes, whichever comes first; the next loop
  // then trims blanks, so "DATA.DAT  " followed by a zero byte yields "DATA.DAT".
  while (length < keyLength && text[length] != '\0')
    ++length;
  while (length > 0 && text[length - 1] == ' ')
    --length;
  std::string path(text, length);
  // Kept absolute: a transaction reopens files by path later, whatever the
  // working folder is by then.
  if (!path.empty() && path.front() != '/') {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // If the absolute form cannot be made, the relative path is kept as it is.
    if (!error) path = absolute.string();
  }
  return path;
}

Engine& Engine::Instance() {
  static Engine* engine = new Engine();
  return *engine;
}

int Engine::Call(const ClientKey& client, const Request& request) {
  // Held for the whole call, so handles, files, locks and transactions are never seen half-changed
  // by another thread.
  std::lock_guard<std::mutex> lock(mutex_);
  StartBusyBudget();
  try {
    return Dispatch(client, request);
  } catch (...) {
    // Out of memory, mostly: a status, never an exception through C.
    return RM_STATUS_IO_ERROR;
  }
}

int Engine::Dispatch(const ClientKey& client, const Request& request) {
  uint16_t operation = request.operation;
  LockKind lock = LockKind::kNone;
  // A code from a bias base up to 99 above it is that base plus an operation: for example, the
  // single-lock base plus RM_GET_NEXT becomes RM_GET_NEXT with LockKind::kSingle.
  if (operation >= RM_LOCK_MULTIPLE_NO_WAIT && operation < RM_LOCK_MULTIPLE_NO_WAIT + 100) {
    lock = LockKind::kMultiple;
    operation = static_cast<uint16_t>(operation - RM_LOCK_MULTIPLE_NO_WAIT);
  } else if (operation >= RM_LOCK_SINGLE_NO_WAIT && operation < RM_LOCK_SINGLE_NO_WAIT + 100) {
    lock = LockKind::kSingle;
    operation = static_cast<uint16_t>(operation - RM_LOCK_SINGLE_NO_WAIT);
  }
  // A known operation that carries a bias but cannot take a lock, such as a biased RM_INSERT, is
  // rejected here.
  if (!IsKnownOperation(operation) || (lock != LockKind::kNone && !TakesLockBias(operation)))
    return RM_STATUS_INVALID_OPERATION;

  // These operations work on a path or on the client's transaction, not on an open handle.
  switch (operation) {
    case RM_OPEN:
      return Open(client, request);
    case RM_CREATE:
      return Create(request);
    case RM_BEGIN_TRANSACTION:
    case RM_BEGIN_CONCURRENT_TRANSACTION:
      return Begin(client);
    case RM_END_TRANSACTION:
      return End(client, true);
    case RM_ABORT_TRANSACTION:
      return End(client, false);
    default:
      break;
  }

  Handle* handle = handles_.Find(request.positionBlock);
  // The position block identifies the handle; a block opened by a different client answers as not
  // open.
  if (handle == nullptr || handle->client != client) return RM_STATUS_FILE_NOT_OPEN;
  switch (operation) {
    case RM_CLOSE:
      return Close(handle, request.positionBlock);
    case RM_INSERT:
      return Insert(handle, request);
    case RM_UPDATE:
      return Update(handle, request);
    case RM_DELETE:
      return Delete(handle);
    case RM_GET_NEXT:
      return GetStep(handle, request, true, lock);
    case RM_GET_PREVIOUS:
      return GetStep(handle, request, false, lock);
    case RM_STAT:
      return Stat(handle, request);
    case RM_GET_POSITION:
      return GetPosition(handle, request);
    case RM_GET_DIRECT:
      return GetDirect(handle, request, lock);
    case RM_UNLOCK:
      return Unlock(handle, request);
    default:
      // The remaining keyed reads: equal, greater, greater-or-equal, less, less-or-equal, first
      // and last.
      return GetByKey(handle, request, operation, lock);
  }
}

int Engine::Open(const ClientKey& client, const Request& request) {
  if (request.positionBlock == nullptr) return RM_STATUS_INVALID_OPERATION;
  if (request.key == nullptr) return RM_STATUS_INVALID_FILE_NAME;
  std::string path = PathFromKeyBuffer(request.key, request.keyLength);
  if (path.empty()) return RM_STATUS_INVALID_FILE_NAME;
  // For an open, keyNumber is the open mode; anything outside the range from RM_MODE_EXCLUSIVE to
  // RM_MODE_NORMAL is refused.
  bool readOnly = request.keyNumber == RM_MODE_READ_ONLY;
  bool exclusive = request.keyNumber == RM_MODE_EXCLUSIVE;
  if (request.keyNumber > RM_MODE_NORMAL || request.keyNumber < RM_MODE_EXCLUSIVE)
    return RM_STATUS_INVALID_OPERATION;
  // A block still open stays with its file; opening over it would lose the handle.
  if (handles_.Find(request.positionBlock) != nullptr) return RM_STATUS_INVALID_OPERATION;

  FileKey key;
  if (int status = Identify(path, &key)) return status;

  std::unique_ptr<SharedFile> fresh;
  SharedFile* file;
  // A file this process already has open is reused; only a new one gets a backend and loads its
  // layout.
  if (auto found = files_.find(key); found != files_.end()) {
    file = found->second.get();
  } else {
    fresh = std::make_unique<SharedFile>();
    fresh->key = key;
    fresh->path = path;
    if (int status = MakeBackend(path, key, &fresh->backend)) return status;
    file = fresh.get();
  }
  // Until the handle exists, the file's user count does not cover this
  // client's entry; a failure below must take back what it added.
  bool newHolder = file->clients.count(client) == 0;
  // operator[] creates the client's entry if it is missing; `newHolder` records whether it did, so
  // the entry can be erased on failure.
  ClientOnFile* holder = &file->clients[client];
  if (holder->locks == nullptr) {
    if (int status = file->backend->OpenLockOwner(client, &holder->locks)) {
      if (newHolder) file->clients.erase(client);
      return status;
    }
  }
  if (fresh) {
    // The layout is read through this client's lock owner before the file is registered.
    if (int status = file->backend->Load(holder->locks.get(), &file->layout))
      return status;  // `fresh` takes the lock owner with it: no connection has the file
  }
  if (int status = TakeOpenLock(holder, exclusive)) return status;
  // Registered only after every check has passed, so a failed open leaves files_ as it was.
  if (fresh) files_[key] = std::move(fresh);

  Handle* handle = handles_.Add(request.positionBlock);
  handle->client = client;
  handle->file = file;
  handle->readOnly = readOnly;
  handle->exclusive = exclusive;
  ++holder->handles;
  if (exclusive) ++holder->exclusiveHandles;
  // `users` counts handles from all clients; Unuse erases the file when it drops to zero.
  ++file->users;
  return RM_STATUS_OK;
}

int Engine::Identify(const std::string& path, FileKey* key) {
  std::optional<DataFolderBinding> binding;
  std::string error;
  // A folder that says it is bound never falls back to local files.
  if (FindDataFolderBinding(path, &binding, &error) != RM_STATUS_OK) return RM_STATUS_IO_ERROR;
  if (!binding) return IdentifyLocalFile(path, &key->local);
  // A non-empty `server` in the key is what later selects the server backend in MakeBackend.
  key->server = binding->conninfo;
  key->serverName = ServerFileName(*binding, path);
  return RM_STATUS_OK;
}

int Engine::MakeBackend(const std::string& path, const FileKey& key,
                        std::unique_ptr<FileBackend>* backend) {
  if (!key.server.empty())
    return ServerFileBackend::Open(&sessions_, key.server, key.serverName, backend);
  *backend = std::make_unique<LocalFileBackend>(path, key.local, &retired_);
  return RM_STATUS_OK;
}

int Engine::TakeOpenLock(ClientOnFile* holder, bool exclusive) {
  // The lock stays exclusive while this client has any exclusive handle, even when the new open is
  // shared.
  bool wantExclusive = exclusive || holder->exclusiveHandles > 0;
  if (holder->handles > 0 && !exclusive)
    return RM_STATUS_OK;  // the client already holds what this open needs
  // A first open takes the open lock, and so does an exclusive open, which may upgrade a shared
  // one.
  switch (holder->locks->TryLock(kOpenLockOffset, wantExclusive)) {
    case LockOwner::Result::kLocked:
      return RM_STATUS_OK;
    case LockOwner::Result::kBusy: {
      bool otherExclusive = true;
      holder->locks->HeldByOther(kOpenLockOffset, &otherExclusive);
      // If the client asks for exclusive and the other holder is only shared, the answer is
      // RM_STATUS_INCOMPATIBLE_MODE; every other case is RM_STATUS_FILE_LOCKED, including when
      // HeldByOther leaves otherExclusive at true.
      return exclusive && !otherExclusive ? RM_STATUS_INCOMPATIBLE_MODE : RM_STATUS_FILE_LOCKED;
    }
    case LockOwner::Result::kFailed:
      break;
  }
  return holder->locks->FailureStatus();
}

int Engine::Close(Handle* handle, void* positionBlock) {
  // Record locks go first, while the handle still names its file and client.
  ReleaseHandleLocks(handle);
  SharedFile* file = handle->file;
  ClientOnFile& holder = file->clients[handle->client];
  --holder.handles;
  if (handle->exclusive) --holder.exclusiveHandles;
  // The client's last handle gives up the open lock; closing its last exclusive handle while
  // others remain steps the lock down to shared.
  if (holder.handles == 0)
    holder.locks->Unlock(kOpenLockOffset);
  else if (handle->exclusive && holder.exclusiveHandles == 0)
    holder.locks->TryLock(kOpenLockOffset, false);  // back to shared; cannot conflict
  handles_.Remove(handle, positionBlock);
  Unuse(file);
  return RM_STATUS_OK;
}

void Engine::Unuse(SharedFile* file) {
  // Erasing the map's unique_ptr destroys the SharedFile, along with its backend and per-client
  // lock owners.
  if (--file->users == 0) files_.erase(file->key);
}

int Engine::Stat(Handle* handle, const Request& request) {
  const FileLayout& layout = handle->file->layout;
  std::string buffer = layout.CreateBuffer();
  if (request.data == nullptr || request.dataLength == nullptr ||
      *request.dataLength < buffer.size())
    return RM_STATUS_DATA_BUFFER_LENGTH;
  Counters counters;
  // Inside a transaction, the count comes from the transaction's own counters, so its uncommitted
  // inserts and deletes show.
  if (TransactionMember* member = Member(handle->client, handle->file)) {
    counters = member->counters;
  } else if (int status = handle->file->backend->store()->ReadCounters(&counters)) {
    return status;
  }
  auto* out = static_cast<uint8_t*>(request.data);
  std::memcpy(out, buffer.data(), buffer.size());
  // Only bytes 6 to 9 of the layout image are overwritten, with the record count truncated to 32
  // bits.
  Write32(static_cast<uint32_t>(counters.recordCount), out + 6);
  *request.dataLength = static_cast<uint16_t>(buffer.size());
  return RM_STATUS_OK;
}

int Engine::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  StartBusyBudget();
  while (!transactions_.empty()) {
    ClientKey client = transactions_.begin()->first;  // End erases the entry
    End(client, false);
  }
  for (Handle* handle : handles_.All())
    Close(handle, nullptr);
  // Retired lock descriptors are closed only here, once every handle is gone.
  retired_.clear();
  return RM_STATUS_OK;
}

}  // namespace cw::recmgr
