#pragma once

#include <cstdint>
#include <string>

#include "records/RecordManagerApi.h"
#include "records/RecordManagerBinding.h"

namespace cw::testing {

// Passes every call to the real record manager, except that operation
// `operation` fails with `status` from its `first_failing`-th call on (counting
// from 0), as a full disk or a lock would make it fail. A failed commit ends
// the transaction, as the record manager's own does.
//
// Requires: `inner` outlives it. Thread safety: as the manager it wraps.
class FailingOperationManager final : public RecordManagerBinding {
 public:
  explicit FailingOperationManager(RecordManagerBinding& inner) : inner_(inner) {}

  void Fail(std::uint16_t operation, int first_failing, int status) {
    operation_ = operation;
    first_failing_ = first_failing;
    status_ = status;
    seen_ = 0;
  }

  bool Load(std::string* message) override { return inner_.Load(message); }
  bool IsLoaded() const override { return inner_.IsLoaded(); }
  int Call(std::uint16_t operation, void* position_block, void* data, std::uint16_t* data_length,
           void* key, std::uint8_t key_length, std::int8_t key_number) override {
    if (operation == operation_ && seen_++ >= first_failing_) {
      if (operation == RM_END_TRANSACTION) {
        inner_.Call(RM_ABORT_TRANSACTION, position_block, data, data_length, key, key_length,
                    key_number);
      }
      return status_;
    }
    return inner_.Call(operation, position_block, data, data_length, key, key_length, key_number);
  }
  std::string Describe(int status) override { return inner_.Describe(status); }

 private:
  RecordManagerBinding& inner_;
  std::uint16_t operation_ = 0xFFFF;
  int first_failing_ = 0;
  int status_ = 0;
  int seen_ = 0;
};

}  // namespace cw::testing
