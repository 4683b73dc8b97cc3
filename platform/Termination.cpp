/*
 * Keeps the termination request in one file-local flag, which the three functions set, read and
 * clear with no synchronisation.
 */
#include "platform/Termination.h"

namespace cw {
namespace {
bool termination_requested = false;
}

void RequestTermination() {
  termination_requested = true;
}
bool TerminationRequested() {
  return termination_requested;
}
void ClearTerminationRequest() {
  termination_requested = false;
}

}  // namespace cw
