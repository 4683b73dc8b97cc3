#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "records/LockRetry.h"
#include "records/RecordManagerBinding.h"

namespace cw::testing {

// One call as the layer made it.
struct ManagerCall {
  std::uint16_t operation = 0;
  const void* position_block = nullptr;
  std::string data;  // the data buffer as passed in, `data_length` bytes
  std::uint16_t data_length = 0;
  std::string key;  // the key buffer up to its first zero byte
  std::int8_t key_number = 0;
};

// A record manager that answers from the test: every call is recorded, and
// `answer` gives the status and may fill the buffers, or answers -1 to leave the
// call to the defaults: success, and for Stat `record_length`, `key_count` and
// `record_count`.
class ScriptedRecordManager final : public RecordManagerBinding {
 public:
  using Answer = std::function<int(const ManagerCall& call, char* data, std::uint16_t* length)>;

  bool loadable = true;
  int record_length = 80;
  int key_count = 3;
  std::int32_t record_count = 0;
  Answer answer;
  std::vector<ManagerCall> calls;

  bool Load(std::string* message) override {
    if (!loadable) {
      *message = "cannot load the record manager";
      return false;
    }
    loaded_ = true;
    return true;
  }
  bool IsLoaded() const override { return loaded_; }

  int Call(std::uint16_t operation, void* position_block, void* data, std::uint16_t* data_length,
           void* key, std::uint8_t, std::int8_t key_number) override {
    ManagerCall call;
    call.operation = operation;
    call.position_block = position_block;
    call.data_length = *data_length;
    if (data != nullptr) call.data.assign(static_cast<const char*>(data), *data_length);
    call.key = static_cast<const char*>(key);
    call.key_number = key_number;
    calls.push_back(call);
    char* bytes = static_cast<char*>(data);
    if (answer) {
      const int status = answer(call, bytes, data_length);
      if (status >= 0) return status;
    }
    if (operation == 15) {
      std::memset(bytes, 0, *data_length);
      bytes[0] = static_cast<char>(record_length & 0xFF);
      bytes[1] = static_cast<char>(record_length >> 8);
      bytes[4] = static_cast<char>(key_count);
      std::memcpy(bytes + 6, &record_count, 4);
    }
    return 0;
  }

  std::string Describe(int status) override {
    switch (status) {
      case 3:
        return "The file is not open";
      case 5:
        return "The record has a key field containing a duplicate key value";
      case 6:
        return "The key number is not valid";
      default:
        return "Description of status " + std::to_string(status);
    }
  }

  // The calls with `operation`, in order.
  std::vector<ManagerCall> CallsOf(std::uint16_t operation) const {
    std::vector<ManagerCall> found;
    for (const ManagerCall& call : calls) {
      if (call.operation == operation) found.push_back(call);
    }
    return found;
  }

 private:
  bool loaded_ = false;
};

// A tick counter that moves `step` milliseconds each time it is read, starting
// where the test says (near the wrap of the counter, for instance).
class SteppingClock final : public TickClock {
 public:
  explicit SteppingClock(std::uint32_t start, std::uint32_t step) : now_(start), step_(step) {}
  std::uint32_t NowMs() override {
    const std::uint32_t now = now_;
    now_ += step_;
    return now;
  }

 private:
  std::uint32_t now_;
  std::uint32_t step_;
};

}  // namespace cw::testing
