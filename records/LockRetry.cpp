/*
 * Supplies the process's 32-bit millisecond tick clock and the loop that repeats a call while its
 * status is a lock conflict, asking the user each time the wait runs out.
 */
#include "records/LockRetry.h"

#include <chrono>

#include "platform/MessageBox.h"

namespace cw {
namespace {

class SteadyTickClock final : public TickClock {
 public:
  std::uint32_t NowMs() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps only the low 32 bits, so the count wraps every 2^32 ms.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
};

}  // namespace

TickClock& SystemTickClock() {
  static SteadyTickClock clock;
  return clock;
}

bool RetryWhileLocked(TickClock& clock, const std::string& question,
                      const std::function<bool(int)>& is_locked, const std::function<int()>& call,
                      int* status) {
  std::uint32_t started = clock.NowMs();
  while (is_locked(*status)) {
    // Unsigned difference: correct across the wrap of the counter.
    if (static_cast<std::uint32_t>(clock.NowMs() - started) >= kLockWaitMs) {
      if (!AskYesNo(question)) return false;
      // Yes restarts the wait from now, so the next question comes kLockWaitMs later.
      started = clock.NowMs();
    }
    *status = call();
  }
  return true;
}

}  // namespace cw
