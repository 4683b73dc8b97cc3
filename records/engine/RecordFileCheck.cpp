/*
 * Checks a record file without changing it, in stages where a failed early stage ends the run.
 * First the header is compared unless a non-empty journal lies beside the file. Then the file is
 * opened read-only through SQLite inside one read transaction and put through SQLite's integrity
 * check, and its layout is read. An optional expected layout is compared, and finally each record
 * is read in position order to check its length, checksum and stored keys, and the rows are
 * counted against the stored record count. Every problem becomes one finding in the vector the
 * caller gets back.
 */
#include "records/engine/RecordFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "records/RecordManagerApi.h"
#include "records/engine/FileLayout.h"
#include "records/engine/FileSchema.h"
#include "records/engine/RecordChecksum.h"
#include "records/engine/Sqlite.h"

namespace cw::recmgr {
namespace {

// SQLite's list of problems can be long; the first few tell what happened.
constexpr int kMaxIntegrityLines = 10;
// A busy file (another workstation committing) is waited for this long.
constexpr int kBusyTimeoutMs = 5000;

// Holds the connection, layout and checksum flag that the stages share; its destructor closes the
// connection, which sqlite3_close also accepts when db_ stayed null.
class Checker {
 public:
  Checker(const std::string& path, std::vector<RecordFileFinding>* findings)
      : path_(path), findings_(findings) {}
  ~Checker() { sqlite3_close(db_); }
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  // Each stage relies on the one before: the layout read needs a file SQLite opens and finds
  // sound, and the record checks need that layout.
  void Run(const std::string& expectedCreateBuffer) {
    if (!CheckBeforeOpening()) return;
    if (!Open() || !CheckIntegrity() || !ReadLayoutOfFile()) return;
    if (!expectedCreateBuffer.empty()) CompareLayout(expectedCreateBuffer);
    CheckRecords();
  }

 private:
  void Report(int64_t position, std::string problem) {
    findings_->push_back({position, std::move(problem)});
  }

  std::string SqliteError() const { return db_ == nullptr ? "" : sqlite3_errmsg(db_); }

  bool CheckBeforeOpening() {
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      Report(0, errno == ENOENT ? "the file is missing"
                                : std::string("cannot be read: ") + std::strerror(errno));
      return false;
    }
    // Beside a journal the file's first bytes may be half-written (as the
    // engine knows too); SQLite then tells below whether the journal still
    // needs playing back or only belongs to a write in progress.
    struct stat info {};
    // Only a journal with bytes in it counts; an empty or absent one lets the header be checked.
    bool journal = ::stat((path_ + "-journal").c_str(), &info) == 0 && info.st_size > 0;
    int header = journal ? RM_STATUS_OK : CheckHeader(fd);
    ::close(fd);
    if (header != RM_STATUS_OK) {
      Report(0,
             "not a record file of this program, or truncated or damaged: its header does not "
             "match its size, its kind or its format version");
      return false;
    }
    return true;
  }

  bool Open() {
    int rc = sqlite3_open_v2(SqliteFileName(path_).c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      // These settings keep SQL stored in the file, such as triggers or views, from acting while
      // it is inspected.
      sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
      sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
      sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
      sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
      // Every check below runs in one read transaction, so they all see the
      // file at one moment while others write it. Its first read is where a
      // read-only connection meets a journal it would have to play back.
      rc =
          sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    // SQLITE_READONLY_ROLLBACK is how a read-only connection reports a journal it may not play
    // back; the file is then left unexamined.
    if (rc == SQLITE_READONLY_ROLLBACK) {
      Report(0,
             "a journal left by an interrupted write lies beside it: it needs recovery by a "
             "program with write access before it can be checked");
    } else if (rc != SQLITE_OK) {
      Report(0, "cannot be opened: " + SqliteError());
    }
    return rc == SQLITE_OK;
  }

  bool CheckIntegrity() {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &statement, nullptr);
    int lines = 0;
    bool sound = true;
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string line = text == nullptr ? "" : text;
        // A sound file answers the single line "ok"; every other line is a problem, counted in
        // full but reported only up to kMaxIntegrityLines.
        if (line == "ok") continue;
        sound = false;
        if (++lines <= kMaxIntegrityLines) Report(0, "SQLite's integrity check: " + line);
      }
    }
    if (rc != SQLITE_DONE) {
      sound = false;
      Report(0, "SQLite's integrity check could not run: " + SqliteError());
    }
    sqlite3_finalize(statement);
    return sound;
  }

  bool ReadLayoutOfFile() {
    int status = ReadLayout(db_, "main", &layout_, &checksums_);
    if (status == RM_STATUS_FILE_LOCKED) {
      Report(0, "stayed busy with another program's writes; check it again later");
    } else if (status != RM_STATUS_OK) {
      Report(0,
             "an SQLite database, but not a record file of this program (its tables, keys or "
             "layout are not what this program writes)");
    }
    return status == RM_STATUS_OK;
  }

  void CompareLayout(const std::string& createBuffer) {
    FileLayout expected;
    if (ParseFileLayout(reinterpret_cast<const uint8_t*>(createBuffer.data()), createBuffer.size(),
                        &expected) != RM_STATUS_OK) {
      Report(0, "its table definition cannot be read, so its layout is not compared");
      return;
    }
    if (layout_.recordLength != expected.recordLength) {
      Report(0, "its records are " + std::to_string(layout_.recordLength) +
                    " bytes long; the table definition says " +
                    std::to_string(expected.recordLength));
    }
    // With differing key counts the keys cannot be matched by index, so none is compared.
    if (layout_.keys.size() != expected.keys.size()) {
      Report(0, "it has " + std::to_string(layout_.keys.size()) +
                    " keys; the table definition says " + std::to_string(expected.keys.size()));
      return;
    }
    for (size_t k = 0; k < expected.keys.size(); ++k) {
      if (!(layout_.keys[k] == expected.keys[k]))
        Report(0, "key " + std::to_string(k) +
                      " differs from the table definition (its segments, order or flags)");
    }
  }

  void CheckRecords() {
    std::string sql = "SELECT position, data";
    for (size_t k = 0; k < layout_.keys.size(); ++k)
      sql += ", " + KeyColumn(k);
    // The columns are position, data, one per key, then the checksum when the file keeps one; with
    // two keys the keys are columns 2 and 3 and the checksum column 4, as CheckRecord reads them.
    sql += checksums_ ? ", checksum FROM records ORDER BY position"
                      : " FROM records ORDER BY position";
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
    int64_t rows = 0;
    std::string sortable;
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        CheckRecord(statement, &sortable);
      }
    }
    if (rc != SQLITE_DONE) Report(0, "its records could not all be read: " + SqliteError());
    sqlite3_finalize(statement);
    // The count is compared only when every row was read, since a partial tally does not show how
    // many rows the file holds.
    if (rc == SQLITE_DONE) CheckCount(rows);
  }

  void CheckRecord(sqlite3_stmt* statement, std::string* sortable) {
    int64_t position = sqlite3_column_int64(statement, 0);
    const void* blob = sqlite3_column_blob(statement, 1);
    auto size = static_cast<size_t>(sqlite3_column_bytes(statement, 1));
    // A NULL or empty data column gives a null pointer; the view is then empty and fails the
    // length check below.
    std::string_view data(static_cast<const char*>(blob), blob == nullptr ? 0 : size);
    // Length comes first: the checksum and the key derivation both need the whole record, so a
    // wrong-length record is reported once and checked no further.
    if (data.size() != layout_.recordLength) {
      Report(position, std::string(data.size() < layout_.recordLength ? "shorter" : "longer") +
                           " than its layout: " + std::to_string(data.size()) + " bytes of " +
                           std::to_string(layout_.recordLength));
      return;
    }
    int checksumColumn = static_cast<int>(2 + layout_.keys.size());
    if (checksums_ &&
        sqlite3_column_int64(statement, checksumColumn) != RecordChecksum(position, data)) {
      Report(position, "its data does not match its checksum (damaged)");
      return;
    }
    for (size_t k = 0; k < layout_.keys.size(); ++k) {
      // Derives each key from the record's bytes into a buffer reused across records and compares
      // it byte for byte with the stored key column; each differing key is reported and the loop
      // goes on.
      SortableKeyOfRecord(layout_.keys[k], reinterpret_cast<const uint8_t*>(data.data()), sortable);
      int column = static_cast<int>(2 + k);
      const void* stored = sqlite3_column_blob(statement, column);
      auto storedSize = static_cast<size_t>(sqlite3_column_bytes(statement, column));
      if (storedSize != sortable->size() ||
          (storedSize > 0 && std::memcmp(stored, sortable->data(), storedSize) != 0))
        Report(position, "key " + std::to_string(k) + " as stored differs from the record's data");
    }
  }

  void CheckCount(int64_t rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT record_count FROM counters WHERE id = 1", -1,
                                &statement, nullptr);
    // Expects the counters row with id 1; a missing row is reported as a failed read.
    if (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
      int64_t counted = sqlite3_column_int64(statement, 0);
      if (counted != rows)
        Report(0, "its record count says " + std::to_string(counted) + " records; it holds " +
                      std::to_string(rows));
    } else {
      Report(0, "its record count cannot be read: " + SqliteError());
    }
    sqlite3_finalize(statement);
  }

  // Refers to the caller's path; the Checker lives only within CheckRecordFile, where that path
  // outlives it.
  const std::string& path_;
  std::vector<RecordFileFinding>* findings_;
  sqlite3* db_ = nullptr;
  FileLayout layout_;
  bool checksums_ = false;
};

}  // namespace

std::vector<RecordFileFinding> CheckRecordFile(const std::string& path,
                                               const std::string& expectedCreateBuffer) {
  std::vector<RecordFileFinding> findings;
  Checker(path, &findings).Run(expectedCreateBuffer);
  return findings;
}

}  // namespace cw::recmgr
