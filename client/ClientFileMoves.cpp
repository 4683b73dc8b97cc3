#include "client/ClientFileMoves.h"

#include <memory>

#include "data/DataError.h"
#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"

namespace cw {
namespace {

// Runs `steps` inside one transaction of `database`; a DataError at any step
// rolls everything back and is answered as the failure of the step it met.
template <typename Steps>
std::optional<ClientMoveFailure> InOneTransaction(Database& database, Steps steps) {
  ClientMoveStep step = ClientMoveStep::kStart;
  try {
    database.StartTransaction();
    steps(step);
    step = ClientMoveStep::kCommit;
    database.Commit();
    return std::nullopt;
  } catch (const DataError& error) {
    if (database.InTransaction()) {
      try {
        database.Rollback();
      } catch (const DataError&) {
        // The record manager abandons a transaction it cannot roll back;
        // nothing of it reaches the files either way.
      }
    }
    return ClientMoveFailure{step, error.what()};
  }
}

// Inserts a copy of the current record of `from` into `to`; the insert is
// cancelled again when it fails, so `to` browses as before.
void InsertCopy(const Table& from, Table& to) {
  to.Insert();
  try {
    CopyClientFields(from, to);
    to.Post();
  } catch (const DataError&) {
    to.Cancel();
    throw;
  }
}

}  // namespace

void CopyClientFields(const Table& from, Table& to) {
  for (int index = 0; index < to.FieldCount(); ++index) {
    DataField& field = to.FieldAt(index);
    const TableField* stored = field.stored();
    if (stored == nullptr || stored->kind == FieldKind::kAutoIncrement) continue;
    if (stored->kind == FieldKind::kText) {
      field.SetAsString(from.StoredText(stored->name));
    } else {
      field.SetAsFloat(from.FieldByName(stored->name).AsFloat());
    }
  }
}

std::optional<ClientMoveFailure> MoveClientToDeleted(Table& clients, Table& deleted,
                                                     Database& database) {
  return InOneTransaction(database, [&](ClientMoveStep& step) {
    step = ClientMoveStep::kCopy;
    InsertCopy(clients, deleted);
    step = ClientMoveStep::kRemove;
    clients.Delete();
  });
}

std::optional<ClientMoveFailure> MoveClientBack(Table& deleted, Table& clients, Database& database,
                                                const std::string& code) {
  return InOneTransaction(database, [&](ClientMoveStep& step) {
    step = ClientMoveStep::kFind;
    deleted.First();
    if (!deleted.FindKey({PadText(code, 7)})) throw DataError(0, kNotInDeletedClients);
    step = ClientMoveStep::kCopy;
    InsertCopy(deleted, clients);
    step = ClientMoveStep::kRemove;
    deleted.Delete();
  });
}

bool ClientHasMatters(const Table& matters, const std::string& code) {
  const std::string wanted(TrimAscii(code));
  std::unique_ptr<Table> cursor = matters.Clone();
  cursor->SetKeyNumber(1);
  cursor->Open();
  cursor->FindNearest({wanted});
  const bool found = !cursor->IsEmpty() && cursor->FieldByName("Client Code").AsString() == wanted;
  cursor->Close();
  return found;
}

}  // namespace cw
