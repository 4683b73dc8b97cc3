#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/engine/FileBackend.h"
#include "records/engine/FileLayout.h"
#include "records/engine/LocalFile.h"
#include "records/engine/LockOwner.h"
#include "records/engine/RecordAccess.h"

namespace cw::recmgr {

// A client: the default one of BTRCALL, or one named by a BTRCALLID id.
struct ClientKey {
  bool named = false;
  std::array<uint8_t, 16> id{};
  auto operator<=>(const ClientKey&) const = default;
};

// A record file's identity, whatever path names it: a local file's device and
// inode, or a server file's server and name there.
struct FileKey {
  FileId local;
  std::string server;      // the connection string; empty for a local file
  std::string serverName;  // ServerFileName (DataFolderBinding.h)
  auto operator<=>(const FileKey&) const = default;
};

// What one client holds on one file.
struct ClientOnFile {
  std::unique_ptr<LockOwner> locks;  // kept until the file is let go (see LockDescriptor.h)
  int handles = 0;
  int exclusiveHandles = 0;
  std::map<int64_t, int> recordLocks;  // position -> number of the client's handles holding it
};

// One record file opened by this process, shared by every handle and client
// that opens it: its layout, its backend (through which reads and writes
// outside transactions go), and the locks each client holds on it.
struct SharedFile {
  ~SharedFile() {
    // The backend's connections before any lock owner: closing a lock
    // descriptor while SQLite holds locks would drop them.
    backend.reset();
    clients.clear();
  }

  FileKey key;
  std::string path;  // as first opened
  FileLayout layout;
  std::map<ClientKey, ClientOnFile> clients;
  std::unique_ptr<FileBackend> backend;
  // Counts every change made through this process (writes, commits, aborts),
  // so that read-ahead taken before it is not used after it.
  uint64_t changes = 0;
  int users = 0;  // open handles plus transactions the file takes part in
};

// Where a handle stands: the key value and position of the record last read,
// inserted or updated (not a live statement: nothing stays open between calls).
struct Cursor {
  int key = -1;             // the key the position was established on
  bool positioned = false;  // sortable and position name a place in key order
  bool current = false;     // ...and that record is this handle's current record
  std::string sortable;
  int64_t position = 0;
  int64_t version = 0;
};

// Records read ahead by Get Next / Get Previous, served while nothing in this
// process changed the file and for a short while only, so that other
// processes' commits show within kReadAheadLife.
inline constexpr std::chrono::milliseconds kReadAheadLife{10};
inline constexpr size_t kFirstReadAhead = 8;
inline constexpr size_t kMaxReadAhead = 256;
// A clock of a few milliseconds' resolution that is cheap enough to read on
// every call.
std::chrono::nanoseconds CoarseNow();

struct ReadAhead {
  std::vector<RecordRow> rows;
  size_t count = 0;
  size_t next = 0;  // rows[next - 1] is the record the cursor stands on
  bool forward = true;
  int key = -1;
  const RecordAccess* store = nullptr;
  uint64_t changes = 0;
  std::chrono::nanoseconds fetched{0};  // CoarseNow() when read
  size_t batch = kFirstReadAhead;

  void Forget() {
    count = next = 0;
    batch = kFirstReadAhead;
  }
};

// One open of one file by one client: what a position block stands for.
struct Handle {
  uint32_t slot = 0;
  uint64_t generation = 0;
  ClientKey client;
  SharedFile* file = nullptr;
  bool readOnly = false;
  bool exclusive = false;
  Cursor cursor;
  ReadAhead readAhead;
  std::optional<int64_t> singleLock;
  std::set<int64_t> multipleLocks;

  bool Holds(int64_t position) const {
    return singleLock == position || multipleLocks.count(position) != 0;
  }
};

// A file written inside a client's transaction: enlisted in the transaction's
// session, write-locked until End or Abort.
struct TransactionMember {
  SharedFile* file = nullptr;
  std::unique_ptr<RecordAccess> store;
  bool writeLocked = false;
  Counters counters;  // kept here while the transaction runs, written at End
  std::vector<std::optional<int64_t>> highestAutoIncrement;  // per key, when known
};

// A client's transaction: one session (made by the backend of the first file
// written) in which every file written is enlisted, so that one commit covers
// them all.
struct Transaction {
  ~Transaction() {
    members.clear();  // their stores before the session
    session.reset();
  }

  std::unique_ptr<TransactionSession> session;
  std::vector<TransactionMember> members;
  // The transaction ended by itself after an error: nothing more may be
  // written, End answers a transaction error, Abort cleans up.
  bool broken = false;
};

}  // namespace cw::recmgr
