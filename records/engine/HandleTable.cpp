/*
 * Issues handles and marks each one in a caller's position block, so that a later call finds the
 * handle from the block alone. Add stamps a slot, a fresh generation and a check word derived from
 * both and a random per-process secret. Find accepts a block only when all of them match a live
 * slot.
 */
#include "records/engine/HandleTable.h"

#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "records/RecordManagerApi.h"

namespace cw::recmgr {
namespace {

constexpr char kMagic[4] = {'R', 'M', 'P', 'B'};

// What the library writes at the start of a position block; the rest is zero.
struct BlockImage {
  char magic[4];
  uint32_t slot;
  uint64_t generation;
  uint64_t check;
};
static_assert(sizeof(BlockImage) <= RM_POSITION_BLOCK_SIZE);

uint64_t Mix(uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdULL;
  value ^= value >> 33;
  value *= 0xc4ceb9fe1a85ec53ULL;
  value ^= value >> 33;
  return value;
}

}  // namespace

HandleTable::HandleTable() {
  // When getrandom fails or returns fewer bytes, the secret falls back to a scrambled clock
  // reading mixed with the process id.
  if (::getrandom(&secret_, sizeof secret_, 0) != sizeof secret_) {
    secret_ =
        Mix(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) ^
        static_cast<uint64_t>(::getpid());
  }
}

uint64_t HandleTable::CheckWord(uint32_t slot, uint64_t generation) const {
  return Mix(secret_ ^ Mix(generation) ^ (uint64_t{slot} << 17));
}

Handle* HandleTable::Add(void* positionBlock) {
  uint32_t slot;
  // Freed slots are reused last-in first-out, but the generation still advances, so a block of the
  // slot's earlier handle no longer matches.
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  auto handle = std::make_unique<Handle>();
  handle->slot = slot;
  handle->generation = nextGeneration_++;
  BlockImage image{};
  std::memcpy(image.magic, kMagic, sizeof kMagic);
  image.slot = slot;
  image.generation = handle->generation;
  image.check = CheckWord(slot, handle->generation);
  std::memset(positionBlock, 0, RM_POSITION_BLOCK_SIZE);
  std::memcpy(positionBlock, &image, sizeof image);
  slots_[slot] = std::move(handle);
  return slots_[slot].get();
}

Handle* HandleTable::Find(const void* positionBlock) const {
  if (positionBlock == nullptr) return nullptr;
  BlockImage image;
  // Copied out with memcpy because the caller's block need not be aligned for BlockImage.
  std::memcpy(&image, positionBlock, sizeof image);
  if (std::memcmp(image.magic, kMagic, sizeof kMagic) != 0 || image.slot >= slots_.size())
    return nullptr;
  Handle* handle = slots_[image.slot].get();
  if (handle == nullptr || handle->generation != image.generation ||
      image.check != CheckWord(image.slot, image.generation))
    return nullptr;
  return handle;
}

void HandleTable::Remove(Handle* handle, void* positionBlock) {
  uint32_t slot = handle->slot;
  // Resetting the slot destroys the handle, so Find answers null for any copy of its block.
  slots_[slot].reset();
  free_.push_back(slot);
  if (positionBlock != nullptr) std::memset(positionBlock, 0, RM_POSITION_BLOCK_SIZE);
}

std::vector<Handle*> HandleTable::All() const {
  std::vector<Handle*> handles;
  for (const auto& slot : slots_) {
    if (slot) handles.push_back(slot.get());
  }
  return handles;
}

}  // namespace cw::recmgr
