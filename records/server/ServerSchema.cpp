/*
 * Keeps the catalogue of record files and each file's records table on a PostgreSQL server.
 * Creating a file locks its catalogue row by path and drops the old file when replacing. It then
 * inserts a catalogue row whose generated id names the new table and its indexes. Finding a file
 * parses the stored create buffer back into a layout, and dropping removes the table and then the
 * row. The ...InTransaction functions work in the caller's transaction; the plain ones wrap them
 * through InOwnTransaction, so a failure rolls back table and row together.
 */
#include "records/server/ServerSchema.h"

#include <array>

#include "records/RecordManagerApi.h"
#include "records/engine/FileSchema.h"

namespace cw::recmgr {
namespace {

// Named after the id, never the path, so path bytes reach the server only as parameters: id 7
// gives "recmgr.file_7".
std::string TableOf(int64_t id) {
  return "recmgr.file_" + std::to_string(id);
}

// The statements that make the records table of file `id`.
std::vector<std::string> RecordsTableStatements(int64_t id, const FileLayout& layout) {
  std::string table = TableOf(id);
  // The primary key's name carries the id, which keeps it distinct between the files' tables in
  // the one schema.
  std::string create = "CREATE TABLE " + table + " (position bigint CONSTRAINT file_" +
                       std::to_string(id) +
                       "_position PRIMARY KEY, version bigint NOT NULL, data bytea NOT NULL, "
                       "checksum bigint NOT NULL";
  for (size_t k = 0; k < layout.keys.size(); ++k)
    create += ", " + KeyColumn(k) + " bytea NOT NULL";
  std::vector<std::string> statements = {create + ")"};
  // With two keys, the first unique, this adds "CREATE UNIQUE INDEX ON recmgr.file_7 (key0)" and
  // "CREATE INDEX ON recmgr.file_7 (key1, position)".
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    bool duplicates = layout.keys[k].duplicates;
    statements.push_back(std::string(duplicates ? "CREATE INDEX" : "CREATE UNIQUE INDEX") + " ON " +
                         table + " (" + KeyColumn(k) + (duplicates ? ", position)" : ")"));
  }
  return statements;
}

// "" and "/a" are refused; "a/b" passes.
bool IsRelativePath(const std::string& path) {
  return !path.empty() && path.front() != '/';
}

// Runs `work` in a transaction of its own: committed when it answers 0,
// rolled back otherwise. Inside the caller's transaction it would commit or
// roll back the caller's work as well, so it answers 37 there.
template <typename Work>
int InOwnTransaction(PgConnection* connection, Work work) {
  // Checked before Begin, so the caller's open transaction is left as it was.
  if (connection->InTransaction()) return RM_STATUS_TRANSACTION_ACTIVE;
  if (int status = connection->Begin()) return status;
  int status = work();
  // The commit's own status is returned, so a commit that fails is not reported as 0.
  if (status == RM_STATUS_OK) return connection->Commit();
  // The rollback's result is not checked; the work's status is what the caller sees.
  connection->Rollback();
  return status;
}

// Finds `path` in the catalogue: *id and the create buffer, or 12.
int FindCatalogueRow(PgConnection* connection, const std::string& path, bool forUpdate, int64_t* id,
                     std::string* createBuffer) {
  const std::array<PgParam, 1> params = {std::string_view(path)};
  PgResult result;
  std::string sql = "SELECT id, create_buffer FROM recmgr.files WHERE path = $1";
  // FOR UPDATE holds the row until the transaction ends, so a second session creating or dropping
  // the same path waits on it.
  if (int status = connection->Exec(sql + (forUpdate ? " FOR UPDATE" : ""), params, &result))
    return status;
  if (result.rows() == 0) return RM_STATUS_FILE_NOT_FOUND;
  if (!result.Int64(0, 0, id)) return RM_STATUS_IO_ERROR;
  // Null when the caller needs only the id.
  if (createBuffer) *createBuffer = result.Bytes(0, 1);
  return RM_STATUS_OK;
}

// Both statements run in the caller's transaction, so a rollback brings back the table and its
// catalogue row together.
int DropFile(PgConnection* connection, int64_t id) {
  const std::array<PgParam, 1> params = {id};
  if (int status = connection->Exec("DROP TABLE " + TableOf(id))) return status;
  return connection->Exec("DELETE FROM recmgr.files WHERE id = $1", params);
}

}  // namespace

// IF NOT EXISTS makes repeated setup harmless; the identity column gives each new file a fresh id,
// even one re-created under an old path.
int CreateCatalogue(PgConnection* connection) {
  if (int status = connection->Exec("CREATE SCHEMA IF NOT EXISTS recmgr")) return status;
  return connection->Exec(
      "CREATE TABLE IF NOT EXISTS recmgr.files (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY "
      "KEY, path bytea NOT NULL UNIQUE, create_buffer bytea NOT NULL, record_count bigint NOT "
      "NULL, next_position bigint NOT NULL, change_sequence bigint NOT NULL)");
}

int CreateRecordFileInTransaction(PgConnection* connection, const std::string& path,
                                  const FileLayout& layout, bool replace, ServerFile* file) {
  // The path is checked first, so a bad name answers 11 even outside a transaction.
  if (!IsRelativePath(path)) return RM_STATUS_INVALID_FILE_NAME;
  if (!connection->InTransaction()) return RM_STATUS_NO_TRANSACTION;
  int64_t existing;
  int status = FindCatalogueRow(connection, path, true, &existing, nullptr);
  if (status == RM_STATUS_OK) {
    if (!replace) return RM_STATUS_FILE_EXISTS;
    // The old row goes first, so the insert below does not collide with the unique path.
    if ((status = DropFile(connection, existing))) return status;
  } else if (status != RM_STATUS_FILE_NOT_FOUND) {
    return status;
  }
  std::string createBuffer = layout.CreateBuffer();
  const std::array<PgParam, 2> params = {std::string_view(path), std::string_view(createBuffer)};
  PgResult result;
  // Counters start at 0 records, next position 1 and change sequence 0.
  status = connection->Exec(
      "INSERT INTO recmgr.files (path, create_buffer, record_count, next_position, "
      "change_sequence) VALUES ($1, $2, 0, 1, 0) RETURNING id",
      params, &result);
  // Another client created the same path since the look-up above.
  if (status == RM_STATUS_DUPLICATE_KEY) return RM_STATUS_FILE_EXISTS;
  if (status) return status;
  int64_t id = 0;
  if (result.rows() != 1 || !result.Int64(0, 0, &id)) return RM_STATUS_IO_ERROR;
  // The tables come after the catalogue row because their names need its generated id.
  for (const std::string& statement : RecordsTableStatements(id, layout)) {
    if ((status = connection->Exec(statement))) return status;
  }
  *file = ServerFile{id, path, layout, TableOf(id)};
  return RM_STATUS_OK;
}

int CreateRecordFile(PgConnection* connection, const std::string& path, const FileLayout& layout,
                     bool replace, ServerFile* file) {
  // Checked here too, so a bad name answers 11 rather than 37 inside a caller's transaction.
  if (!IsRelativePath(path)) return RM_STATUS_INVALID_FILE_NAME;
  // Written to *file only after InOwnTransaction returns 0, which includes a successful commit.
  ServerFile created;
  int status = InOwnTransaction(connection, [&]() -> int {
    return CreateRecordFileInTransaction(connection, path, layout, replace, &created);
  });
  if (status != RM_STATUS_OK) return status;
  *file = std::move(created);
  return RM_STATUS_OK;
}

int FindRecordFile(PgConnection* connection, const std::string& path, ServerFile* file) {
  if (!IsRelativePath(path)) return RM_STATUS_INVALID_FILE_NAME;
  int64_t id;
  std::string createBuffer;
  // No row lock, so this works without a transaction.
  if (int status = FindCatalogueRow(connection, path, false, &id, &createBuffer)) return status;
  FileLayout layout;
  // A create buffer that does not parse answers 2.
  if (ParseFileLayout(reinterpret_cast<const uint8_t*>(createBuffer.data()), createBuffer.size(),
                      &layout) != RM_STATUS_OK)
    return RM_STATUS_IO_ERROR;
  *file = ServerFile{id, path, std::move(layout), TableOf(id)};
  return RM_STATUS_OK;
}

int DropRecordFileInTransaction(PgConnection* connection, const std::string& path) {
  if (!IsRelativePath(path)) return RM_STATUS_INVALID_FILE_NAME;
  if (!connection->InTransaction()) return RM_STATUS_NO_TRANSACTION;
  int64_t id;
  if (int status = FindCatalogueRow(connection, path, true, &id, nullptr)) return status;
  return DropFile(connection, id);
}

int DropRecordFile(PgConnection* connection, const std::string& path) {
  if (!IsRelativePath(path)) return RM_STATUS_INVALID_FILE_NAME;
  return InOwnTransaction(connection,
                          [&]() -> int { return DropRecordFileInTransaction(connection, path); });
}

int ListRecordFiles(PgConnection* connection, std::vector<std::string>* paths) {
  PgResult result;
  // ORDER BY on bytea sorts byte by byte.
  if (int status = connection->Exec("SELECT path FROM recmgr.files ORDER BY path", {}, &result))
    return status;
  // Cleared only after the query succeeds, so a failure leaves *paths as it was; an empty
  // catalogue leaves it empty.
  paths->clear();
  for (int row = 0; row < result.rows(); ++row)
    paths->emplace_back(result.Bytes(row, 0));
  return RM_STATUS_OK;
}

}  // namespace cw::recmgr
