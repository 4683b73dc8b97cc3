#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records/engine/EngineState.h"

namespace cw::recmgr {

// The open handles of the process and the 128-byte position blocks that name
// them. A block holds a slot, a generation that is never reused and a check
// word drawn from a per-process secret, so that a block never opened, already
// closed, copied from another process or overwritten by the caller finds no
// handle.
//
// Owns the handles.
//
// Thread safety: none; the engine serializes every call.
class HandleTable {
 public:
  HandleTable();

  // A new handle, its position block filled in.
  Handle* Add(void* positionBlock);
  // The live handle `positionBlock` names, or null.
  Handle* Find(const void* positionBlock) const;
  // Destroys the handle and clears its position block.
  void Remove(Handle* handle, void* positionBlock);
  // Every live handle.
  std::vector<Handle*> All() const;

 private:
  uint64_t CheckWord(uint32_t slot, uint64_t generation) const;

  std::vector<std::unique_ptr<Handle>> slots_;
  std::vector<uint32_t> free_;
  uint64_t nextGeneration_ = 1;
  uint64_t secret_;
};

}  // namespace cw::recmgr
