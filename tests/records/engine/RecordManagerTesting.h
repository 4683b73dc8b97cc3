#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/RecordManagerApi.h"
#include "records/RecordManagerLoader.h"

namespace cw::testing {

// The record manager library under test (the one built beside the tests),
// loaded once per process.
RecordManagerLoader& TestLibrary();

// One key segment as a caller describes it to Create.
struct SegmentSpec {
  uint16_t position;  // from 1
  uint16_t length;
  uint16_t flags = 0;  // RM_KEY_*; RM_KEY_EXTENDED_TYPE is always added
  uint8_t type = RM_TYPE_STRING;
};

// The Create buffer for a file of `recordLength`-byte records whose keys are
// `segments` (a key continues while a segment has RM_KEY_SEGMENTED).
std::string CreateBuffer(uint16_t recordLength, const std::vector<SegmentSpec>& segments,
                         uint16_t pageSize = 4096, uint16_t fileFlags = 0);

// A record of `length` bytes, spaces except for `fields` (position from 1, text).
std::string MakeRecord(uint16_t length,
                       const std::vector<std::pair<uint16_t, std::string>>& fields);
// `text` padded with spaces to `width`.
std::string Padded(const std::string& text, size_t width);
// Little-endian integers as record bytes, and back.
std::string LittleEndian(int64_t value, int bytes);
int64_t FromLittleEndian(const std::string& bytes, size_t offset, int width);

// One position block of one client: a file opened through the library.
// Each call answers the library's status.
class RecordHandle {
 public:
  explicit RecordHandle(std::optional<RecordClientId> client = std::nullopt);
  ~RecordHandle();  // closes the file when still open

  int Create(const std::string& path, const std::string& createBuffer,
             int8_t mode = RM_CREATE_FAIL_IF_EXISTS);
  int Open(const std::string& path, int8_t mode = RM_MODE_NORMAL);
  int Close();
  // Insert and Update send `record` whole; Insert returns the stored record
  // (its auto-increment value filled in) through `record`.
  int Insert(std::string* record, int8_t key = 0);
  int Insert(const std::string& record, int8_t key = 0);
  int Update(const std::string& record, int8_t key = 0);
  int Delete();
  // A Get operation (code plus any lock bias). `keyValue` is the key sent
  // (zero-padded to the key buffer); the record and key returned land in
  // record() and key().
  int Get(uint16_t operation, int8_t key, const std::string& keyValue = "");
  int Stat(std::string* buffer);
  int GetPosition(uint32_t* position);
  int GetDirect(uint32_t position, int8_t key, uint16_t operation = RM_GET_DIRECT);
  int Unlock(int8_t mode, uint32_t position = 0);
  int Begin();
  int End();
  int Abort();
  // Any operation with raw buffers.
  int Call(uint16_t operation, void* data, uint16_t* dataLength, void* key, uint8_t keyLength,
           int8_t keyNumber);

  const std::string& record() const { return record_; }
  const std::string& key() const { return key_; }
  PositionBlock& block() { return block_; }

 private:
  std::optional<RecordClientId> client_;
  PositionBlock block_{};
  bool open_ = false;
  uint16_t recordLength_ = 0;
  std::string record_;
  std::string key_;
};

// A client id made from a number.
RecordClientId ClientId(uint8_t number);

// A small file most tests share: 32-byte records, key 0 the code (bytes 1-8,
// unique), key 1 the name (bytes 9-24, duplicates, modifiable, case-insensitive).
inline constexpr uint16_t kPeopleRecordLength = 32;
std::string PeopleLayout();
std::string Person(const std::string& code, const std::string& name, const std::string& extra = "");

// Another program run with pipes to its standard input and output, for tests
// that need a second process (another workstation, a process to kill).
class ChildProcess {
 public:
  // Starts `program` with `arguments`. The child gets the test's environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
  // Kills the child (SIGKILL) when it still runs, and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void Send(const std::string& line);
  // The next line the child writes, without its newline; "" when none comes
  // within `timeout` or the child closed its output.
  std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  std::string Ask(const std::string& line) {
    Send(line);
    return ReadLine();
  }
  // SIGKILL, then reaps the child.
  void Kill();
  // Sends `signal_number` and leaves the child running (Wait reaps it).
  void Signal(int signal_number);
  // Waits for the child to end; answers its exit code (-1 when killed).
  int Wait();

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string pending_;
};

// The helper program playing another workstation (RecordManagerPeer.cpp).
inline const char* PeerProgram() {
  return CASEWRIGHT_TEST_PEER;
}

}  // namespace cw::testing
