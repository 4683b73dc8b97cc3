#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Env.h"
#include "records/FileSpecification.h"
#include "records/LockRetry.h"
#include "records/RecordManagerBinding.h"

namespace cw {

class TCWFileStructure;

// Texts of the layer that callers test for or show.
inline constexpr char kNotLoadedMessage[] = "WBTRV32.DLL is not loaded!";
inline constexpr char kInvalidFileNumberMessage[] = "Filenumber is not valid!";
inline constexpr char kInvalidBufferMessage[] = "Databuffer is invalid!";
inline constexpr char kRecordLockMessage[] = "A record lock was encountered.";
inline constexpr char kKeyOnlyRequest[] = "KeyOnly";

// The program's own layer over the record manager for files that no screen binds
// to. Callers address files by a file number (0 to 255) of their choosing; the
// layer keeps one slot per number holding the open file, its bookmark and the
// record structure attached to it (records/FileStructure.h, chosen by the
// two-letter code after ";" in the table name, records/StructureCodes.h).
//
// Every failure is raised as SilentAbort with the text the user may be shown;
// the layer itself shows only the two lock questions, the standard-file failure
// and the create-time error. Record and file locks are retried at once, without
// pausing, for kLockWaitMs and then put to the user.
//
// Buffers are the caller's record buffers; reads grow a shorter one to the file's
// record length and write at most that many bytes.
//
// Paths are matched without regard to the case of their last part (the suite
// spells its files several ways), through `env`.
//
// Owns: its file table, the open files in it (closed when the layer goes), and
// the structures it made (shared with callers).
// Requires: `binding`, `clock` and `env` outlive the layer.
// Thread safety: user-interface thread only.
class RecordFileLayer {
 public:
  static constexpr int kFileCount = 256;

  explicit RecordFileLayer(RecordManagerBinding& binding, TickClock& clock = SystemTickClock(),
                           Env& env = *Env::Default());
  ~RecordFileLayer();
  RecordFileLayer(const RecordFileLayer&) = delete;
  RecordFileLayer& operator=(const RecordFileLayer&) = delete;

  // ---- Settings ------------------------------------------------------------

  // With DefineFields on, opening with CL, CA, FE or HF attaches the full field
  // list; off (the default), codes with a fixed record length get a bare buffer.
  void SetDefineFields(bool on) { define_fields_ = on; }
  bool define_fields() const { return define_fields_; }
  // The folder of the standard files (the data folder); empty until set.
  void SetStandardFileFolder(std::string folder) { standard_file_folder_ = std::move(folder); }
  const std::string& standard_file_folder() const { return standard_file_folder_; }

  // ---- Files ---------------------------------------------------------------

  // Loads the record manager once; later calls answer at once.
  bool LoadRecordManager(std::string* message);

  // Creates a record file with the keys of `segments`. Returns false with the
  // reason in `*message` when refused or when the record manager fails; on
  // success `*message` holds the record manager's description of status 0.
  // `*message` exactly "KeyOnly" on entry asks for a key-only file.
  // `fail_if_exists` false replaces an existing file.
  bool CreateRecordFile(const std::string& path, int record_length, std::string* message,
                        bool fail_if_exists, const std::vector<KeySegment>& segments);

  // Opens `table_name` (a path, or a path, ";" and a structure code) as
  // `file_number`. Returns quietly when the record manager cannot be loaded.
  // A locked file is offered for retry with `lock_question` when it is given.
  void OpenRecordFile(int file_number, const std::string& table_name, int open_mode = 0,
                      const std::string& lock_question = {});
  // Closes the file; a free slot is left alone.
  void CloseRecordFile(int file_number);
  bool IsFileOpen(int file_number) const;
  // Opens standard file `n` (1 to 20) of the data folder unless it is open,
  // selects its key and sets unpack-on-read of its structure. On failure shows
  // the standard-file error, asks the program to terminate and raises SilentAbort.
  void OpenStandardFile(int n);

  // ---- Records -------------------------------------------------------------
  // Lock modes: 0 none, 1 single record without wait, 2 multiple records without wait.

  void ReadFirst(int file_number, std::string& buffer, bool* end_of_file, int lock_mode = 0);
  void ReadNext(int file_number, std::string& buffer, bool* end_of_file, int lock_mode = 0);
  // The record whose current key equals `key`. Returns found.
  bool ReadEqual(int file_number, std::string_view key, std::string& buffer, int lock_mode = 0);
  // Search modes: the kSearch values below; any other mode finds nothing.
  // Returns found; a missing key, the end of the file and a locked record answer
  // false without a message.
  static constexpr int kSearchEqual = 0;
  static constexpr int kSearchGreater = 1;
  static constexpr int kSearchLess = 2;
  static constexpr int kSearchGreaterOrEqual = 3;
  static constexpr int kSearchLessOrEqual = 4;
  bool LocateRecord(int file_number, std::string_view key, std::string& buffer, bool* end_of_file,
                    int search_mode);
  // Inserts four zero bytes (the record manager assigns the auto-increment
  // value) followed by `text`.
  void InsertRecord(int file_number, std::string_view text);
  // Inserts `record` as it is.
  void InsertRawRecord(int file_number, std::string_view record);
  // Rewrites the record last read: the first four bytes of `buffer` (its
  // auto-increment value) followed by `text`.
  void UpdateRecord(int file_number, std::string_view text, const std::string& buffer);
  // Deletes the record last read.
  void DeleteRecord(int file_number);
  // Remembers the position of the record last read and returns it; `buffer` is
  // left as it was.
  std::uint32_t GetFileBookmark(int file_number, std::string& buffer);
  // Reads the record at the remembered position into `buffer`.
  void GotoFileBookmark(int file_number, std::string& buffer);
  // Selects the key later operations on the file use.
  void SetIndex(int file_number, int key_number);
  int RecordCount(int file_number);
  int RecordLength(int file_number);

  // ---- Transactions --------------------------------------------------------
  // One transaction at a time, through the lowest open file number.

  void BeginTransaction();
  void CommitTransaction();
  void RollbackTransaction();

  // ---- Structures ----------------------------------------------------------

  // The structure attached to `file_number`, null when none.
  std::shared_ptr<TCWFileStructure> StructureOf(int file_number) const;
  // The newest structure made for `code`, null when none was made.
  std::shared_ptr<TCWFileStructure> Structure(std::string_view code) const;

 private:
  struct Handle;
  struct Slot;

  Slot* FindSlot(int file_number) const;
  // The open file `file_number`; fails when the record manager is not loaded or
  // the slot is free, and (second form) when `buffer` is empty.
  Handle& CheckedHandle(int file_number);
  Handle& CheckedHandle(int file_number, const std::string& buffer);

  int Call(std::uint16_t operation, Handle& handle, void* data, std::uint16_t* data_length);
  // Puts `key` into the file's zeroed key buffer; longer than 255 fails.
  static void PutKey(Handle& handle, std::string_view key);
  int CallKeyed(std::uint16_t operation, Handle& handle, std::string_view key, std::string& buffer);
  // Grows `buffer` to the record length and returns that length.
  static std::uint16_t ReadLength(const Handle& handle, std::string& buffer);
  int Stat(Handle& handle, int* key_count, std::int32_t* record_count, int* record_length);
  // "Btrieve status N.\r" and the record manager's description.
  std::string StatusText(int status);
  // The same, followed for status 2 by the name of the file open as `file_number`.
  std::string StatusText(int status, int file_number);
  // Retries `call` while `status` is a record lock; fails when the user gives up.
  int RetryRecordLock(int status, const std::function<int()>& call);
  void Read(int file_number, std::uint16_t operation, std::string& buffer, bool* end_of_file,
            int lock_mode);
  // Whether a keyed read found its record; other failures raise.
  bool Found(int file_number, int status, bool* end_of_file);
  void EndTransaction(std::uint16_t operation, const std::string& head);

  RecordManagerBinding& binding_;
  TickClock& clock_;
  Env& env_;
  bool define_fields_ = false;
  std::string standard_file_folder_;
  std::array<std::unique_ptr<Slot>, kFileCount> slots_;
  std::vector<std::pair<std::string, std::shared_ptr<TCWFileStructure>>> newest_structures_;
  std::optional<int> transaction_file_;
};

}  // namespace cw
