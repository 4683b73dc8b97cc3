/*
 * Describes, checks, creates and upgrades the SQLite schema of a record file. CheckHeader and
 * CheckJournalMode read raw header bytes through a descriptor before SQLite opens the file.
 * ReadLayout then checks the application id and format version, rebuilds the expected schema from
 * the stored create buffer and compares it entry by entry with the file's schema.
 * WriteEmptyRecordFile writes that same schema for a new file, and UpgradeRecordFile turns a
 * version 1 file into one whose schema ReadLayout then compares equal to a new file's.
 */
#include "records/engine/FileSchema.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "records/RecordManagerApi.h"
#include "records/engine/RecordChecksum.h"

namespace cw::recmgr {
namespace {

constexpr uint32_t kApplicationId = 0x43575246;  // "CWRF"
// Version 1 files have no record checksums; they are upgraded when opened.
constexpr uint32_t kUncheckedFormatVersion = 1;
constexpr uint32_t kFormatVersion = 2;
// Sixteen bytes counting the terminating NUL; the memcmp calls compare all sixteen, so the NUL
// after "3" must be in the file too.
constexpr char kSqliteMagic[] = "SQLite format 3";

// The CHECK constraint limits this table, like counters, to the single row with id 1 that
// ReadLayout reads.
const char kDefinitionTable[] =
    "CREATE TABLE definition(id INTEGER PRIMARY KEY CHECK (id = 1), create_buffer BLOB NOT NULL)";
// Last in its table, so that adding it to a version 1 file (ALTER TABLE ... ADD
// COLUMN appends the text to the CREATE statement) gives the same schema text
// a new file has.
const char kChecksumColumn[] = "checksum INTEGER NOT NULL DEFAULT 0";
const char kCountersTable[] =
    "CREATE TABLE counters(id INTEGER PRIMARY KEY CHECK (id = 1), record_count INTEGER NOT NULL, "
    "next_position INTEGER NOT NULL, change_sequence INTEGER NOT NULL)";

// For example bytes 00 00 10 00 give 4096.
uint32_t Read32BigEndian(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

std::string IndexName(size_t key) {
  return "records_" + KeyColumn(key);
}

// One row of sqlite_schema; ReadLayout compares two sorted vectors of these, so both sides must be
// sorted by the same operator.
struct SchemaEntry {
  std::string type;
  std::string name;
  std::string table;
  std::string sql;
  bool operator<(const SchemaEntry& other) const {
    return std::tie(name, type) < std::tie(other.name, other.type);
  }
  bool operator==(const SchemaEntry&) const = default;
};

bool IsKnownFormatVersion(int64_t version) {
  return version == kFormatVersion || version == kUncheckedFormatVersion;
}

// With two keys and checksums the text ends "data BLOB NOT NULL, key0 BLOB NOT NULL, key1 BLOB NOT
// NULL, checksum INTEGER NOT NULL DEFAULT 0)".
std::string RecordsTable(const FileLayout& layout, bool checksums) {
  std::string records =
      "CREATE TABLE records(position INTEGER PRIMARY KEY, version INTEGER NOT NULL, "
      "data BLOB NOT NULL";
  for (size_t k = 0; k < layout.keys.size(); ++k)
    records += ", " + KeyColumn(k) + " BLOB NOT NULL";
  if (checksums) records += std::string(", ") + kChecksumColumn;
  return records + ")";
}

std::vector<SchemaEntry> ExpectedSchema(const FileLayout& layout, bool checksums) {
  std::vector<SchemaEntry> entries;
  std::vector<std::string> statements = SchemaStatements(layout);
  // SchemaStatements always includes the checksum column; a version 1 file must match the table
  // without it.
  statements[2] = RecordsTable(layout, checksums);
  entries.push_back({"table", "definition", "definition", statements[0]});
  entries.push_back({"table", "counters", "counters", statements[1]});
  entries.push_back({"table", "records", "records", statements[2]});
  for (size_t k = 0; k < layout.keys.size(); ++k)
    entries.push_back({"index", IndexName(k), "records", statements[3 + k]});
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Every schema object is read, triggers and views included, so that ReadLayout rejects a file
// holding anything beyond what a record file has. A NULL column becomes an empty string.
int ReadSchema(sqlite3* db, const std::string& schema, std::vector<SchemaEntry>* entries) {
  Statement statement;
  int rc = statement.Prepare(
      db, "SELECT type, name, tbl_name, sql FROM " + QuoteIdentifier(schema) + ".sqlite_schema");
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  StatementUse use(statement);
  while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
    std::string fields[4];
    for (int column = 0; column < 4; ++column) {
      const unsigned char* text = sqlite3_column_text(use.get(), column);
      if (text != nullptr) fields[column] = reinterpret_cast<const char*>(text);
    }
    entries->push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  if (rc != SQLITE_DONE) return StatusFromSqlite(rc);
  std::sort(entries->begin(), entries->end());
  return RM_STATUS_OK;
}

int ReadPragmaInteger(sqlite3* db, const std::string& schema, const char* pragma, int64_t* value) {
  Statement statement;
  int rc = statement.Prepare(db, "PRAGMA " + QuoteIdentifier(schema) + "." + pragma);
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  StatementUse use(statement);
  rc = sqlite3_step(use.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? RM_STATUS_IO_ERROR : StatusFromSqlite(rc);
  *value = sqlite3_column_int64(use.get(), 0);
  return RM_STATUS_OK;
}

// A damaged or foreign file answers "not a record file" (2), except when the
// file is only busy with another client's commit, or has a journal to play
// back that this process may not write.
int NotARecordFile(int status) {
  // Every other failure, corruption included, is reported as not a record file.
  return status == RM_STATUS_FILE_LOCKED || status == RM_STATUS_ACCESS_DENIED ? status
                                                                              : RM_STATUS_IO_ERROR;
}

// record_checksum(position, data), for filling the column in SQL.
void RecordChecksumFunction(sqlite3_context* context, int /*count*/, sqlite3_value** values) {
  // A zero-length blob can come back as a null pointer, so the view is then built with size 0.
  const void* data = sqlite3_value_blob(values[1]);
  auto size = static_cast<size_t>(sqlite3_value_bytes(values[1]));
  std::string_view bytes(static_cast<const char*>(data), data == nullptr ? 0 : size);
  sqlite3_result_int64(context, RecordChecksum(sqlite3_value_int64(values[0]), bytes));
}

// The folder must be writable and searchable because the rollback journal is created beside the
// file.
bool CanWrite(const std::string& path) {
  // For "data/a.rec" this gives "data/"; for "a.rec" find_last_of gives npos, npos + 1 wraps to 0,
  // the substring is empty and "." is used.
  std::string folder = path.substr(0, path.find_last_of('/') + 1);
  if (folder.empty()) folder = ".";
  return ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string KeyColumn(size_t key) {
  return "key" + std::to_string(key);
}

// Statements 0 to 2 are the three tables, the records table before its indexes, and statement 3 +
// k is key k's index; ExpectedSchema relies on this order.
std::vector<std::string> SchemaStatements(const FileLayout& layout) {
  std::vector<std::string> statements = {kDefinitionTable, kCountersTable,
                                         RecordsTable(layout, true)};
  // Keys that allow duplicates get a plain index; the others get a unique index, so SQLite refuses
  // a second record with the same key column value.
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    statements.push_back(
        std::string(layout.keys[k].duplicates ? "CREATE INDEX " : "CREATE UNIQUE INDEX ") +
        IndexName(k) + " ON records(" + KeyColumn(k) + ")");
  }
  return statements;
}

int CheckJournalMode(int fd) {
  uint8_t start[20];
  if (::pread(fd, start, sizeof start, 0) != static_cast<ssize_t>(sizeof start))
    return RM_STATUS_IO_ERROR;
  // Bytes 18 and 19 are 1 for a rollback journal; other values are write-ahead
  // logs, which SQLite would open by creating files beside this one.
  if (std::memcmp(start, kSqliteMagic, sizeof kSqliteMagic) != 0 || start[18] != 1 ||
      start[19] != 1)
    return RM_STATUS_IO_ERROR;
  return RM_STATUS_OK;
}

bool IsRecordFileHeader(std::string_view header) {
  constexpr size_t kHeaderSize = 100;
  // The format version is not checked here, so headers of newer versions are recognised as well.
  return header.size() >= kHeaderSize &&
         std::memcmp(header.data(), kSqliteMagic, sizeof kSqliteMagic) == 0 &&
         Read32BigEndian(reinterpret_cast<const uint8_t*>(header.data()) + 68) == kApplicationId;
}

int CheckHeader(int fd) {
  // A file shorter than the 100-byte header, an empty one included, fails before any byte is read.
  struct stat info {};
  uint8_t header[100];
  if (::fstat(fd, &info) != 0 || info.st_size < static_cast<off_t>(sizeof header) ||
      ::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
    return RM_STATUS_IO_ERROR;
  if (int status = CheckJournalMode(fd)) return status;
  // Offsets follow the SQLite file format: page size at 16, change counter at 24, page count at
  // 28, user version at 60, application id at 68, version-valid-for number at 92.
  uint32_t pageSize = (header[16] << 8) | header[17];
  // A stored 1 stands for 65536, which does not fit in two bytes.
  if (pageSize == 1) pageSize = 65536;
  // Clearing the lowest set bit leaves 0 only for a power of two: 4096 & 4095 is 0, while 3000 &
  // 2999 is not.
  bool pageSizeValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  if (!pageSizeValid || Read32BigEndian(header + 68) != kApplicationId ||
      !IsKnownFormatVersion(Read32BigEndian(header + 60)) || info.st_size % pageSize != 0)
    return RM_STATUS_IO_ERROR;
  // The page count at offset 28 is only valid when the change counter equals the version-valid-for
  // number; otherwise the length test below is skipped.
  bool headerSizeValid = Read32BigEndian(header + 24) == Read32BigEndian(header + 92);
  uint64_t pages = Read32BigEndian(header + 28);
  // Ten pages of 4096 bytes need 40960 bytes; a 36864-byte file is a multiple of the page size and
  // passes the earlier test, but fails here.
  if (headerSizeValid && pages * pageSize > static_cast<uint64_t>(info.st_size))
    return RM_STATUS_IO_ERROR;  // truncated
  return RM_STATUS_OK;
}

int ReadLayout(sqlite3* db, const std::string& schema, FileLayout* layout, bool* checksums) {
  int64_t applicationId = 0;
  int64_t version = 0;
  if (int status = ReadPragmaInteger(db, schema, "application_id", &applicationId))
    return NotARecordFile(status);
  if (int status = ReadPragmaInteger(db, schema, "user_version", &version))
    return NotARecordFile(status);
  if (applicationId != static_cast<int64_t>(kApplicationId) || !IsKnownFormatVersion(version))
    return RM_STATUS_IO_ERROR;
  *checksums = version == kFormatVersion;

  std::vector<SchemaEntry> entries;
  if (int status = ReadSchema(db, schema, &entries)) return NotARecordFile(status);
  // A file without this exact definition table is rejected before any query touches the table.
  SchemaEntry definition{"table", "definition", "definition", kDefinitionTable};
  if (std::find(entries.begin(), entries.end(), definition) == entries.end())
    return RM_STATUS_IO_ERROR;

  Statement statement;
  int rc = statement.Prepare(
      db, "SELECT create_buffer FROM " + QuoteIdentifier(schema) + ".definition WHERE id = 1");
  if (rc != SQLITE_OK) return NotARecordFile(StatusFromSqlite(rc));
  StatementUse use(statement);
  rc = sqlite3_step(use.get());
  // Also taken when the row is missing (rc is SQLITE_DONE) or create_buffer is not a blob.
  if (rc != SQLITE_ROW || sqlite3_column_type(use.get(), 0) != SQLITE_BLOB)
    return NotARecordFile(StatusFromSqlite(rc));
  auto* buffer = static_cast<const uint8_t*>(sqlite3_column_blob(use.get(), 0));
  auto size = static_cast<size_t>(sqlite3_column_bytes(use.get(), 0));
  // Rebuilding the buffer must give back as many bytes as were stored, so bytes beyond the
  // declared keys make the file invalid.
  if (ParseFileLayout(buffer, size, layout) != RM_STATUS_OK ||
      layout->CreateBuffer().size() != size)
    return RM_STATUS_IO_ERROR;
  // Any extra, missing or differently declared table or index fails here.
  if (entries != ExpectedSchema(*layout, *checksums)) return RM_STATUS_IO_ERROR;
  return RM_STATUS_OK;
}

int UpgradeRecordFile(Connection* connection, const std::string& path, bool* checksums) {
  *checksums = false;
  sqlite3* db = connection->db();
  // SQLITE_DIRECTONLY keeps triggers and views from calling the function, so only the UPDATE below
  // uses it.
  int rc = sqlite3_create_function_v2(db, "record_checksum", 2,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                                      nullptr, &RecordChecksumFunction, nullptr, nullptr, nullptr);
  // BEGIN IMMEDIATE takes the write lock at the start, so a file busy with another writer fails
  // before anything changes.
  if (rc == SQLITE_OK) rc = connection->Exec("BEGIN IMMEDIATE");
  // Column, checksums and user_version change in one transaction that COMMIT ends in the same
  // batch; if any step fails, the file keeps its version 1 form.
  if (rc == SQLITE_OK)
    rc = connection->Exec(std::string("ALTER TABLE main.records ADD COLUMN ") + kChecksumColumn +
                          "; UPDATE main.records SET checksum = record_checksum(position, data)"
                          "; PRAGMA main.user_version=" +
                          std::to_string(kFormatVersion) + "; COMMIT");
  // A failed BEGIN leaves no transaction, so there is nothing to roll back.
  if (rc != SQLITE_OK && connection->InTransaction()) connection->Exec("ROLLBACK");
  // Gone again, so that no later statement of this connection can use it.
  sqlite3_create_function_v2(db, "record_checksum", 2, SQLITE_UTF8, nullptr, nullptr, nullptr,
                             nullptr, nullptr);
  if (rc == SQLITE_OK) {
    *checksums = true;
    return RM_STATUS_OK;
  }
  int status = StatusFromSqlite(rc);
  // A file or folder that cannot be written still opens: success with *checksums false. A lock
  // conflict is returned as it is.
  if (status != RM_STATUS_FILE_LOCKED && !CanWrite(path)) return RM_STATUS_OK;
  return status;
}

int WriteEmptyRecordFile(const std::string& path, const FileLayout& layout) {
  std::unique_ptr<Connection> connection;
  if (int status = Connection::Create(path, &connection)) return status;
  // page_size takes effect only before the first table exists, so it comes first;
  // journal_mode=DELETE gives the header bytes 18 and 19 that CheckJournalMode requires.
  std::string sql = "PRAGMA page_size=4096; PRAGMA journal_mode=DELETE; PRAGMA application_id=" +
                    std::to_string(kApplicationId) +
                    "; PRAGMA user_version=" + std::to_string(kFormatVersion) + "; BEGIN;";
  for (const std::string& statement : SchemaStatements(layout))
    sql += statement + ";";
  // record_count 0, next_position 1, change_sequence 0.
  sql += "INSERT INTO counters VALUES(1, 0, 1, 0);";
  int rc = connection->Exec(sql);
  if (rc == SQLITE_OK) {
    Statement insert;
    // The create buffer is binary, so it is bound as a blob instead of being written into the SQL
    // text.
    rc = insert.Prepare(connection->db(), "INSERT INTO definition VALUES(1, ?1)");
    if (rc == SQLITE_OK) {
      StatementUse use(insert);
      std::string buffer = layout.CreateBuffer();
      // SQLITE_STATIC is enough because `buffer` outlives the step below.
      sqlite3_bind_blob(use.get(), 1, buffer.data(), static_cast<int>(buffer.size()),
                        SQLITE_STATIC);
      rc = sqlite3_step(use.get());
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK) rc = connection->Exec("COMMIT");
  if (rc != SQLITE_OK) {
    connection->Exec("ROLLBACK");
    return StatusFromSqlite(rc);
  }
  return RM_STATUS_OK;
}

}  // namespace cw::recmgr
