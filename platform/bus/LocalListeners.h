#pragma once

#include <QPointer>
#include <string>

namespace cw {

class BusListener;

// The listeners of this process, by instance id, so that a sender reaches a
// listener of its own thread directly: that thread cannot serve the listener's
// socket while it waits for the answer.
//
// Thread safety: any thread.
void RegisterLocalListener(BusListener* listener);
void UnregisterLocalListener(const std::string& instanceId);
// The listener `instanceId` when it lives on the calling thread, else null.
QPointer<BusListener> LocalListenerOnThisThread(const std::string& instanceId);

}  // namespace cw
