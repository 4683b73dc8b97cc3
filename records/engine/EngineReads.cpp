// Get operations: finding records by key, stepping through key order (with
// read-ahead), positions, and the record locks a read may take.

#include <time.h>

#include <algorithm>
#include <cstring>

#include "records/RecordManagerApi.h"
#include "records/engine/Bytes.h"
#include "records/engine/Engine.h"

namespace cw::recmgr {
namespace {

// LockRead's answer when the record vanished between reading and locking it.
constexpr int kReadAgain = -1;
// How many times a read is retried when its record vanishes before it can be locked; after that
// the read answers RM_STATUS_RECORD_LOCKED.
constexpr int kReadAttempts = 3;

Seek SeekOf(int operation) {
  switch (operation) {
    case RM_GET_EQUAL:
      return Seek::kEqual;
    case RM_GET_GREATER:
      return Seek::kGreater;
    case RM_GET_GREATER_OR_EQUAL:
      return Seek::kGreaterOrEqual;
    case RM_GET_LESS:
      return Seek::kLess;
    case RM_GET_LESS_OR_EQUAL:
      return Seek::kLessOrEqual;
    case RM_GET_FIRST:
      return Seek::kFirst;
    default:
      // RM_GET_LAST is the only remaining code that Dispatch sends here.
      return Seek::kLast;
  }
}

bool ValidKey(const Handle& handle, int8_t keyNumber) {
  // Negative key numbers are refused before the cast to size_t.
  return keyNumber >= 0 && static_cast<size_t>(keyNumber) < handle.file->layout.keys.size();
}

}  // namespace

std::chrono::nanoseconds CoarseNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  // Used only to judge the age of the read-ahead rows.
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

RecordAccess* Engine::ReadStore(const Handle& handle) {
  // Inside a transaction, reads go through its store, so they see the client's own uncommitted
  // writes.
  if (TransactionMember* member = Member(handle.client, handle.file)) return member->store.get();
  return handle.file->backend->store();
}

int Engine::CheckReadBuffers(const Handle& handle, const Request& request, size_t key) const {
  const FileLayout& layout = handle.file->layout;
  if (request.data == nullptr || request.dataLength == nullptr ||
      *request.dataLength < layout.recordLength)
    return RM_STATUS_DATA_BUFFER_LENGTH;
  // The key buffer must hold the whole key of the chosen index, because Deliver writes the key
  // value back into it.
  if (request.key == nullptr || request.keyLength < layout.keys[key].length)
    return RM_STATUS_KEY_BUFFER_TOO_SHORT;
  return RM_STATUS_OK;
}

void Engine::Deliver(Handle* handle, size_t key, const RecordRow& row, const Request& request) {
  const FileLayout& layout = handle->file->layout;
  const auto* data = reinterpret_cast<const uint8_t*>(row.data.data());
  std::memcpy(request.data, data, layout.recordLength);
  *request.dataLength = layout.recordLength;
  const KeyDefinition& definition = layout.keys[key];
  // Writes the record's value for this key into the caller's key buffer, then stores the sortable
  // key and position that GetStep continues from.
  ExtractKeyValue(definition, data, static_cast<uint8_t*>(request.key));
  Cursor& cursor = handle->cursor;
  cursor.key = static_cast<int>(key);
  cursor.positioned = true;
  cursor.current = true;
  SortableKeyOfRecord(definition, data, &cursor.sortable);
  cursor.position = row.position;
  cursor.version = row.version;
}

int Engine::LockRead(Handle* handle, LockKind lock, RecordAccess* store, RecordRow* row) {
  // Without a lock, the first read stands.
  if (lock == LockKind::kNone) return RM_STATUS_OK;
  int64_t position = row->position;
  if (int status = AcquireRecordLock(handle, position, lock)) return status;
  // Read it again under the lock: another client may have changed it between
  // the first read and the lock.
  int status = store->Fetch(position, row);
  if (status == RM_STATUS_OK) return RM_STATUS_OK;
  // The lock just taken is undone. RM_STATUS_INVALID_POSITION means the record was deleted, so the
  // caller searches again.
  if (handle->singleLock == position) handle->singleLock.reset();
  handle->multipleLocks.erase(position);
  DropHold(handle, position);
  return status == RM_STATUS_INVALID_POSITION ? kReadAgain : status;
}

int Engine::GetByKey(Handle* handle, const Request& request, int operation, LockKind lock) {
  if (!ValidKey(*handle, request.keyNumber)) return RM_STATUS_INVALID_KEY_NUMBER;
  auto key = static_cast<size_t>(request.keyNumber);
  if (int status = CheckReadBuffers(*handle, request, key)) return status;
  Seek seek = SeekOf(operation);
  std::string sortable;
  // First and last need no key value, so `sortable` stays empty for them.
  if (seek != Seek::kFirst && seek != Seek::kLast)
    SortableKey(handle->file->layout.keys[key], static_cast<const uint8_t*>(request.key),
                &sortable);
  RecordAccess* store = ReadStore(*handle);
  RecordRow row;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    if (int status = store->Find(key, seek, sortable, &row)) return status;
    int status = LockRead(handle, lock, store, &row);
    if (status == kReadAgain) continue;
    if (status != RM_STATUS_OK) return status;
    // Positioning by key makes any buffered rows from an earlier step useless.
    handle->readAhead.Forget();
    Deliver(handle, key, row, request);
    return RM_STATUS_OK;
  }
  return RM_STATUS_RECORD_LOCKED;
}

int Engine::GetStep(Handle* handle, const Request& request, bool forward, LockKind lock) {
  Cursor& cursor = handle->cursor;
  if (!cursor.positioned) return RM_STATUS_NO_CURRENT_RECORD;
  if (request.keyNumber != cursor.key) return RM_STATUS_DIFFERENT_KEY_NUMBER;
  auto key = static_cast<size_t>(cursor.key);
  if (int status = CheckReadBuffers(*handle, request, key)) return status;
  RecordAccess* store = ReadStore(*handle);
  ReadAhead& ahead = handle->readAhead;
  std::chrono::nanoseconds now = CoarseNow();
  // Rows are served from read-ahead only under all of these conditions: the read takes no lock;
  // direction, key and store are unchanged; the file has not changed since the fetch; the cursor
  // is still on the row delivered last; and the rows are younger than kReadAheadLife.
  if (lock == LockKind::kNone && ahead.next < ahead.count && ahead.forward == forward &&
      ahead.key == cursor.key && ahead.store == store && ahead.changes == handle->file->changes &&
      ahead.rows[ahead.next - 1].position == cursor.position &&
      now - ahead.fetched < kReadAheadLife) {
    Deliver(handle, key, ahead.rows[ahead.next++], request);
    return RM_STATUS_OK;
  }

  // A locking read fetches one row, since each delivered row must be locked and read again.
  size_t limit = lock == LockKind::kNone ? ahead.batch : 1;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    size_t count = 0;
    int status =
        store->Scan(key, forward, cursor.sortable, cursor.position, limit, &ahead.rows, &count);
    // An empty scan means the cursor is at the end in that direction.
    if (status == RM_STATUS_OK && count == 0) status = RM_STATUS_END_OF_FILE;
    if (status == RM_STATUS_OK) status = LockRead(handle, lock, store, &ahead.rows[0]);
    if (status == kReadAgain) continue;
    if (status != RM_STATUS_OK) {
      ahead.Forget();
      return status;
    }
    if (lock == LockKind::kNone) {
      ahead.count = count;
      ahead.next = 1;
      ahead.forward = forward;
      ahead.key = cursor.key;
      ahead.store = store;
      ahead.changes = handle->file->changes;
      ahead.fetched = now;
      // The batch doubles on each refill up to kMaxReadAhead: with a batch of 4, the next refills
      // fetch 8, then 16.
      ahead.batch = std::min(ahead.batch * 2, kMaxReadAhead);
    } else {
      ahead.Forget();
    }
    Deliver(handle, key, ahead.rows[0], request);
    return RM_STATUS_OK;
  }
  ahead.Forget();
  return RM_STATUS_RECORD_LOCKED;
}

int Engine::GetDirect(Handle* handle, const Request& request, LockKind lock) {
  if (!ValidKey(*handle, request.keyNumber)) return RM_STATUS_INVALID_KEY_NUMBER;
  auto key = static_cast<size_t>(request.keyNumber);
  if (int status = CheckReadBuffers(*handle, request, key)) return status;
  if (*request.dataLength < 4) return RM_STATUS_DATA_BUFFER_LENGTH;
  int64_t position = Read32(request.data);
  // Position 0 is never a record.
  if (position == 0) return RM_STATUS_INVALID_POSITION;
  RecordAccess* store = ReadStore(*handle);
  RecordRow row;
  if (int status = store->Fetch(position, &row)) return status;
  int status = LockRead(handle, lock, store, &row);
  // A direct read has no key to search again, so a vanished record answers
  // RM_STATUS_INVALID_POSITION instead of being retried.
  if (status == kReadAgain) return RM_STATUS_INVALID_POSITION;
  if (status != RM_STATUS_OK) return status;
  handle->readAhead.Forget();
  Deliver(handle, key, row, request);
  return RM_STATUS_OK;
}

int Engine::GetPosition(Handle* handle, const Request& request) {
  // `current` is set only by Deliver.
  if (!handle->cursor.current) return RM_STATUS_NO_CURRENT_RECORD;
  if (request.data == nullptr || request.dataLength == nullptr || *request.dataLength < 4)
    return RM_STATUS_DATA_BUFFER_LENGTH;
  // The position is truncated to 32 bits, the same width that GetDirect and Unlock read back.
  Write32(static_cast<uint32_t>(handle->cursor.position), request.data);
  *request.dataLength = 4;
  return RM_STATUS_OK;
}

}  // namespace cw::recmgr
