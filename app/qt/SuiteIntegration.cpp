/*
 * Joins this program to the suite bus. A listener registered under the program's identity turns
 * incoming messages and activation requests into Qt signals, and a separate bus object sends
 * broadcasts and looks for or starts sibling programs. Both use the runtime folder from Options.
 * The identity becomes findable only after Listen. The listener supplies instance_id, which stamps
 * every outgoing message and filters out this program's own messages on the way in.
 */
#include "app/qt/SuiteIntegration.h"

#include "platform/FileNames.h"
#include "platform/bus/SingleInstance.h"
#include "platform/bus/SuiteMessageNames.h"
#include "records/FieldCodecs.h"

namespace cw {

// listener_ and bus_ read options_ after it has been moved from the argument; this works only
// because options_ is declared before them in the class.
SuiteIntegration::SuiteIntegration(Options options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      listener_(options_.runtime_folder, options_.identity, this),
      bus_(options_.runtime_folder, options_.timeouts) {
  connect(&listener_, &BusListener::messageReceived, this, &SuiteIntegration::OnMessage);
  connect(&listener_, &BusListener::activationRequested, this,
          [this](const std::string&) { emit activationRequested(); });
}

SuiteIntegration::~SuiteIntegration() = default;

Status SuiteIntegration::Listen() {
  return listener_.Listen();
}

const std::string& SuiteIntegration::instance_id() const {
  return listener_.instanceId();
}

void SuiteIntegration::OnMessage(const BusMessage& message) {
  if (message.name != kMsgJustCalledFromCase && message.name != kMsgJustCalledFromAccountStatus) {
    return;
  }
  // Every program on the bus gets the broadcast, this one included, so a selection this window
  // sent itself is dropped here.
  if (message.sender == instance_id()) return;
  // Clipping comes before the empty check; a text shorter than 255 characters stays whole.
  std::string text = message.text.substr(0, 255);
  if (text.empty()) return;
  emit clientSelected(text);
}

void SuiteIntegration::BroadcastMinimize() {
  bus_.Broadcast({kMsgMinimize, instance_id(), "Test project has minimized"}, SendKind::kSend);
}

void SuiteIntegration::BroadcastClientShown(const std::string& code,
                                            const std::string& last_comma_first,
                                            bool give_up_quickly) {
  // The code is padded to 7 characters, so the name that follows starts at the same place for
  // every code.
  bus_.Broadcast({kMsgJustCalledFromClient, instance_id(), PadText(code, 7) + last_comma_first},
                 give_up_quickly ? SendKind::kSendGivingUp : SendKind::kSend);
}

void SuiteIntegration::Broadcast(const std::string& name, const std::string& text) {
  bus_.Broadcast({name, instance_id(), text}, SendKind::kSend);
}

bool SuiteIntegration::IsRunning(const std::string& window_class, const std::string& caption,
                                 const std::string& program) {
  constexpr std::chrono::milliseconds kStartUpLockWait(10000);
  // The lock lives in this scope and is released on return, so the searches below run while it is
  // held; a lock not granted within 10 seconds answers false without searching.
  std::unique_ptr<FileLock> lock;
  if (!Env::Default()
           ->LockFile(JoinPath(options_.runtime_folder, SingleInstanceGuard::kLockFileName),
                      kStartUpLockWait, &lock)
           .ok())
    return false;
  // The program-name search runs only when no window with this class and caption is found.
  return bus_.FindByWindow(window_class, caption).has_value() ||
         bus_.FindByProgram(program).has_value();
}

bool SuiteIntegration::Launch(const std::string& program, const std::vector<std::string>& arguments,
                              std::optional<StartPosition> position) {
  LaunchResult result = LaunchProgram({program, arguments, position},
                                      {options_.runtime_folder, options_.listen_wait});
  return result.started;
}

}  // namespace cw
