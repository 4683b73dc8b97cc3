#pragma once

namespace cw {

// A process-wide request that the program end once control returns to its main
// loop, made by start-up checks that find the environment unusable (a damaged
// initialisation file, damaged security data). The request never ends the process
// by itself: the main routine checks it, so messages already queued are shown and
// files are closed in order.
//
// Thread safety: call only from the user-interface thread.
void RequestTermination();
bool TerminationRequested();
// For tests and for a fresh start of the main routine.
void ClearTerminationRequest();

}  // namespace cw
