/*
 * Reads and writes one server record file's rows and counters through a PgConnection. Each
 * statement is prepared once per session under a name built from the file's id and the statement's
 * kind. Rows come back as position, version, data and checksum, and are checked against the layout
 * and a recomputed checksum before use. Finds and scans turn a seek or direction into an ORDER BY
 * over a key's sortable column, with position breaking ties. Updates and deletes succeed only
 * while the row still has the version the caller read; the counters and the write lock live in the
 * file's row of recmgr.files.
 */
#include "records/server/ServerRecordStore.h"

#include <array>

#include "records/RecordManagerApi.h"
#include "records/engine/FileSchema.h"
#include "records/engine/RecordChecksum.h"

namespace cw::recmgr {
namespace {

constexpr size_t kSeekCount = 7;

// `pattern` with every "{k}" replaced by `column`.
std::string WithColumn(std::string pattern, const std::string& column) {
  // Replaces every "{k}", so a pattern that names the key column twice gets both.
  for (size_t at; (at = pattern.find("{k}")) != std::string::npos;)
    pattern.replace(at, 3, column);
  return pattern;
}

}  // namespace

ServerRecordStore::ServerRecordStore(PgConnection* connection, const ServerFile* file)
    : connection_(connection), file_(file), prefix_("f" + std::to_string(file->id) + "_") {}

int ServerRecordStore::Run(const std::string& kind, const std::string& sql,
                           std::span<const PgParam> params, PgResult* result) {
  std::string name = prefix_ + kind;
  // The statement is prepared on first use from this call's SQL and parameter kinds. Every later
  // call of the same name must therefore bring the same SQL and the same count and kinds of
  // parameters.
  if (!connection_->IsPrepared(name)) {
    if (int status = connection_->Prepare(name, sql, params)) return status;
  }
  return connection_->ExecPrepared(name, params, result);
}

std::string ServerRecordStore::SelectRows() const {
  return "SELECT position, version, data, checksum FROM " + file_->table;
}

int ServerRecordStore::ReadRow(const PgResult& result, int index, RecordRow* row) const {
  int64_t checksum;
  // Column indexes follow SelectRows: 0 position, 1 version, 2 data, 3 checksum.
  if (!result.Int64(index, 0, &row->position) || !result.Int64(index, 1, &row->version) ||
      !result.Int64(index, 3, &checksum))
    return RM_STATUS_IO_ERROR;
  std::string_view data = result.Bytes(index, 2);
  // A row of the wrong length, a position outside 1..kMaxPosition, or a checksum that differs from
  // the one recomputed from position and data is answered as damage.
  if (data.size() != file_->layout.recordLength || row->position < 1 ||
      row->position > kMaxPosition || checksum != RecordChecksum(row->position, data))
    return RM_STATUS_IO_ERROR;
  row->data.assign(data);
  return RM_STATUS_OK;
}

int ServerRecordStore::ReadRows(const PgResult& result, size_t limit, std::vector<RecordRow>* rows,
                                size_t* count) const {
  for (int index = 0; index < result.rows() && *count < limit; ++index) {
    // Entries already in *rows are reused, and the vector grows only when *count reaches its size.
    // On a bad row, *count tells how many rows came before it.
    if (rows->size() <= *count) rows->resize(*count + 1);
    if (int status = ReadRow(result, index, &(*rows)[*count])) return status;
    ++*count;
  }
  return RM_STATUS_OK;
}

int ServerRecordStore::Find(size_t key, Seek seek, const std::string& sortable, RecordRow* row) {
  // Indexed by Seek's value, so this order must match Seek's. The two entries without a WHERE must
  // be kFirst and kLast, the only seeks sent without a parameter.
  static constexpr const char* kConditions[kSeekCount] = {
      " WHERE {k} = $1 ORDER BY position LIMIT 1",
      " WHERE {k} > $1 ORDER BY {k}, position LIMIT 1",
      " WHERE {k} >= $1 ORDER BY {k}, position LIMIT 1",
      " WHERE {k} < $1 ORDER BY {k} DESC, position DESC LIMIT 1",
      " WHERE {k} <= $1 ORDER BY {k} DESC, position DESC LIMIT 1",
      " ORDER BY {k}, position LIMIT 1",
      " ORDER BY {k} DESC, position DESC LIMIT 1"};
  auto index = static_cast<size_t>(seek);
  bool keyed = seek != Seek::kFirst && seek != Seek::kLast;
  const std::array<PgParam, 1> params = {std::string_view(sortable)};
  PgResult result;
  // Each seek and key pair prepares its own statement; for example, "f12_find3_0" is seek 3 on key
  // 0.
  if (int status = Run("find" + std::to_string(index) + "_" + std::to_string(key),
                       SelectRows() + WithColumn(kConditions[index], KeyColumn(key)),
                       std::span(params).first(keyed ? 1 : 0), &result))
    return status;
  if (result.rows() == 1) return ReadRow(result, 0, row);
  // Only an exact-match seek answers key-not-found; any other seek that finds no row has run off
  // the end.
  return seek == Seek::kEqual ? RM_STATUS_KEY_NOT_FOUND : RM_STATUS_END_OF_FILE;
}

int ServerRecordStore::Scan(size_t key, bool forward, const std::string& sortable, int64_t position,
                            size_t limit, std::vector<RecordRow>* rows, size_t* count) {
  *count = 0;
  // Duplicates of one value differ by position only, so the key and the
  // position together name the place to go on from. A unique key's value
  // alone does, and lets the server walk its unique index.
  bool duplicates = file_->layout.keys[key].duplicates;
  // The row comparison resumes just after the last row. With value "b" at positions 3, 7 and 9,
  // going forward from ("b", 7) answers ("b", 9) first, then larger values.
  const char* condition = duplicates ? (forward ? " WHERE ({k}, position) > ($1, $2) ORDER BY {k}, "
                                                  "position LIMIT $3"
                                                : " WHERE ({k}, position) < ($1, $2) ORDER BY {k} "
                                                  "DESC, position DESC LIMIT $3")
                                     : (forward ? " WHERE {k} > $1 ORDER BY {k} LIMIT $2"
                                                : " WHERE {k} < $1 ORDER BY {k} DESC LIMIT $2");
  auto bound = static_cast<int64_t>(limit);
  // Parameters follow the placeholders: the value, the position only for duplicates, then the
  // limit as $3 or $2.
  std::vector<PgParam> params = {std::string_view(sortable)};
  if (duplicates) params.push_back(position);
  params.push_back(bound);
  PgResult result;
  if (int status = Run(std::string(forward ? "next_" : "previous_") + std::to_string(key),
                       SelectRows() + WithColumn(condition, KeyColumn(key)), params, &result))
    return status;
  return ReadRows(result, limit, rows, count);
}

int ServerRecordStore::Fetch(int64_t position, RecordRow* row) {
  const std::array<PgParam, 1> params = {position};
  PgResult result;
  if (int status = Run("fetch", SelectRows() + " WHERE position = $1", params, &result))
    return status;
  return result.rows() == 1 ? ReadRow(result, 0, row) : RM_STATUS_INVALID_POSITION;
}

int ServerRecordStore::ReadCounters(Counters* counters) {
  const std::array<PgParam, 1> params = {file_->id};
  PgResult result;
  if (int status = Run("counters",
                       "SELECT record_count, next_position, change_sequence FROM recmgr.files "
                       "WHERE id = $1",
                       params, &result))
    return status;
  if (result.rows() != 1) return RM_STATUS_FILE_NOT_FOUND;
  // nextPosition may reach kMaxPosition + 1 but no further; negative counts or sequences are taken
  // as damage.
  if (!result.Int64(0, 0, &counters->recordCount) || !result.Int64(0, 1, &counters->nextPosition) ||
      !result.Int64(0, 2, &counters->changeSequence) || counters->recordCount < 0 ||
      counters->nextPosition < 1 || counters->nextPosition > kMaxPosition + 1 ||
      counters->changeSequence < 0)
    return RM_STATUS_IO_ERROR;
  return RM_STATUS_OK;
}

int ServerRecordStore::HighestSortable(size_t key, std::string* sortable, bool* found) {
  std::string column = KeyColumn(key);
  PgResult result;
  if (int status = Run(
          "highest_" + std::to_string(key),
          "SELECT " + column + " FROM " + file_->table + " ORDER BY " + column + " DESC LIMIT 1",
          {}, &result))
    return status;
  *found = result.rows() == 1;
  // An empty table answers *found false and leaves *sortable unchanged.
  if (*found) sortable->assign(result.Bytes(0, 0));
  return RM_STATUS_OK;
}

int ServerRecordStore::TakeWriteLock() {
  const std::array<PgParam, 1> params = {file_->id};
  PgResult result;
  if (int status =
          Run("lock", "SELECT id FROM recmgr.files WHERE id = $1 FOR UPDATE", params, &result))
    return status;
  return result.rows() == 1 ? RM_STATUS_OK : RM_STATUS_FILE_NOT_FOUND;
}

int ServerRecordStore::WriteCounters(const Counters& counters) {
  const std::array<PgParam, 4> params = {file_->id, counters.recordCount, counters.nextPosition,
                                         counters.changeSequence};
  PgResult result;
  if (int status = Run("write_counters",
                       "UPDATE recmgr.files SET record_count = $2, next_position = $3, "
                       "change_sequence = $4 WHERE id = $1 RETURNING id",
                       params, &result))
    return status;
  return result.rows() == 1 ? RM_STATUS_OK : RM_STATUS_FILE_NOT_FOUND;
}

int ServerRecordStore::Insert(const RecordRow& row, const std::vector<std::string>& sortables) {
  std::string sql = "INSERT INTO " + file_->table + " (position, version, data, checksum";
  std::string values = "$1, $2, $3, $4";
  // Key columns follow the four fixed ones: with two sortables, the values run from $1 to $6.
  for (size_t k = 0; k < sortables.size(); ++k) {
    sql += ", " + KeyColumn(k);
    values += ", $" + std::to_string(5 + k);
  }
  std::vector<PgParam> params = {row.position, row.version, std::string_view(row.data),
                                 int64_t{RecordChecksum(row.position, row.data)}};
  for (const std::string& sortable : sortables)
    params.push_back(std::string_view(sortable));
  int status = Run("insert", sql + ") VALUES (" + values + ")", params, nullptr);
  // Positions are handed out by the counters, so a clash of positions means
  // the file is damaged, not that the caller repeated a key.
  if (status == RM_STATUS_DUPLICATE_KEY &&
      connection_->LastConstraint() == "file_" + std::to_string(file_->id) + "_position")
    return RM_STATUS_IO_ERROR;
  // Any other unique violation is answered as duplicate-key.
  return status;
}

int ServerRecordStore::WriteVersioned(const std::string& kind, const std::string& sql,
                                      std::span<const PgParam> params) {
  PgResult result;
  // Callers must put the position at $1 and the version they read at $2. If no row comes back, the
  // row was changed or removed since it was read, and that is answered as a conflict.
  if (int status = Run(kind, sql + " WHERE position = $1 AND version = $2 RETURNING position",
                       params, &result))
    return status;
  return result.rows() == 1 ? RM_STATUS_OK : RM_STATUS_CONFLICT;
}

int ServerRecordStore::Update(const RecordRow& row, const std::vector<std::string>& sortables,
                              int64_t readVersion) {
  std::string sql = "UPDATE " + file_->table + " SET version = $3, data = $4, checksum = $5";
  // The read version goes into the WHERE as $2, and the row's new version is set as $3; key
  // columns start at $6.
  std::vector<PgParam> params = {row.position, readVersion, row.version, std::string_view(row.data),
                                 int64_t{RecordChecksum(row.position, row.data)}};
  for (size_t k = 0; k < sortables.size(); ++k) {
    sql += ", " + KeyColumn(k) + " = $" + std::to_string(6 + k);
    params.push_back(std::string_view(sortables[k]));
  }
  return WriteVersioned("update", sql, params);
}

int ServerRecordStore::Delete(int64_t position, int64_t readVersion) {
  const std::array<PgParam, 2> params = {position, readVersion};
  return WriteVersioned("delete", "DELETE FROM " + file_->table, params);
}

}  // namespace cw::recmgr
