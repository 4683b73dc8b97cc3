/*
 * Serves the records of one record file, named by the schema under which it is open on a
 * connection, through SQL on its records and counters tables. Each statement is prepared on first
 * use and kept, per key and per seek where the SQL depends on them. Every row read passes ReadRow,
 * which answers 2 for a wrong length, a position out of range or a checksum mismatch. Writes
 * refuse files without checksums and detect a concurrent change through the version column.
 */
#include "records/engine/RecordStore.h"

#include <cstring>

#include "records/RecordManagerApi.h"
#include "records/engine/FileSchema.h"
#include "records/engine/RecordChecksum.h"

namespace cw::recmgr {
namespace {

// SQLITE_STATIC makes SQLite read the bytes in place rather than copy them.
void BindText(sqlite3_stmt* statement, int index, const std::string& bytes) {
  sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

}  // namespace

// Keeps a pointer to `layout`, which every read and write consults, and one set of cached
// statements per key of it.
RecordStore::RecordStore(sqlite3* db, std::string schema, const FileLayout* layout, bool checksums)
    : db_(db),
      schema_(std::move(schema)),
      layout_(layout),
      checksums_(checksums),
      keys_(layout->keys.size()) {}

// Qualifying the table by the quoted schema name lets the same code serve the main file and
// attached ones.
std::string RecordStore::Table() const {
  return QuoteIdentifier(schema_) + ".records";
}

// This column order fixes ReadRow's indexes: 0 position, 1 version, 2 data and, with checksums, 3
// checksum.
std::string RecordStore::SelectRows() const {
  return std::string(checksums_ ? "SELECT position, version, data, checksum FROM "
                                : "SELECT position, version, data FROM ") +
         Table();
}

// A failed prepare leaves the statement unprepared, so the next call tries again; a prepared one
// is reused by every later call.
Statement* RecordStore::Prepared(Statement* statement, const std::string& sql, int* status) {
  *status = RM_STATUS_OK;
  if (!statement->prepared()) {
    int rc = statement->Prepare(db_, sql);
    if (rc != SQLITE_OK) {
      *status = StatusFromSqlite(rc);
      return nullptr;
    }
  }
  return statement;
}

int RecordStore::ReadRow(sqlite3_stmt* statement, RecordRow* row) const {
  row->position = sqlite3_column_int64(statement, 0);
  row->version = sqlite3_column_int64(statement, 1);
  const void* data = sqlite3_column_blob(statement, 2);
  int size = sqlite3_column_bytes(statement, 2);
  // A length other than the layout's, or a position outside 1..kMaxPosition, marks the row damaged
  // before any data is copied.
  if (size != layout_->recordLength || row->position < 1 || row->position > kMaxPosition)
    return RM_STATUS_IO_ERROR;
  row->data.assign(static_cast<const char*>(data), static_cast<size_t>(size));
  if (checksums_ && sqlite3_column_int64(statement, 3) != RecordChecksum(row->position, row->data))
    return RM_STATUS_IO_ERROR;
  return RM_STATUS_OK;
}

int RecordStore::ReadRows(sqlite3_stmt* statement, size_t limit, std::vector<RecordRow>* rows,
                          size_t* count) {
  int rc = SQLITE_DONE;
  // Stops once `limit` rows are filled without stepping further. Row storage grows only when the
  // vector is too short and is otherwise overwritten.
  while (*count < limit && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (rows->size() <= *count) rows->resize(*count + 1);
    if (int status = ReadRow(statement, &(*rows)[*count])) return status;
    ++*count;
  }
  // A failed step counts only when the rows fell short; SQLITE_DONE or a full batch answers 0.
  if (*count < limit && rc != SQLITE_DONE) return StatusFromSqlite(rc);
  return RM_STATUS_OK;
}

int RecordStore::Find(size_t key, Seek seek, const std::string& sortable, RecordRow* row) {
  // Indexed by the Seek enumerators' order, so kEqual uses the first entry and kLast the last; {k}
  // stands for the key's column. Backward seeks order by position descending too, so among equal
  // keys they find the highest position.
  static constexpr const char* kConditions[kSeekCount] = {
      " WHERE {k} = ?1 ORDER BY position LIMIT 1",
      " WHERE {k} > ?1 ORDER BY {k}, position LIMIT 1",
      " WHERE {k} >= ?1 ORDER BY {k}, position LIMIT 1",
      " WHERE {k} < ?1 ORDER BY {k} DESC, position DESC LIMIT 1",
      " WHERE {k} <= ?1 ORDER BY {k} DESC, position DESC LIMIT 1",
      " ORDER BY {k}, position LIMIT 1",
      " ORDER BY {k} DESC, position DESC LIMIT 1"};
  auto index = static_cast<size_t>(seek);
  Statement* statement = &keys_[key].find[index];
  if (!statement->prepared()) {
    std::string condition = kConditions[index];
    std::string column = KeyColumn(key);
    // Replaces every {k}, since the ordered seeks name the column twice.
    for (size_t at; (at = condition.find("{k}")) != std::string::npos;)
      condition.replace(at, 3, column);
    int status;
    if (!Prepared(statement, SelectRows() + condition, &status)) return status;
  }
  StatementUse use(*statement);
  if (seek != Seek::kFirst && seek != Seek::kLast) BindText(use.get(), 1, sortable);
  int rc = sqlite3_step(use.get());
  if (rc == SQLITE_ROW) return ReadRow(use.get(), row);
  if (rc != SQLITE_DONE) return StatusFromSqlite(rc);
  return seek == Seek::kEqual ? RM_STATUS_KEY_NOT_FOUND : RM_STATUS_END_OF_FILE;
}

int RecordStore::Scan(size_t key, bool forward, const std::string& sortable, int64_t position,
                      size_t limit, std::vector<RecordRow>* rows, size_t* count) {
  *count = 0;
  std::string column = KeyColumn(key);
  KeyStatements& statements = keys_[key];
  int status;
  // Duplicates of the current value first (they differ by position only), then
  // the values beyond it.
  if (layout_->keys[key].duplicates) {
    // A key without duplicates skips this step, since no other record shares the current value.
    Statement* same = forward
                          ? Prepared(&statements.sameForward,
                                     SelectRows() + " WHERE " + column +
                                         " = ?1 AND position > ?2 ORDER BY position LIMIT ?3",
                                     &status)
                          : Prepared(&statements.sameBackward,
                                     SelectRows() + " WHERE " + column +
                                         " = ?1 AND position < ?2 ORDER BY position DESC LIMIT ?3",
                                     &status);
    if (!same) return status;
    StatementUse use(*same);
    BindText(use.get(), 1, sortable);
    sqlite3_bind_int64(use.get(), 2, position);
    sqlite3_bind_int64(use.get(), 3, static_cast<int64_t>(limit));
    if ((status = ReadRows(use.get(), limit, rows, count))) return status;
    // A batch filled by the duplicates alone needs no second query.
    if (*count == limit) return RM_STATUS_OK;
  }
  Statement* beyond = forward ? Prepared(&statements.beyondForward,
                                         SelectRows() + " WHERE " + column + " > ?1 ORDER BY " +
                                             column + ", position LIMIT ?2",
                                         &status)
                              : Prepared(&statements.beyondBackward,
                                         SelectRows() + " WHERE " + column + " < ?1 ORDER BY " +
                                             column + " DESC, position DESC LIMIT ?2",
                                         &status);
  if (!beyond) return status;
  StatementUse use(*beyond);
  BindText(use.get(), 1, sortable);
  // Example, forward with limit 10: four duplicates after `position` fill rows 0..3, so this binds
  // LIMIT 6 and ReadRows goes on filling from row 4.
  sqlite3_bind_int64(use.get(), 2, static_cast<int64_t>(limit - *count));
  return ReadRows(use.get(), limit, rows, count);
}

int RecordStore::Fetch(int64_t position, RecordRow* row) {
  int status;
  Statement* statement = Prepared(&fetch_, SelectRows() + " WHERE position = ?1", &status);
  if (!statement) return status;
  StatementUse use(*statement);
  sqlite3_bind_int64(use.get(), 1, position);
  int rc = sqlite3_step(use.get());
  if (rc == SQLITE_ROW) return ReadRow(use.get(), row);
  return rc == SQLITE_DONE ? RM_STATUS_INVALID_POSITION : StatusFromSqlite(rc);
}

int RecordStore::ReadCounters(Counters* counters) {
  int status;
  Statement* statement = Prepared(&readCounters_,
                                  "SELECT record_count, next_position, change_sequence FROM " +
                                      QuoteIdentifier(schema_) + ".counters WHERE id = 1",
                                  &status);
  if (!statement) return status;
  StatementUse use(*statement);
  int rc = sqlite3_step(use.get());
  // A missing counters row is damage (2), not an empty result.
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? RM_STATUS_IO_ERROR : StatusFromSqlite(rc);
  counters->recordCount = sqlite3_column_int64(use.get(), 0);
  counters->nextPosition = sqlite3_column_int64(use.get(), 1);
  counters->changeSequence = sqlite3_column_int64(use.get(), 2);
  // Counters outside their ranges mark the file damaged; nextPosition may reach kMaxPosition + 1,
  // one past the highest position a record may have.
  if (counters->recordCount < 0 || counters->nextPosition < 1 ||
      counters->nextPosition > kMaxPosition + 1 || counters->changeSequence < 0)
    return RM_STATUS_IO_ERROR;
  return RM_STATUS_OK;
}

int RecordStore::HighestSortable(size_t key, std::string* sortable, bool* found) {
  int status;
  std::string column = KeyColumn(key);
  Statement* statement = Prepared(
      &keys_[key].highest,
      "SELECT " + column + " FROM " + Table() + " ORDER BY " + column + " DESC LIMIT 1", &status);
  if (!statement) return status;
  StatementUse use(*statement);
  int rc = sqlite3_step(use.get());
  *found = rc == SQLITE_ROW;
  if (rc == SQLITE_ROW) {
    sortable->assign(static_cast<const char*>(sqlite3_column_blob(use.get(), 0)),
                     static_cast<size_t>(sqlite3_column_bytes(use.get(), 0)));
    return RM_STATUS_OK;
  }
  return rc == SQLITE_DONE ? RM_STATUS_OK : StatusFromSqlite(rc);
}

int RecordStore::StepWrite(sqlite3_stmt* statement) const {
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return RM_STATUS_OK;
  // Positions are handed out by the counters, so a clash of positions means
  // the file is damaged, not that the caller repeated a key.
  if (rc == SQLITE_CONSTRAINT_PRIMARYKEY) return RM_STATUS_IO_ERROR;
  return StatusFromSqlite(rc);
}

int RecordStore::TakeWriteLock() {
  int status;
  // Writes the counters row back unchanged: the UPDATE makes SQLite take its write lock on the
  // file for the open transaction without altering any value, and a busy file comes back through
  // StepWrite.
  Statement* statement =
      Prepared(&writeLock_,
               "UPDATE " + QuoteIdentifier(schema_) +
                   ".counters SET change_sequence = change_sequence WHERE id = 1",
               &status);
  if (!statement) return status;
  StatementUse use(*statement);
  return StepWrite(use.get());
}

int RecordStore::WriteCounters(const Counters& counters) {
  int status;
  Statement* statement = Prepared(&writeCounters_,
                                  "UPDATE " + QuoteIdentifier(schema_) +
                                      ".counters SET record_count = ?1, next_position = ?2, "
                                      "change_sequence = ?3 WHERE id = 1",
                                  &status);
  if (!statement) return status;
  StatementUse use(*statement);
  sqlite3_bind_int64(use.get(), 1, counters.recordCount);
  sqlite3_bind_int64(use.get(), 2, counters.nextPosition);
  sqlite3_bind_int64(use.get(), 3, counters.changeSequence);
  return StepWrite(use.get());
}

void RecordStore::BindRecord(sqlite3_stmt* statement, const RecordRow& row,
                             const std::vector<std::string>& sortables) const {
  sqlite3_bind_int64(statement, 1, row.position);
  sqlite3_bind_int64(statement, 2, row.version);
  BindText(statement, 3, row.data);
  for (size_t k = 0; k < sortables.size(); ++k)
    BindText(statement, static_cast<int>(4 + k), sortables[k]);
  // Parameters run 1 position, 2 version, 3 data, then one per key from 4, then the checksum; with
  // two keys those are ?4 and ?5 and the checksum ?6.
  sqlite3_bind_int64(statement, ChecksumParameter(), RecordChecksum(row.position, row.data));
}

int RecordStore::ChecksumParameter() const {
  return static_cast<int>(4 + layout_->keys.size());
}

int RecordStore::Insert(const RecordRow& row, const std::vector<std::string>& sortables) {
  // Files without checksums are refused for writing (46), so this store writes no row without its
  // checksum; Update and Delete refuse them the same way.
  if (!checksums_) return RM_STATUS_ACCESS_DENIED;
  int status;
  if (!insert_.prepared()) {
    // VALUES fills the table's columns by position, so they must lie in the order position,
    // version, data, the keys, then checksum.
    std::string sql = "INSERT INTO " + Table() + " VALUES(?1, ?2, ?3";
    for (size_t k = 0; k < layout_->keys.size(); ++k)
      sql += ", ?" + std::to_string(4 + k);
    sql += ", ?" + std::to_string(ChecksumParameter());
    if (!Prepared(&insert_, sql + ")", &status)) return status;
  }
  StatementUse use(insert_);
  BindRecord(use.get(), row, sortables);
  return StepWrite(use.get());
}

int RecordStore::Update(const RecordRow& row, const std::vector<std::string>& sortables,
                        int64_t readVersion) {
  if (!checksums_) return RM_STATUS_ACCESS_DENIED;
  int status;
  // readVersion takes the parameter after the checksum; with two keys that is ?7.
  int versionParameter = ChecksumParameter() + 1;
  if (!update_.prepared()) {
    std::string sql = "UPDATE " + Table() + " SET version = ?2, data = ?3";
    for (size_t k = 0; k < layout_->keys.size(); ++k)
      sql += ", " + KeyColumn(k) + " = ?" + std::to_string(4 + k);
    sql += ", checksum = ?" + std::to_string(ChecksumParameter());
    sql += " WHERE position = ?1 AND version = ?" + std::to_string(versionParameter);
    if (!Prepared(&update_, sql, &status)) return status;
  }
  StatementUse use(update_);
  BindRecord(use.get(), row, sortables);
  sqlite3_bind_int64(use.get(), versionParameter, readVersion);
  if ((status = StepWrite(use.get()))) return status;
  // No row changed means the record's version moved on, or the record is gone, since the caller
  // read it; this answers 80.
  return sqlite3_changes(db_) == 1 ? RM_STATUS_OK : RM_STATUS_CONFLICT;
}

int RecordStore::Delete(int64_t position, int64_t readVersion) {
  if (!checksums_) return RM_STATUS_ACCESS_DENIED;
  int status;
  Statement* statement = Prepared(
      &delete_, "DELETE FROM " + Table() + " WHERE position = ?1 AND version = ?2", &status);
  if (!statement) return status;
  StatementUse use(*statement);
  sqlite3_bind_int64(use.get(), 1, position);
  sqlite3_bind_int64(use.get(), 2, readVersion);
  if ((status = StepWrite(use.get()))) return status;
  // Same version rule as Update: zero rows deleted answers 80.
  return sqlite3_changes(db_) == 1 ? RM_STATUS_OK : RM_STATUS_CONFLICT;
}

}  // namespace cw::recmgr
