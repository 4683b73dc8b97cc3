// Insert, Update and Delete, each inside the client's transaction or in a
// transaction of its own, so that a record and its keys change together or not
// at all.

#include <algorithm>
#include <cstring>

#include "records/RecordManagerApi.h"
#include "records/engine/Engine.h"

namespace cw::recmgr {
namespace {

// One sortable string per key, indexed like layout.keys; the store's Insert and Update take them
// with the row so that every key's index changes together with the record.
void SortableKeys(const FileLayout& layout, const std::string& record,
                  std::vector<std::string>* sortables) {
  sortables->resize(layout.keys.size());
  const auto* data = reinterpret_cast<const uint8_t*>(record.data());
  for (size_t k = 0; k < layout.keys.size(); ++k)
    SortableKeyOfRecord(layout.keys[k], data, &(*sortables)[k]);
}

// Checks the arguments every write of a whole record shares.
int CheckRecordArguments(const Handle& handle, const Request& request) {
  // The checks run in this order, so a read-only handle answers access denied even when its
  // buffers are wrong too, and a bad data length is reported before a bad key number.
  const FileLayout& layout = handle.file->layout;
  if (handle.readOnly) return RM_STATUS_ACCESS_DENIED;
  // The data length must equal the record length exactly; a longer or shorter buffer is refused,
  // not truncated or padded.
  if (request.data == nullptr || request.dataLength == nullptr ||
      *request.dataLength != layout.recordLength)
    return RM_STATUS_DATA_BUFFER_LENGTH;
  if (request.keyNumber < 0 || static_cast<size_t>(request.keyNumber) >= layout.keys.size())
    return RM_STATUS_INVALID_KEY_NUMBER;
  // keyNumber was range-checked just above, so indexing layout.keys is in bounds; the key buffer
  // need only be at least that key's length.
  if (request.key == nullptr || request.keyLength < layout.keys[request.keyNumber].length)
    return RM_STATUS_KEY_BUFFER_TOO_SHORT;
  return RM_STATUS_OK;
}

// Compares raw bytes, not sortable forms: in a case-insensitive key "abc" and "ABC" differ here,
// so Update treats such an edit as a key change.
bool KeyBytesEqual(const KeyDefinition& key, const uint8_t* a, const uint8_t* b) {
  return std::all_of(key.segments.begin(), key.segments.end(), [&](const Segment& segment) {
    return std::memcmp(a + segment.offset, b + segment.offset, segment.length) == 0;
  });
}

// The version a record had when this handle last read it is gone: another
// client (or another handle) changed or deleted it since.
int CheckUnchanged(RecordAccess* store, const Cursor& cursor, RecordRow* stored) {
  // A position that no longer exists means the record was deleted since; any other failure of
  // Fetch passes through unchanged.
  int status = store->Fetch(cursor.position, stored);
  if (status == RM_STATUS_INVALID_POSITION ||
      (status == RM_STATUS_OK && stored->version != cursor.version))
    return RM_STATUS_CONFLICT;
  return status;
}

}  // namespace

// Runs `work` once against a WriteTarget. Inside the client's transaction, the target is the
// enlisted member's store, counters and cached highest values, which last until End. Outside one,
// the write gets its own backend write transaction, with the counters read before `work` and
// written after it, so the record, its keys and the counters commit together.
int Engine::Write(Handle* handle, const WriteWork& work) {
  SharedFile* file = handle->file;
  FileBackend* backend = file->backend.get();
  if (int status = backend->CheckWritable()) return status;
  if (auto found = transactions_.find(handle->client); found != transactions_.end()) {
    Transaction* transaction = found->second.get();
    if (transaction->broken) return RM_STATUS_TRANSACTION_ERROR;
    TransactionMember* member;
    // The first write of a file in this transaction also enlists it and takes its write lock.
    if (int status = Enlist(handle->client, transaction, file, &member)) return status;
    TransactionSession* session = transaction->session.get();
    WriteTarget target{member->store.get(), &member->counters, &member->highestAutoIncrement};
    int status = session->StartWrite();
    if (status == RM_STATUS_OK) {
      // StartWrite and FinishWrite bracket this one operation, so a failed write (a duplicate key,
      // say) takes back only its own changes and the transaction continues.
      status = work(target);
      session->FinishWrite(status == RM_STATUS_OK);
    }
    // When the failure ended the session's transaction, later writes and End see the transaction
    // as broken.
    if (status != RM_STATUS_OK && !session->InTransaction()) transaction->broken = true;
    // Counting the change makes read-ahead taken before it stale.
    if (status == RM_STATUS_OK) ++file->changes;
    return status;
  }

  if (int status = backend->BeginWrite()) {
    // AbortWrite runs even when BeginWrite itself failed.
    backend->AbortWrite();
    return status;
  }
  RecordAccess* store = backend->store();
  Counters counters;
  // A fresh, empty cache for this write, so HighestAutoIncrement reads the store at most once per
  // key here.
  std::vector<std::optional<int64_t>> highest(file->layout.keys.size());
  WriteTarget target{store, &counters, &highest};
  int status = store->ReadCounters(&counters);
  if (status == RM_STATUS_OK) status = work(target);
  if (status == RM_STATUS_OK) status = store->WriteCounters(counters);
  if (status == RM_STATUS_OK) status = backend->CommitWrite();
  // Any failure in the counters, the work or the commit takes back the whole write, counters
  // included.
  if (status != RM_STATUS_OK) backend->AbortWrite();
  if (status == RM_STATUS_OK) ++file->changes;
  return status;
}

// Reads the store's highest sortable value only when the target has no cached value for the key;
// an empty file gives 0. Update and Delete drop the cache when they could lower it.
int Engine::HighestAutoIncrement(WriteTarget& target, SharedFile* file, size_t key,
                                 int64_t* highest) {
  std::optional<int64_t>& known = (*target.highestAutoIncrement)[key];
  if (!known) {
    std::string sortable;
    bool found = false;
    if (int status = target.store->HighestSortable(key, &sortable, &found)) return status;
    known = found ? AutoIncrementFromSortable(file->layout.keys[key], sortable) : 0;
  }
  *highest = *known;
  return RM_STATUS_OK;
}

int Engine::Insert(Handle* handle, const Request& request) {
  if (int status = CheckRecordArguments(*handle, request)) return status;
  SharedFile* file = handle->file;
  const FileLayout& layout = file->layout;
  std::string record(static_cast<const char*>(request.data), layout.recordLength);
  auto* data = reinterpret_cast<uint8_t*>(record.data());
  RecordRow inserted;
  std::vector<std::string> sortables;
  int status = Write(handle, [&](WriteTarget& target) -> int {
    for (size_t k = 0; k < layout.keys.size(); ++k) {
      const KeyDefinition& key = layout.keys[k];
      // Only auto-increment keys whose value in the record is 0 are assigned; a nonzero value the
      // caller supplies is kept as given.
      if (!key.autoIncrement || AutoIncrementValue(key, data) != 0) continue;
      int64_t highest = 0;
      if (int status = HighestAutoIncrement(target, file, k, &highest)) return status;
      // A negative highest is not continued: highest -5 gives 1, highest 41 gives 42.
      int64_t next = std::max<int64_t>(highest, 0) + 1;
      // For a 2-byte key with highest 32767, next is 32768, above the limit.
      if (next > AutoIncrementLimit(key)) return RM_STATUS_DUPLICATE_KEY;  // every value is taken
      SetAutoIncrementValue(key, next, data);
    }
    if (target.counters->nextPosition > kMaxPosition) return RM_STATUS_DISK_FULL;
    SortableKeys(layout, record, &sortables);
    // The row takes the next position and version changeSequence + 1; the counters move only after
    // the store accepts it, so a failed insert leaves them unchanged.
    RecordRow row{target.counters->nextPosition, target.counters->changeSequence + 1, record};
    if (int status = target.store->Insert(row, sortables)) return status;
    ++target.counters->nextPosition;
    ++target.counters->changeSequence;
    ++target.counters->recordCount;
    // Keeps a cached highest current for later inserts in the same transaction: cached 7 and an
    // explicit 12 give 12. An uncached key stays uncached until it is needed.
    for (size_t k = 0; k < layout.keys.size(); ++k) {
      std::optional<int64_t>& known = (*target.highestAutoIncrement)[k];
      if (layout.keys[k].autoIncrement && known)
        known = std::max(*known, AutoIncrementValue(layout.keys[k], data));
    }
    inserted = std::move(row);
    return RM_STATUS_OK;
  });
  if (status != RM_STATUS_OK) return status;
  // Rows read ahead before this write must not be served afterwards.
  handle->readAhead.Forget();
  Deliver(handle, static_cast<size_t>(request.keyNumber), inserted, request);
  return RM_STATUS_OK;
}

int Engine::Update(Handle* handle, const Request& request) {
  if (int status = CheckRecordArguments(*handle, request)) return status;
  // Update works only on the handle's current record.
  if (!handle->cursor.current) return RM_STATUS_NO_CURRENT_RECORD;
  int64_t position = handle->cursor.position;
  if (LockedByOtherClient(*handle, position)) return RM_STATUS_RECORD_LOCKED;
  SharedFile* file = handle->file;
  const FileLayout& layout = file->layout;
  std::string record(static_cast<const char*>(request.data), layout.recordLength);
  const auto* data = reinterpret_cast<const uint8_t*>(record.data());
  RecordRow updated;
  std::vector<std::string> sortables;
  int status = Write(handle, [&](WriteTarget& target) -> int {
    RecordRow stored;
    // The record must still carry the version this handle last saw; otherwise the answer is
    // conflict and nothing is written.
    if (int status = CheckUnchanged(target.store, handle->cursor, &stored)) return status;
    const auto* old = reinterpret_cast<const uint8_t*>(stored.data.data());
    for (size_t k = 0; k < layout.keys.size(); ++k) {
      const KeyDefinition& key = layout.keys[k];
      bool same = KeyBytesEqual(key, old, data);
      if (!key.modifiable && !same) return RM_STATUS_KEY_NOT_MODIFIABLE;
      // Changing an auto-increment value may lower the key's highest, so the cached value is
      // dropped and read again when next needed.
      if (key.autoIncrement && !same) (*target.highestAutoIncrement)[k].reset();
    }
    SortableKeys(layout, record, &sortables);
    RecordRow row{position, target.counters->changeSequence + 1, record};
    // The store is given the version just fetched, the one the update expects to replace.
    if (int status = target.store->Update(row, sortables, stored.version)) return status;
    ++target.counters->changeSequence;
    updated = std::move(row);
    return RM_STATUS_OK;
  });
  if (status != RM_STATUS_OK) return status;
  // Called only once the write has succeeded; a failed update leaves it undone.
  ReleaseRecordForClient(handle, position);
  handle->readAhead.Forget();
  Deliver(handle, static_cast<size_t>(request.keyNumber), updated, request);
  return RM_STATUS_OK;
}

int Engine::Delete(Handle* handle) {
  if (handle->readOnly) return RM_STATUS_ACCESS_DENIED;
  if (!handle->cursor.current) return RM_STATUS_NO_CURRENT_RECORD;
  int64_t position = handle->cursor.position;
  if (LockedByOtherClient(*handle, position)) return RM_STATUS_RECORD_LOCKED;
  int status = Write(handle, [&](WriteTarget& target) -> int {
    RecordRow stored;
    if (int status = CheckUnchanged(target.store, handle->cursor, &stored)) return status;
    if (int status = target.store->Delete(position, stored.version)) return status;
    --target.counters->recordCount;
    ++target.counters->changeSequence;
    // Deleting the record that held a key's highest value lowers it, so every key's cached highest
    // is dropped.
    for (auto& known : *target.highestAutoIncrement)
      known.reset();
    return RM_STATUS_OK;
  });
  if (status != RM_STATUS_OK) return status;
  ReleaseRecordForClient(handle, position);
  // Until another record is read, Update and Delete on this handle answer no current record.
  handle->cursor.current = false;
  handle->readAhead.Forget();
  return RM_STATUS_OK;
}

}  // namespace cw::recmgr
