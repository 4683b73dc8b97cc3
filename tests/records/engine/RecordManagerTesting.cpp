/*
 * Implements the test helpers. A process-wide loader serves the library under test, and builders
 * produce Create buffers and records in little-endian byte layouts. RecordHandle wraps one
 * position block and turns each operation into a loader Call with fresh buffers. After Open it
 * remembers the record length from Stat so that Get sizes its buffer to one record, and it keeps
 * the record and key the last successful Get returned. ChildProcess spawns a helper program with
 * pipes on its standard input and output.
 */
#include "tests/records/engine/RecordManagerTesting.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace cw::testing {

RecordManagerLoader& TestLibrary() {
  // A function-local static, constructed on first use and shared by every handle in the process.
  static RecordManagerLoader library(CASEWRIGHT_TEST_RECMGR);
  return library;
}

std::string CreateBuffer(uint16_t recordLength, const std::vector<SegmentSpec>& segments,
                         uint16_t pageSize, uint16_t fileFlags) {
  // Only a segment without RM_KEY_SEGMENTED ends a key, so a two-segment key whose first segment
  // is flagged counts once.
  uint16_t keys = 0;
  for (const SegmentSpec& segment : segments) {
    if ((segment.flags & RM_KEY_SEGMENTED) == 0) ++keys;
  }
  // A 16-byte header: record length, page size and key count, then three zero bytes, a byte 1, the
  // file flags and four zero bytes.
  std::string buffer = LittleEndian(recordLength, 2) + LittleEndian(pageSize, 2) +
                       LittleEndian(keys, 2) + std::string(3, '\0') + '\1' +
                       LittleEndian(fileFlags, 2) + std::string(4, '\0');
  for (const SegmentSpec& segment : segments) {
    // Each segment takes 16 bytes: position, length and flags with RM_KEY_EXTENDED_TYPE added,
    // then four zeros, the type byte and five zeros.
    buffer += LittleEndian(segment.position, 2) + LittleEndian(segment.length, 2) +
              LittleEndian(segment.flags | RM_KEY_EXTENDED_TYPE, 2) + std::string(4, '\0') +
              static_cast<char>(segment.type) + std::string(5, '\0');
  }
  return buffer;
}

std::string MakeRecord(uint16_t length,
                       const std::vector<std::pair<uint16_t, std::string>>& fields) {
  std::string record(length, ' ');
  for (const auto& [position, text] : fields)
    record.replace(position - 1, text.size(), text);
  return record;
}

std::string Padded(const std::string& text, size_t width) {
  std::string padded = text;
  // Longer text is cut to `width`, not kept whole.
  padded.resize(width, ' ');
  return padded;
}

std::string LittleEndian(int64_t value, int bytes) {
  std::string out;
  // Going through uint64_t keeps negatives in two's complement: -1 in 2 bytes gives FF FF.
  auto bits = static_cast<uint64_t>(value);
  for (int i = 0; i < bytes; ++i)
    out += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

int64_t FromLittleEndian(const std::string& bytes, size_t offset, int width) {
  uint64_t bits = 0;
  // Reads from the last byte down, so bytes 01 02 give 0x0201.
  for (int i = width - 1; i >= 0; --i)
    bits = (bits << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
  // The top bit of the field sets the sign, so a 2-byte FF FF becomes -1. The width test also
  // keeps the shift below 64 bits.
  if (width < 8 && (bits >> (8 * width - 1)) != 0)
    bits |= ~uint64_t{0} << (8 * width);  // sign-extend
  return static_cast<int64_t>(bits);
}

RecordHandle::RecordHandle(std::optional<RecordClientId> client) : client_(client) {}

RecordHandle::~RecordHandle() {
  // open_ is set only by a successful Open and cleared only by a successful Close.
  if (open_) Close();
}

int RecordHandle::Call(uint16_t operation, void* data, uint16_t* dataLength, void* key,
                       uint8_t keyLength, int8_t keyNumber) {
  // Every wrapped call passes this handle's own position block, and a client id only when one was
  // given.
  return TestLibrary().Call(operation, block_.data(), data, dataLength, key, keyLength, keyNumber,
                            client_ ? &*client_ : nullptr);
}

int RecordHandle::Create(const std::string& path, const std::string& createBuffer, int8_t mode) {
  std::string data = createBuffer;
  auto length = static_cast<uint16_t>(data.size());
  char key[RM_KEY_BUFFER_SIZE] = {};
  // The path travels in the key buffer, cut short enough to keep a terminating zero.
  std::strncpy(key, path.c_str(), sizeof key - 1);
  PositionBlock unused{};
  // A throwaway position block is used, so Create leaves this handle's block and open_ untouched;
  // the file still needs Open.
  return TestLibrary().Call(RM_CREATE, unused.data(), data.data(), &length, key, 255, mode,
                            client_ ? &*client_ : nullptr);
}

int RecordHandle::Open(const std::string& path, int8_t mode) {
  char key[RM_KEY_BUFFER_SIZE] = {};
  std::strncpy(key, path.c_str(), sizeof key - 1);
  uint16_t length = 0;
  int status = Call(RM_OPEN, nullptr, &length, key, 255, mode);
  if (status != RM_STATUS_OK) return status;
  open_ = true;
  std::string stat;
  // The record length is bytes 0 and 1 of the Stat buffer. If Stat fails, recordLength_ keeps its
  // old value and Get may fall back to 4096 bytes.
  if (Stat(&stat) == RM_STATUS_OK)
    recordLength_ = static_cast<uint16_t>(FromLittleEndian(stat, 0, 2));
  return status;
}

int RecordHandle::Close() {
  uint16_t length = 0;
  char key[RM_KEY_BUFFER_SIZE] = {};
  int status = Call(RM_CLOSE, nullptr, &length, key, 255, 0);
  // After a failed Close, open_ stays set, so the destructor tries once more.
  if (status == RM_STATUS_OK) open_ = false;
  return status;
}

int RecordHandle::Insert(std::string* record, int8_t key) {
  auto length = static_cast<uint16_t>(record->size());
  char keyBuffer[RM_KEY_BUFFER_SIZE] = {};
  int status = Call(RM_INSERT, record->data(), &length, keyBuffer, 255, key);
  // key_ takes the whole buffer, zero bytes included, and is set even when the insert failed.
  key_.assign(keyBuffer, sizeof keyBuffer);
  return status;
}

int RecordHandle::Insert(const std::string& record, int8_t key) {
  std::string copy = record;
  return Insert(&copy, key);
}

int RecordHandle::Update(const std::string& record, int8_t key) {
  // The copy gives Call the writable buffer it takes, leaving the caller's record unchanged.
  std::string copy = record;
  auto length = static_cast<uint16_t>(copy.size());
  char keyBuffer[RM_KEY_BUFFER_SIZE] = {};
  return Call(RM_UPDATE, copy.data(), &length, keyBuffer, 255, key);
}

int RecordHandle::Delete() {
  uint16_t length = 0;
  char keyBuffer[RM_KEY_BUFFER_SIZE] = {};
  return Call(RM_DELETE, nullptr, &length, keyBuffer, 255, 0);
}

int RecordHandle::Get(uint16_t operation, int8_t key, const std::string& keyValue) {
  // The buffer holds one record when the length is known and 4096 bytes otherwise. The length is
  // passed in and out, so the record is cut to what the library reported.
  std::string data(recordLength_ > 0 ? recordLength_ : 4096, '\0');
  auto length = static_cast<uint16_t>(data.size());
  char keyBuffer[RM_KEY_BUFFER_SIZE] = {};
  // A key value longer than the buffer is cut, and the rest of the buffer stays zero.
  std::memcpy(keyBuffer, keyValue.data(), std::min(keyValue.size(), sizeof keyBuffer));
  int status = Call(operation, data.data(), &length, keyBuffer, 255, key);
  if (status == RM_STATUS_OK) {
    // record_ and key_ change only on success, so after a failed Get they still hold the previous
    // record.
    record_ = data.substr(0, length);
    key_.assign(keyBuffer, sizeof keyBuffer);
  }
  return status;
}

int RecordHandle::Stat(std::string* buffer) {
  buffer->assign(RM_STAT_BUFFER_SIZE, '\0');
  auto length = static_cast<uint16_t>(buffer->size());
  char keyBuffer[RM_KEY_BUFFER_SIZE] = {};
  int status = Call(RM_STAT, buffer->data(), &length, keyBuffer, 255, 0);
  // The buffer shrinks to the length the library reported.
  if (status == RM_STATUS_OK) buffer->resize(length);
  return status;
}

int RecordHandle::GetPosition(uint32_t* position) {
  // At least 4 bytes, since the position comes back in the first four.
  std::string data(recordLength_ > 4 ? recordLength_ : 4, '\0');
  auto length = static_cast<uint16_t>(data.size());
  char keyBuffer[RM_KEY_BUFFER_SIZE] = {};
  int status = Call(RM_GET_POSITION, data.data(), &length, keyBuffer, 255, 0);
  if (status == RM_STATUS_OK)
    *position = static_cast<uint32_t>(FromLittleEndian(data, 0, 4) & 0xFFFFFFFF);
  return status;
}

int RecordHandle::GetDirect(uint32_t position, int8_t key, uint16_t operation) {
  std::string data(recordLength_ > 4 ? recordLength_ : 4, '\0');
  // The position goes in the first four bytes, and the record read comes back in the same buffer.
  data.replace(0, 4, LittleEndian(position, 4));
  auto length = static_cast<uint16_t>(data.size());
  char keyBuffer[RM_KEY_BUFFER_SIZE] = {};
  int status = Call(operation, data.data(), &length, keyBuffer, 255, key);
  if (status == RM_STATUS_OK) {
    record_ = data.substr(0, length);
    key_.assign(keyBuffer, sizeof keyBuffer);
  }
  return status;
}

int RecordHandle::Unlock(int8_t mode, uint32_t position) {
  std::string data = LittleEndian(position, 4);
  uint16_t length = 4;
  char keyBuffer[RM_KEY_BUFFER_SIZE] = {};
  return Call(RM_UNLOCK, data.data(), &length, keyBuffer, 255, mode);
}

int RecordHandle::Begin() {
  uint16_t length = 0;
  // Transaction calls carry no key buffer and a zero key length.
  return Call(RM_BEGIN_CONCURRENT_TRANSACTION, nullptr, &length, nullptr, 0, 0);
}

int RecordHandle::End() {
  uint16_t length = 0;
  return Call(RM_END_TRANSACTION, nullptr, &length, nullptr, 0, 0);
}

int RecordHandle::Abort() {
  uint16_t length = 0;
  return Call(RM_ABORT_TRANSACTION, nullptr, &length, nullptr, 0, 0);
}

RecordClientId ClientId(uint8_t number) {
  RecordClientId id{};
  id[0] = number;
  // Byte 15 is fixed and byte 0 holds the number, so ClientId(5) and ClientId(6) differ only in
  // their first byte.
  id[15] = 0x5A;
  return id;
}

std::string PeopleLayout() {
  return CreateBuffer(
      kPeopleRecordLength,
      {{1, 8, 0, RM_TYPE_STRING},
       {9, 16, RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE | RM_KEY_CASE_INSENSITIVE, RM_TYPE_STRING}});
}

std::string Person(const std::string& code, const std::string& name, const std::string& extra) {
  // The code starts at byte 1, the name at 9 and the extra text at 25; MakeRecord fills the rest
  // with spaces.
  return MakeRecord(kPeopleRecordLength, {{1, code}, {9, name}, {25, extra}});
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int input[2];
  int output[2];
  // With O_CLOEXEC, the child keeps only the dup2 copies of these pipes. It therefore sees end of
  // input once the test's end is closed.
  if (::pipe2(input, O_CLOEXEC) != 0) return;
  if (::pipe2(output, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    // When a pipe fails, pid_ and both descriptors stay -1, and started() answers false.
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
    pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);
  // The child's ends were closed just above, so ReadLine sees end of file once the child exits and
  // its output is drained.
  toChild_ = input[1];
  fromChild_ = output[0];
}

ChildProcess::~ChildProcess() {
  // Kill also reaps the child, so the destructor leaves no zombie.
  if (pid_ > 0) Kill();
  if (toChild_ >= 0) ::close(toChild_);
  if (fromChild_ >= 0) ::close(fromChild_);
}

void ChildProcess::Send(const std::string& line) {
  std::string text = line + "\n";
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(toChild_, text.data() + written, text.size() - written);
    // A failed or zero write gives up silently, leaving the rest of the line unsent.
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Buffered lines are answered first, so several lines from one read come out one call at a
    // time.
    size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd ready{fromChild_, POLLIN, 0};
    // A poll that times out or is interrupted loops back to the deadline check instead of reading.
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    ssize_t n = ::read(fromChild_, buffer, sizeof buffer);
    // End of file or a read error answers "" like a timeout, and any unterminated text stays in
    // pending_.
    if (n <= 0) return "";
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  // SIGKILL cannot be caught, so the Wait here answers -1.
  Wait();
}

void ChildProcess::Signal(int signal_number) {
  if (pid_ > 0) ::kill(pid_, signal_number);
}

int ChildProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  // waitpid is tried again while a signal interrupts it.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // pid_ is cleared, so later Kill, Signal or Wait calls do nothing.
  pid_ = -1;
  // A child ended by a signal answers -1, the same as when there is no child.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace cw::testing
