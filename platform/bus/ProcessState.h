#pragma once

#include <cstdint>

namespace cw {

// Whether the process `pid` has ended: it no longer exists, or it is a zombie
// that nobody has reaped yet (programs started detached are reaped by whoever
// adopts them, which may take its time). Non-positive ids count as ended.
// Thread safety: any thread.
bool ProcessHasEnded(std::int64_t pid);

}  // namespace cw
