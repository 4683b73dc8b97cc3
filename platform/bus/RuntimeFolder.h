#pragma once

#include <string>

#include "platform/Status.h"

namespace cw {

// The per-user folder in which the suite's programs meet: their bus sockets, their
// identity files and the start-up lock. It is, in this order: $CASEWRIGHT_RUNTIME_DIR
// (tests and separate sessions), $XDG_RUNTIME_DIR/casewright, /tmp/casewright-<uid>.
// Reads the environment on every call. Never ends with a separator.
std::string BusRuntimeFolder();

// Creates `folder` (and its missing parents) so that only this user may enter it.
// A folder that exists must belong to this user; a looser mode is tightened to
// 0700. Fails (IOError) when the folder cannot be made private, because another
// user could then impersonate the suite's programs.
// Thread safety: any thread.
Status EnsurePrivateFolder(const std::string& folder);

}  // namespace cw
