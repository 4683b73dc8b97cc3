#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace cw::setup {

// The SHA-256 digest of a stream of bytes fed in pieces, for telling whether a
// copied file still holds exactly the bytes that were read from its original.
//
// Owns nothing beyond its state. Thread safety: one object per thread.
class Sha256 {
 public:
  Sha256();

  // Adds `size` bytes at `data`. REQUIRES: Hex() not called yet.
  void Update(const void* data, std::size_t size);
  // The digest of everything added, as 64 lowercase hex digits. Ends the
  // object's use: call it once.
  std::string Hex();

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> block_{};
  std::size_t block_used_ = 0;
  std::uint64_t total_bytes_ = 0;
};

}  // namespace cw::setup
