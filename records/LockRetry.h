#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cw {

// A millisecond tick counter that wraps around at 2^32, like the workstation's
// uptime counter. Deadlines are computed on differences, so they survive the wrap.
//
// Thread safety: an implementation may be called from the thread that owns its user.
class TickClock {
 public:
  virtual ~TickClock() = default;
  virtual std::uint32_t NowMs() = 0;
};

// The monotonic clock of the machine, for the whole process.
TickClock& SystemTickClock();

// How long a record or file lock is retried before the user is asked.
inline constexpr std::uint32_t kLockWaitMs = 3000;

// Repeats `call` at once, without pausing, while `is_locked` says its status is a
// lock conflict. Each time kLockWaitMs have passed on `clock` with the lock still
// there, asks `question` (Yes/No confirmation): Yes waits another kLockWaitMs, No
// ends the retry and returns false. Returns true with the first
// status that is no lock conflict in `*status`.
//
// `*status` holds the status of the attempt already made when the retry starts.
bool RetryWhileLocked(TickClock& clock, const std::string& question,
                      const std::function<bool(int)>& is_locked, const std::function<int()>& call,
                      int* status);

}  // namespace cw
