/*
 * Manages up to kFileCount numbered record files opened through the record manager binding. Each
 * slot holds the file's path, its manager handle (position block, key buffer, active key number,
 * record length) and its last bookmark, plus a structure made from the table name's structure code
 * when one is known. OpenRecordFile must come before any read, write, bookmark, index or count on
 * a number; all of these go through CheckedHandle, which throws SilentAbort while the manager is
 * not loaded or the number has no open file. Read, ReadEqual, UpdateRecord and DeleteRecord retry
 * lock conflicts through RetryWhileLocked; other failures become SilentAbort messages carrying the
 * status text. A transaction is begun on the lowest-numbered open file and ended through that same
 * file.
 */
#include "records/RecordFileLayer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"
#include "records/FileStructure.h"
#include "records/SilentAbort.h"
#include "records/StructureCodes.h"

namespace cw {
namespace {

// Record manager operations.
enum Operation : std::uint16_t {
  kOpen = 0,
  kClose = 1,
  kInsert = 2,
  kUpdate = 3,
  kDelete = 4,
  kGetEqual = 5,
  kGetNext = 6,
  kGetGreater = 8,
  kGetGreaterOrEqual = 9,
  kGetLess = 10,
  kGetLessOrEqual = 11,
  kGetFirst = 12,
  kCreate = 14,
  kStat = 15,
  kEndTransaction = 20,
  kAbortTransaction = 21,
  kGetPosition = 22,
  kGetDirect = 23,
  kBeginConcurrentTransaction = 1019,
};

// Record manager statuses the layer acts on.
enum Status : int {
  kSuccess = 0,
  kIoError = 2,
  kKeyNotFound = 4,
  kInvalidKeyNumber = 6,
  kEndOfFile = 9,
  kRecordLocked = 84,
  kFileLocked = 85,
  kIncompatibleMode = 88,
};

constexpr std::size_t kPositionBlockSize = 128;
constexpr std::size_t kKeyBufferSize = 256;
constexpr std::size_t kMaxKeyText = kKeyBufferSize - 1;
// Every call gives the manager a key length of 255 whatever text the key holds; PutKey zero-fills
// the unused bytes.
constexpr std::uint8_t kKeyLength = 255;
constexpr std::size_t kStatBufferSize = 1920;
// GetPosition answers in 4 bytes, which are read little-endian into the bookmark.
constexpr std::size_t kBookmarkSize = 4;
// Records written by InsertRecord and UpdateRecord begin with this many bytes ahead of the
// caller's text: InsertRecord zero-fills them, and UpdateRecord keeps those already in the buffer.
constexpr std::size_t kAutoIncrementSize = 4;

constexpr char kRecordLockQuestion[] = "A record lock was encountered.  Retry?";
constexpr char kNoActiveTransaction[] = "No active transaction!";

// Record operations retry on kRecordLocked and kFileLocked; opens retry on kFileLocked and
// kIncompatibleMode instead (IsOpenLock).
bool IsRecordLock(int status) {
  return status == kRecordLocked || status == kFileLocked;
}

bool IsOpenLock(int status) {
  return status == kFileLocked || status == kIncompatibleMode;
}

// Maps lock mode 0, 1 or 2 to the amount added to a Get operation code, so lock mode 2 turns
// kGetEqual (5) into 405; any other mode throws std::invalid_argument rather than SilentAbort.
std::uint16_t LockBias(int lock_mode) {
  switch (lock_mode) {
    case 0:
      return 0;
    case 1:
      return 200;
    case 2:
      return 400;
  }
  throw std::invalid_argument("lock mode " + std::to_string(lock_mode));
}

// Data lengths travel as 16 bits; a larger size throws instead of being truncated.
std::uint16_t DataLength(std::size_t size) {
  if (size > 0xFFFF) throw std::invalid_argument("record of " + std::to_string(size) + " bytes");
  return static_cast<std::uint16_t>(size);
}

// Reads `count` bytes least significant first: the bytes 34 12 give 0x1234.
std::uint32_t ReadLittleEndian(const char* bytes, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = count; i-- > 0;)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
  return value;
}

// The standard files of the data folder, by number.
struct StandardFile {
  const char* entry;        // name and structure code, as shown in the failure
  const char* code_suffix;  // appended when opening
  // The index set after opening; when absent, the file keeps key 0.
  std::optional<int> key;
  bool unpack_on_read;
};

const StandardFile* FindStandardFile(int n) {
  static const StandardFile kFiles[] = {
      /* 1 */ {"YClient.lf;CL", "", 1, true},
      /* 2 */ {"YCase.lf;CA", "", 1, true},
      /* 3 */ {"YEmpl.lf;EM", "", 1, true},
      /* 4 */ {"FSplit.lf;FS", "", 2, true},
      /* 5 */ {"Cdesc.lf;CD", "", 1, false},
      /* 6 */ {"YTable.lf;TB", "", 3, true},
      /* 7 */ {"CaseAddr.lf;AD", "", 1, true},
      /* 8 */ {"TSC.lc;SC", "", 1, true},
      /* 9 */ {"Sysop.lc;SO", "", 0, false},
      /* 10 */ {"Fee.lf;FE", "", 1, true},
      /* 11 */ {"Bill.lf;BI", "", 1, true},
      /* 12 */ {"HFee.lf", ";HF", 1, true},
      /* 13 */ {"HBill.lf", "", std::nullopt, false},
      /* 14 */ {"Cal.lf;DC", "", 2, true},
      /* 15 */ {"TrDesc.lf;TD", "", 1, true},
      /* 16-19 */ {nullptr, "", std::nullopt, false},
      {nullptr, "", std::nullopt, false},
      {nullptr, "", std::nullopt, false},
      {nullptr, "", std::nullopt, false},
      /* 20 */ {"Conflict.lc;CF", "", std::nullopt, false},
  };
  // Numbers 1 to 20 index the table from one; the empty entries 16 to 19 and any number outside
  // the range answer null.
  if (n < 1 || n > static_cast<int>(std::size(kFiles)) || kFiles[n - 1].entry == nullptr)
    return nullptr;
  return &kFiles[n - 1];
}

}  // namespace

// The record manager's view of one open file.
struct RecordFileLayer::Handle {
  // Per-file state the manager reads and updates on every call made with this handle.
  std::array<char, kPositionBlockSize> position_block{};
  // Holds the resolved file path during open and the search key for keyed calls afterwards.
  std::array<char, kKeyBufferSize> key{};
  // Carries the open mode during the open, then the active index.
  std::int8_t key_number = 0;
  // Taken from Stat at open; reads offer the manager this many bytes.
  int record_length = 0;
};

struct RecordFileLayer::Slot {
  std::string path;
  // Zero means no bookmark has been set; GotoFileBookmark refuses it.
  std::uint32_t bookmark = 0;
  // Shared, so the structure can also be kept in newest_structures_ and outlive the slot.
  std::shared_ptr<TCWFileStructure> structure;
  std::unique_ptr<Handle> handle;
};

RecordFileLayer::RecordFileLayer(RecordManagerBinding& binding, TickClock& clock, Env& env)
    : binding_(binding), clock_(clock), env_(env) {}

RecordFileLayer::~RecordFileLayer() {
  // With the manager not loaded no call is made; otherwise every open file is closed and the
  // statuses are ignored.
  if (!binding_.IsLoaded()) return;
  for (std::unique_ptr<Slot>& slot : slots_) {
    if (slot != nullptr && slot->handle != nullptr) {
      std::uint16_t length = 0;
      Call(kClose, *slot->handle, nullptr, &length);
    }
  }
}

// ---- Record manager calls --------------------------------------------------

int RecordFileLayer::Call(std::uint16_t operation, Handle& handle, void* data,
                          std::uint16_t* data_length) {
  return binding_.Call(operation, handle.position_block.data(), data, data_length,
                       handle.key.data(), kKeyLength, handle.key_number);
}

void RecordFileLayer::PutKey(Handle& handle, std::string_view key) {
  if (key.size() > kMaxKeyText)
    throw SilentAbort("A key of " + std::to_string(key.size()) +
                      " characters is too long; keys have at most 255.");
  // The whole key buffer is zero-filled before the copy so that no bytes of a longer earlier key
  // remain; a 255-character key still leaves the final zero.
  handle.key.fill('\0');
  std::copy(key.begin(), key.end(), handle.key.begin());
}

int RecordFileLayer::CallKeyed(std::uint16_t operation, Handle& handle, std::string_view key,
                               std::string& buffer) {
  PutKey(handle, key);
  std::uint16_t length = ReadLength(handle, buffer);
  return Call(operation, handle, buffer.data(), &length);
}

// Offers the file's record length, growing a shorter buffer with zeros so that a full record fits;
// a longer buffer is kept, and only its first record_length bytes are offered.
std::uint16_t RecordFileLayer::ReadLength(const Handle& handle, std::string& buffer) {
  const std::size_t length = static_cast<std::size_t>(handle.record_length);
  if (buffer.size() < length) buffer.resize(length, '\0');
  return DataLength(length);
}

int RecordFileLayer::Stat(Handle& handle, int* key_count, std::int32_t* record_count,
                          int* record_length) {
  // The stat answer goes into a scratch buffer. Little-endian fields are picked from it: bytes 0–1
  // hold the record length, 4–5 the key count and 6–9 the record count. Null outputs are skipped,
  // and on failure no output is touched.
  std::array<char, kStatBufferSize> stat{};
  std::uint16_t length = DataLength(stat.size());
  const int status = Call(kStat, handle, stat.data(), &length);
  if (status != kSuccess) return status;
  if (record_length != nullptr) *record_length = static_cast<int>(ReadLittleEndian(stat.data(), 2));
  if (key_count != nullptr) *key_count = static_cast<int>(ReadLittleEndian(stat.data() + 4, 2));
  if (record_count != nullptr)
    *record_count = static_cast<std::int32_t>(ReadLittleEndian(stat.data() + 6, 4));
  return kSuccess;
}

std::string RecordFileLayer::StatusText(int status) {
  return "Btrieve status " + std::to_string(status) + ".\r" + binding_.Describe(status);
}

std::string RecordFileLayer::StatusText(int status, int file_number) {
  std::string text = StatusText(status);
  // Status 2 may mean the file is damaged: the user must know which one.
  const Slot* slot = FindSlot(file_number);
  if (status == kIoError && slot != nullptr) text += "\r\rThe file is " + slot->path + ".";
  return text;
}

int RecordFileLayer::RetryRecordLock(int status, const std::function<int()>& call) {
  // `status` is the attempt already made; a No answer to the question becomes SilentAbort with
  // kRecordLockMessage.
  if (!RetryWhileLocked(clock_, kRecordLockQuestion, IsRecordLock, call, &status))
    throw SilentAbort(kRecordLockMessage);
  return status;
}

// ---- Slots -----------------------------------------------------------------

RecordFileLayer::Slot* RecordFileLayer::FindSlot(int file_number) const {
  if (file_number < 0 || file_number >= kFileCount) return nullptr;
  return slots_[static_cast<std::size_t>(file_number)].get();
}

RecordFileLayer::Handle& RecordFileLayer::CheckedHandle(int file_number) {
  // Every per-file operation starts here, so a call made before loading, or on a number that is
  // not open, throws instead of reaching the manager.
  if (!binding_.IsLoaded()) throw SilentAbort(kNotLoadedMessage);
  Slot* slot = FindSlot(file_number);
  if (slot == nullptr || slot->handle == nullptr) throw SilentAbort(kInvalidFileNumberMessage);
  return *slot->handle;
}

RecordFileLayer::Handle& RecordFileLayer::CheckedHandle(int file_number,
                                                        const std::string& buffer) {
  Handle& handle = CheckedHandle(file_number);
  // An empty buffer is refused before any manager call.
  if (buffer.empty()) throw SilentAbort(kInvalidBufferMessage);
  return handle;
}

bool RecordFileLayer::IsFileOpen(int file_number) const {
  const Slot* slot = FindSlot(file_number);
  return slot != nullptr && slot->handle != nullptr;
}

std::shared_ptr<TCWFileStructure> RecordFileLayer::StructureOf(int file_number) const {
  const Slot* slot = FindSlot(file_number);
  return slot == nullptr ? nullptr : slot->structure;
}

std::shared_ptr<TCWFileStructure> RecordFileLayer::Structure(std::string_view code) const {
  // Answers the structure most recently made for this code by OpenRecordFile; CloseRecordFile
  // leaves this list untouched, so the entry stays after its file is closed.
  for (const auto& [made_for, structure] : newest_structures_) {
    if (made_for == code) return structure;
  }
  return nullptr;
}

// ---- Files -----------------------------------------------------------------

bool RecordFileLayer::LoadRecordManager(std::string* message) {
  // Loads at most once: a binding that is already loaded skips Load.
  return binding_.IsLoaded() || binding_.Load(message);
}

void RecordFileLayer::OpenRecordFile(int file_number, const std::string& table_name, int open_mode,
                                     const std::string& lock_question) {
  std::string load_message;
  // When the manager cannot be loaded the open returns without throwing and the slot stays empty;
  // OpenStandardFile checks IsFileOpen for this reason.
  if (!LoadRecordManager(&load_message)) return;
  if (file_number < 0 || file_number >= kFileCount) throw SilentAbort(kInvalidFileNumberMessage);
  std::unique_ptr<Slot>& slot = slots_[static_cast<std::size_t>(file_number)];
  // Opening a number that is already in use throws rather than replacing the open file.
  if (slot != nullptr && slot->handle != nullptr)
    throw SilentAbort("File already opened as number " + std::to_string(file_number) + ":\r" +
                      slot->path);

  // The text after the first ';' is the structure code: "YClient.lf;CL" opens YClient.lf with code
  // CL, and a name without ';' has an empty code.
  const std::size_t separator = table_name.find(';');
  const std::string path = table_name.substr(0, separator);
  const std::string code =
      separator == std::string::npos ? std::string() : table_name.substr(separator + 1);
  auto fail = [&](int status) {
    return SilentAbort("The file " + table_name + " could not be opened.\r\r" + StatusText(status) +
                       ".");
  };

  auto handle = std::make_unique<Handle>();
  // The path is resolved through env_ before the length check, so the 255-character limit applies
  // to the resolved form.
  const std::string on_disk = ResolvePath(env_, path);
  if (on_disk.size() > kMaxKeyText)
    throw SilentAbort("The file " + table_name +
                      " could not be opened.\r\rIts path is longer than 255 characters.");
  PutKey(*handle, on_disk);
  handle->key_number = static_cast<std::int8_t>(open_mode);
  char owner[1] = {'\0'};
  auto open = [&] {
    std::uint16_t length = 0;
    return Call(kOpen, *handle, owner, &length);
  };
  // The first attempt is made before the retry loop, which repeats it while the status is
  // kFileLocked or kIncompatibleMode; a No answer, or any other failure, throws `fail` with the
  // last status.
  int status = open();
  const std::string question =
      lock_question.empty() ? "File:  " + table_name + "\r\rA file lock was encountered.  Retry?"
                            : lock_question;
  if (!RetryWhileLocked(clock_, question, IsOpenLock, open, &status)) throw fail(status);
  if (status != kSuccess) throw fail(status);
  // Once the open succeeds, the key number goes back to index 0 for all later calls.
  handle->key_number = 0;
  // Stat supplies the record length that later reads offer; if it fails, the file is closed again
  // so that no half-open handle remains.
  status = Stat(*handle, nullptr, nullptr, &handle->record_length);
  if (status != kSuccess) {
    std::uint16_t length = 0;
    Call(kClose, *handle, nullptr, &length);
    throw fail(status);
  }

  // A structure exists only when MakeStructure knows the code; it is attached to this layer and
  // file number, and it becomes the newest structure for that code, replacing an earlier one.
  std::shared_ptr<TCWFileStructure> structure = MakeStructure(code, define_fields_);
  if (structure != nullptr) {
    structure->AttachTo(this, file_number);
    auto newest = std::find_if(newest_structures_.begin(), newest_structures_.end(),
                               [&](const auto& entry) { return entry.first == code; });
    if (newest == newest_structures_.end())
      newest_structures_.emplace_back(code, structure);
    else
      newest->second = structure;
  }
  // The slot is filled only after every step has succeeded, so a throw above leaves the number
  // free.
  slot = std::make_unique<Slot>();
  slot->path = path;
  slot->structure = std::move(structure);
  slot->handle = std::move(handle);
}

void RecordFileLayer::CloseRecordFile(int file_number) {
  Slot* slot = FindSlot(file_number);
  // Closing a number that is not open, or closing while the manager is not loaded, does nothing; a
  // failed close throws and keeps the slot, so the file still counts as open.
  if (slot == nullptr || slot->handle == nullptr || !binding_.IsLoaded()) return;
  std::uint16_t length = 0;
  const int status = Call(kClose, *slot->handle, nullptr, &length);
  if (status != kSuccess)
    throw SilentAbort("The file " + slot->path + " could not be closed.\r\r" + StatusText(status));
  slots_[static_cast<std::size_t>(file_number)].reset();
}

void RecordFileLayer::OpenStandardFile(int n) {
  const StandardFile* file = FindStandardFile(n);
  if (file == nullptr) throw std::invalid_argument("no standard file " + std::to_string(n));
  // A standard file that is already open is left as is, with its index and unpack setting.
  if (IsFileOpen(n)) return;
  const std::string table_name =
      JoinPath(standard_file_folder_, std::string(file->entry) + file->code_suffix);
  try {
    OpenRecordFile(n, table_name, 0);
    // OpenRecordFile returns quietly when the manager cannot load; this turns that into a failure.
    if (!IsFileOpen(n)) throw SilentAbort(kNotLoadedMessage);
    try {
      // A failed SetIndex closes the file before the error propagates.
      if (file->key) SetIndex(n, *file->key);
    } catch (const SilentAbort&) {
      CloseRecordFile(n);
      throw;
    }
    // Unpack-on-read is set only when the table entry asks for it and the open produced a
    // structure.
    if (file->unpack_on_read && StructureOf(n) != nullptr) StructureOf(n)->SetUnpackOnRead(true);
  } catch (const SilentAbort&) {
    // Any SilentAbort from the steps above is replaced by one generic message, which is shown to
    // the user and followed by a termination request, and is then thrown as SilentAbort.
    const std::string message =
        std::string("Unable to open ") + file->entry +
        ".\r\rYou will not be able to perform this operation at this time.\r\r"
        "Please contact Norvane, Inc. for assistance.";
    ShowError(message);
    RequestTermination();
    throw SilentAbort(message);
  }
}

bool RecordFileLayer::CreateRecordFile(const std::string& path, int record_length,
                                       std::string* message, bool fail_if_exists,
                                       const std::vector<KeySegment>& segments) {
  // A message equal to kKeyOnlyRequest on entry asks for a key-only specification; it is cleared
  // so that afterwards the message carries only the outcome.
  const bool key_only = *message == kKeyOnlyRequest;
  if (key_only) message->clear();
  auto refuse = [message](std::string reason) {
    *message = std::move(reason);
    return false;
  };
  std::string specification;
  // A non-empty refusal from BuildFileSpecification ends the create before the manager is loaded
  // or called.
  if (std::string refusal =
          BuildFileSpecification(record_length, key_only, segments, &specification);
      !refusal.empty())
    return refuse(std::move(refusal));

  std::string load_message;
  if (!LoadRecordManager(&load_message)) return refuse(kNotLoadedMessage);
  const std::string on_disk = ResolvePath(env_, path);
  if (on_disk.size() > kMaxKeyText)
    return refuse("The path " + path + " is longer than 255 characters.");
  try {
    Handle scratch;
    PutKey(scratch, on_disk);
    // The create's mode rides in the key number: 255 with fail_if_exists, otherwise 0.
    scratch.key_number = static_cast<std::int8_t>(fail_if_exists ? 255 : 0);
    std::uint16_t length = DataLength(specification.size());
    const int status = Call(kCreate, scratch, specification.data(), &length);
    *message = binding_.Describe(status);
    return status == kSuccess;
  } catch (const std::exception& error) {
    ShowError("DLL call error.  Unable to create file.\r" + *message + "\r" + error.what());
    return false;
  }
}

// ---- Records ---------------------------------------------------------------

void RecordFileLayer::Read(int file_number, std::uint16_t operation, std::string& buffer,
                           bool* end_of_file, int lock_mode) {
  Handle& handle = CheckedHandle(file_number, buffer);
  *end_of_file = false;
  // The lock bias is added once, outside the lambda, so every retry repeats the same locked read.
  const std::uint16_t code = operation + LockBias(lock_mode);
  auto read = [&] {
    std::uint16_t length = ReadLength(handle, buffer);
    return Call(code, handle, buffer.data(), &length);
  };
  // read() supplies the attempt already made, and RetryRecordLock repeats `read` while a record or
  // file lock persists.
  const int status = RetryRecordLock(read(), read);
  if (status == kEndOfFile) {
    *end_of_file = true;
    return;
  }
  if (status != kSuccess)
    throw SilentAbort("A record could not be read from the file.\r\r" +
                      StatusText(status, file_number));
}

void RecordFileLayer::ReadFirst(int file_number, std::string& buffer, bool* end_of_file,
                                int lock_mode) {
  Read(file_number, kGetFirst, buffer, end_of_file, lock_mode);
}

void RecordFileLayer::ReadNext(int file_number, std::string& buffer, bool* end_of_file,
                               int lock_mode) {
  Read(file_number, kGetNext, buffer, end_of_file, lock_mode);
}

// Success counts as found; key-not-found and the lock statuses count as not found; end of file
// counts as not found and also sets end_of_file when it is given; any other status throws.
bool RecordFileLayer::Found(int file_number, int status, bool* end_of_file) {
  switch (status) {
    case kSuccess:
      return true;
    case kKeyNotFound:
      return false;
    case kEndOfFile:
      if (end_of_file != nullptr) *end_of_file = true;
      return false;
    case kRecordLocked:
    case kFileLocked:
      return false;
  }
  throw SilentAbort("A record could not be located in the file.\r\r" +
                    StatusText(status, file_number));
}

bool RecordFileLayer::ReadEqual(int file_number, std::string_view key, std::string& buffer,
                                int lock_mode) {
  Handle& handle = CheckedHandle(file_number, buffer);
  const std::uint16_t code = kGetEqual + LockBias(lock_mode);
  auto read = [&] { return CallKeyed(code, handle, key, buffer); };
  // After the retry no lock status is left, so Found's lock cases serve LocateRecord, which makes
  // a single attempt without retrying.
  return Found(file_number, RetryRecordLock(read(), read), nullptr);
}

bool RecordFileLayer::LocateRecord(int file_number, std::string_view key, std::string& buffer,
                                   bool* end_of_file, int search_mode) {
  Handle& handle = CheckedHandle(file_number, buffer);
  *end_of_file = false;
  static constexpr std::uint16_t kModes[] = {kGetEqual, kGetGreater, kGetLess, kGetGreaterOrEqual,
                                             kGetLessOrEqual};
  // A mode outside the table answers false without calling the manager, leaving end_of_file false;
  // no lock bias applies to these searches.
  if (search_mode < 0 || search_mode >= static_cast<int>(std::size(kModes))) return false;
  return Found(file_number, CallKeyed(kModes[search_mode], handle, key, buffer), end_of_file);
}

void RecordFileLayer::InsertRecord(int file_number, std::string_view text) {
  // For text "AB" the record sent is 4 zero bytes followed by "AB", 6 bytes in all.
  std::string record(kAutoIncrementSize, '\0');
  record += text;
  InsertRawRecord(file_number, record);
}

void RecordFileLayer::InsertRawRecord(int file_number, std::string_view record) {
  Handle& handle = CheckedHandle(file_number);
  // The bytes go out unchanged from a copy, because the manager takes a writable buffer; inserts
  // are not retried on locks.
  std::string data(record);
  std::uint16_t length = DataLength(data.size());
  const int status = Call(kInsert, handle, data.data(), &length);
  if (status != kSuccess)
    throw SilentAbort("This record could not be written.\r" + StatusText(status, file_number));
}

void RecordFileLayer::UpdateRecord(int file_number, std::string_view text,
                                   const std::string& buffer) {
  Handle& handle = CheckedHandle(file_number, buffer);
  // The first kAutoIncrementSize bytes of the record last read into `buffer` are kept, and the
  // rest is replaced by `text`; a shorter buffer throws.
  if (buffer.size() < kAutoIncrementSize) throw SilentAbort(kInvalidBufferMessage);
  std::string record = buffer.substr(0, kAutoIncrementSize);
  record += text;
  auto update = [&] {
    // Each attempt sends a fresh copy, so a retry sends the same bytes even if the manager wrote
    // into an earlier copy.
    std::string data = record;
    std::uint16_t length = DataLength(data.size());
    return Call(kUpdate, handle, data.data(), &length);
  };
  const int status = RetryRecordLock(update(), update);
  if (status != kSuccess)
    throw SilentAbort("This record could not be updated.\r" + StatusText(status, file_number));
}

void RecordFileLayer::DeleteRecord(int file_number) {
  Handle& handle = CheckedHandle(file_number);
  auto erase = [&] {
    std::uint16_t length = 0;
    return Call(kDelete, handle, nullptr, &length);
  };
  const int status = RetryRecordLock(erase(), erase);
  if (status != kSuccess)
    throw SilentAbort("This record could not be deleted.\r" + StatusText(status, file_number));
}

std::uint32_t RecordFileLayer::GetFileBookmark(int file_number, std::string& buffer) {
  Handle& handle = CheckedHandle(file_number, buffer);
  // CheckedHandle has already thrown for a missing slot, so this slot exists.
  Slot& slot = *FindSlot(file_number);
  // The position comes back in a buffer of its own, so the caller's record stays.
  std::array<char, kBookmarkSize> position{};
  std::uint16_t length = DataLength(position.size());
  const int status = Call(kGetPosition, handle, position.data(), &length);
  if (status != kSuccess)
    throw SilentAbort("A bookmark could not be established.\r" + StatusText(status));
  // The bookmark is stored in the slot for GotoFileBookmark as well as returned.
  slot.bookmark = ReadLittleEndian(position.data(), position.size());
  return slot.bookmark;
}

void RecordFileLayer::GotoFileBookmark(int file_number, std::string& buffer) {
  Handle& handle = CheckedHandle(file_number, buffer);
  const std::uint32_t bookmark = FindSlot(file_number)->bookmark;
  // A zero bookmark counts as none set, so GetFileBookmark must have been called first.
  if (bookmark == 0) throw SilentAbort("No bookmark was set for this file.");
  std::uint16_t length = ReadLength(handle, buffer);
  if (buffer.size() < kBookmarkSize) buffer.resize(kBookmarkSize, '\0');
  // The bookmark is written little-endian into the first 4 bytes of the caller's buffer:
  // 0x01020304 gives the bytes 04 03 02 01.
  for (std::size_t i = 0; i < kBookmarkSize; ++i)
    buffer[i] = static_cast<char>((bookmark >> (8 * i)) & 0xFF);
  // The offered length is at least 4, so the bookmark is always sent even when the record length
  // is shorter.
  length = std::max(length, DataLength(kBookmarkSize));
  const int status = Call(kGetDirect, handle, buffer.data(), &length);
  if (status != kSuccess)
    throw SilentAbort("Unable to return to bookmark.\r" + StatusText(status, file_number));
}

void RecordFileLayer::SetIndex(int file_number, int key_number) {
  Handle& handle = CheckedHandle(file_number);
  int key_count = 0;
  int status = Stat(handle, &key_count, nullptr, nullptr);
  // The key number is checked against the key count from Stat: with 3 keys only 0, 1 and 2 are
  // accepted, and any other number reports kInvalidKeyNumber.
  if (status == kSuccess && (key_number < 0 || key_number >= key_count)) status = kInvalidKeyNumber;
  if (status != kSuccess)
    throw SilentAbort("Unable to set an index for file #" + std::to_string(file_number) + ".\r\r" +
                      StatusText(status));
  // Every later call on this handle passes this key number.
  handle.key_number = static_cast<std::int8_t>(key_number);
}

int RecordFileLayer::RecordCount(int file_number) {
  Handle& handle = CheckedHandle(file_number);
  std::int32_t count = 0;
  // The count comes from 4 stat bytes read as unsigned and then cast to a signed 32-bit value.
  const int status = Stat(handle, nullptr, &count, nullptr);
  if (status != kSuccess)
    throw SilentAbort("Unable to count the records of file #" + std::to_string(file_number) +
                      ".\r\r" + StatusText(status));
  return count;
}

int RecordFileLayer::RecordLength(int file_number) {
  return CheckedHandle(file_number).record_length;
}

// ---- Transactions ----------------------------------------------------------

void RecordFileLayer::BeginTransaction() {
  const std::string head = "Unable to start a transaction.";
  // The transaction is begun through the lowest-numbered open file, and that number is remembered
  // so that EndTransaction ends it through the same file.
  int lowest = 0;
  while (lowest < kFileCount && !IsFileOpen(lowest))
    ++lowest;
  // With no open file, or with the manager unloaded, no call is made.
  if (lowest == kFileCount || !binding_.IsLoaded())
    throw SilentAbort(
        "No files are currently opened.\r\rYou must have a file open to begin a transaction.");
  int status = kSuccess;
  try {
    std::uint16_t length = 0;
    status = Call(kBeginConcurrentTransaction, *FindSlot(lowest)->handle, nullptr, &length);
  } catch (const std::exception& error) {
    throw SilentAbort(head + "\r\r" + error.what());
  }
  if (status != kSuccess) throw SilentAbort(head + "\r" + StatusText(status));
  // Set only after success; a second begin overwrites the remembered number.
  transaction_file_ = lowest;
}

void RecordFileLayer::CommitTransaction() {
  EndTransaction(kEndTransaction, "Unable to commit a transaction.");
}

void RecordFileLayer::RollbackTransaction() {
  EndTransaction(kAbortTransaction, "Unable to roll back a transaction.");
}

void RecordFileLayer::EndTransaction(std::uint16_t operation, const std::string& head) {
  if (!transaction_file_) throw SilentAbort(head + "\r\r" + kNoActiveTransaction);
  const int file_number = *transaction_file_;
  // The transaction is cleared before the checks and the call, so after any failure here none
  // counts as active, and a further commit or rollback reports that there is no active
  // transaction.
  transaction_file_.reset();
  if (!IsFileOpen(file_number) || !binding_.IsLoaded())
    throw SilentAbort(head + "\r\rUnable to access file object");
  std::uint16_t length = 0;
  const int status = Call(operation, *FindSlot(file_number)->handle, nullptr, &length);
  if (status != kSuccess)
    throw SilentAbort(head + "\rBtrieve status " + std::to_string(status) + ".");
}

}  // namespace cw
