#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace cw::setup {

// The random numbers behind the demo data: the same seed gives the same numbers
// on every machine and with every standard library (a SplitMix64 sequence with
// our own reduction to ranges, never the library's distributions).
//
// Thread safety: a plain value.
class DemoRandom {
 public:
  explicit DemoRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  // A whole number from `low` to `high`, both included. REQUIRES: low <= high.
  std::int64_t Between(std::int64_t low, std::int64_t high);
  // True with probability `percent` in 100.
  bool Percent(int percent);
  // One of `choices`. REQUIRES: not empty.
  template <typename T>
  const T& Pick(std::span<const T> choices) {
    return choices[static_cast<std::size_t>(
        Between(0, static_cast<std::int64_t>(choices.size()) - 1))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace cw::setup
