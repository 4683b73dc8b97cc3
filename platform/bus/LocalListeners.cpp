/*
 * Keeps a process-wide map from instance id to listener, guarded by one mutex; BusListener
 * registers at the end of Listen and unregisters in its destructor. Registering a second listener
 * under the same id replaces the first.
 */
#include "platform/bus/LocalListeners.h"

#include <QThread>
#include <map>
#include <mutex>

#include "platform/bus/BusListener.h"

namespace cw {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, BusListener*> listeners;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // never destroyed: listeners may outlive main
  return *registry;
}

}  // namespace

void RegisterLocalListener(BusListener* listener) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.listeners[listener->instanceId()] = listener;
}

void UnregisterLocalListener(const std::string& instanceId) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.listeners.erase(instanceId);
}

QPointer<BusListener> LocalListenerOnThisThread(const std::string& instanceId) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.listeners.find(instanceId);
  // A registered listener is alive: it unregisters before it goes away.
  if (found == registry.listeners.end() || found->second->thread() != QThread::currentThread())
    return nullptr;
  return QPointer<BusListener>(found->second);
}

}  // namespace cw
