// Record locks: which handle holds which record, on top of the per-client lock
// owners that make them visible to every other client and process.

#include "records/RecordManagerApi.h"
#include "records/engine/Bytes.h"
#include "records/engine/Engine.h"

namespace cw::recmgr {

// A record lock is counted per client: holder.recordLocks maps a position to the number of holds
// on it. The lock owner's lock at RecordLockOffset is taken only on the first hold. A handle that
// already holds the position adds no count.
int Engine::AcquireRecordLock(Handle* handle, int64_t position, LockKind lock) {
  ClientOnFile& holder = handle->file->clients[handle->client];
  if (!handle->Holds(position)) {
    auto held = holder.recordLocks.find(position);
    if (held == holder.recordLocks.end()) {
      // Always exclusive and never waits: a record another client holds answers
      // RM_STATUS_RECORD_LOCKED at once.
      switch (holder.locks->TryLock(RecordLockOffset(position), true)) {
        case LockOwner::Result::kLocked:
          break;
        case LockOwner::Result::kBusy:
          return RM_STATUS_RECORD_LOCKED;
        case LockOwner::Result::kFailed:
          return holder.locks->FailureStatus();
      }
      held = holder.recordLocks.emplace(position, 0).first;
    }
    ++held->second;
  }
  // A single lock replaces the handle's previous one. The old one is dropped only after the new
  // position is recorded, and is not dropped at all when both positions are the same.
  if (lock == LockKind::kSingle) {
    std::optional<int64_t> previous = handle->singleLock;
    handle->singleLock = position;
    if (previous && *previous != position) DropHold(handle, *previous);
  } else {
    handle->multipleLocks.insert(position);
  }
  return RM_STATUS_OK;
}

void Engine::DropHold(Handle* handle, int64_t position) {
  // Does nothing while the handle still holds the position as its single lock or in its multiple
  // set, so callers must remove it from those first.
  if (handle->Holds(position)) return;
  ClientOnFile& holder = handle->file->clients[handle->client];
  auto held = holder.recordLocks.find(position);
  // The owner's lock is released only when the client's hold count reaches zero.
  if (held == holder.recordLocks.end() || --held->second > 0) return;
  holder.locks->Unlock(RecordLockOffset(position));
  holder.recordLocks.erase(held);
}

void Engine::ReleaseRecordForClient(Handle* handle, int64_t position) {
  // Every handle of the same client on the same file gives the record up, so the client's count
  // falls to zero and the lock is released.
  for (Handle* other : handles_.All()) {
    if (other->file != handle->file || other->client != handle->client || !other->Holds(position))
      continue;
    if (other->singleLock == position) other->singleLock.reset();
    other->multipleLocks.erase(position);
    DropHold(other, position);
  }
}

void Engine::ReleaseHandleLocks(Handle* handle) {
  if (handle->singleLock) {
    int64_t position = *handle->singleLock;
    handle->singleLock.reset();
    DropHold(handle, position);
  }
  // The set is emptied before dropping, so Holds is false for each position when DropHold runs.
  std::set<int64_t> multiple = std::move(handle->multipleLocks);
  handle->multipleLocks.clear();
  for (int64_t position : multiple)
    DropHold(handle, position);
}

void Engine::ReleaseClientLocks(const ClientKey& client) {
  for (Handle* handle : handles_.All()) {
    if (handle->client == client) ReleaseHandleLocks(handle);
  }
}

bool Engine::LockedByOtherClient(const Handle& handle, int64_t position) const {
  const ClientOnFile& holder = handle.file->clients.at(handle.client);
  return holder.locks->HeldByOther(RecordLockOffset(position));
}

int Engine::Unlock(Handle* handle, const Request& request) {
  // keyNumber selects what to release: zero or more releases the single lock, -1 releases the
  // multiple lock at the position given in data, and -2 releases every multiple lock.
  if (request.keyNumber >= 0) {
    if (handle->singleLock) {
      int64_t position = *handle->singleLock;
      handle->singleLock.reset();
      DropHold(handle, position);
    }
    return RM_STATUS_OK;
  }
  if (request.keyNumber == -1) {
    if (request.data == nullptr || request.dataLength == nullptr || *request.dataLength < 4)
      return RM_STATUS_DATA_BUFFER_LENGTH;
    // The position is the 32-bit value that GetPosition hands out.
    int64_t position = Read32(request.data);
    if (handle->multipleLocks.erase(position) != 0) DropHold(handle, position);
    return RM_STATUS_OK;
  }
  if (request.keyNumber == -2) {
    std::set<int64_t> multiple = std::move(handle->multipleLocks);
    handle->multipleLocks.clear();
    for (int64_t position : multiple)
      DropHold(handle, position);
    return RM_STATUS_OK;
  }
  return RM_STATUS_INVALID_OPERATION;
}

}  // namespace cw::recmgr
