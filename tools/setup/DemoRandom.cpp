#include "tools/setup/DemoRandom.h"

#include <stdexcept>

namespace cw::setup {

std::uint64_t DemoRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::int64_t DemoRandom::Between(std::int64_t low, std::int64_t high) {
  if (low > high) throw std::invalid_argument("an empty range");
  const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
  // The small bias of the remainder does not matter for demo data.
  return low + static_cast<std::int64_t>(span == 0 ? Next() : Next() % span);
}

bool DemoRandom::Percent(int percent) {
  return Between(0, 99) < percent;
}

}  // namespace cw::setup
