#pragma once

#include <optional>
#include <string>

#include "data/Database.h"
#include "data/Table.h"

namespace cw {

// The file work of deleting and undeleting a client: a client lives either in
// the client file or in the deleted-clients file (same record layout), and is
// moved between them as one transaction, so that a failure or a crash at any
// moment leaves it in one of the two, never in neither and never in both.
//
// No widgets and no message boxes: the screen says what went wrong, and a
// separate process can run the same moves.
//
// Thread safety: user-interface thread only, as the tables.

// The step of a move that failed.
enum class ClientMoveStep {
  kStart,   // the transaction could not be started
  kFind,    // the client to undelete is not in the deleted-clients file
  kCopy,    // the copy could not be written to the other file
  kRemove,  // the client could not be deleted from the file it left
  kCommit,  // the transaction could not be committed
};

struct ClientMoveFailure {
  ClientMoveStep step;
  std::string text;  // the table's or the record manager's text
};

// The text of the kFind failure.
inline constexpr char kNotInDeletedClients[] = "Unable to find client in CLNTSAVE.LF";

// Delete: writes the current record of `clients` into `deleted` and deletes it
// from `clients`, in one transaction of `database`. Absent on success; otherwise
// the failure, with the transaction rolled back (both files as they were).
// REQUIRES: `clients` browsing on the client; `deleted` open and browsing; both
// over files the transactions of `database` reach; no transaction active.
std::optional<ClientMoveFailure> MoveClientToDeleted(Table& clients, Table& deleted,
                                                     Database& database);

// Undelete: finds `code` (padded to the 7 characters of the code) by exact key
// in `deleted`, appends a copy to `clients` and deletes it from `deleted`, in one
// transaction of `database`. Absent on success; otherwise as MoveClientToDeleted.
// REQUIRES: `deleted` open on the client code key; `clients` open and browsing;
// no transaction active.
std::optional<ClientMoveFailure> MoveClientBack(Table& deleted, Table& clients, Database& database,
                                                const std::string& code);

// Copies the stored fields from `Client Code` to `Threshhold` of the current
// record of `from` into the record `to` is inserting, unchanged.
// REQUIRES: both tables over the client layout; `to` inserting.
void CopyClientFields(const Table& from, Table& to);

// Whether the matter file has a matter of client `code`, read through a cursor
// of its own over `matters` (the matter table of the data module, client code
// first in key 1). Throws DataError when the matter file cannot be read.
bool ClientHasMatters(const Table& matters, const std::string& code);

}  // namespace cw
