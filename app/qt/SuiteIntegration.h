#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "platform/bus/BusListener.h"
#include "platform/bus/ProgramLauncher.h"
#include "platform/bus/SuiteBus.h"

namespace cw {

// This program's place in the suite: it listens on the suite bus under its main
// window's identity, hands on the client selections other programs send, sends
// the suite's messages and starts the sibling programs.
//
// Owns: its listener. Thread safety: user-interface thread only.
class SuiteIntegration : public QObject {
  Q_OBJECT

 public:
  struct Options {
    std::string runtime_folder;
    BusIdentity identity;
    BusTimeouts timeouts;
    // How long a started sibling has to start listening.
    std::chrono::milliseconds listen_wait{10000};
  };

  explicit SuiteIntegration(Options options, QObject* parent = nullptr);
  ~SuiteIntegration() override;

  // Starts listening; the identity becomes findable by other programs.
  Status Listen();
  // The analogue of this window's handle: the sender id of its messages.
  const std::string& instance_id() const;

  // "CW_Message_Minimize" with "Test project has minimized", a plain send.
  void BroadcastMinimize();
  // "CW_Msg_JustCalledFromClient" with the code padded to 7 and the client's
  // name. `give_up_quickly`: each receiver gets 250 ms (after starting the case
  // screen); otherwise a plain send (after starting account status).
  void BroadcastClientShown(const std::string& code, const std::string& last_comma_first,
                            bool give_up_quickly);
  // Any other message of the suite, a plain send.
  void Broadcast(const std::string& name, const std::string& text);

  // Whether a program runs that listens with this window class and caption, or
  // under the program name `program`. Asked while holding the suite's start-up
  // lock, so that a program halfway through starting is seen once it listens;
  // no when the lock stays taken for 10 seconds.
  bool IsRunning(const std::string& window_class, const std::string& caption,
                 const std::string& program);

  // Starts `program` (a path) with `arguments` at `position` and waits until it
  // listens on the bus (or the wait is over). False when it could not be started.
  bool Launch(const std::string& program, const std::vector<std::string>& arguments,
              std::optional<StartPosition> position);

 signals:
  // Another program asked for a client: `text` is the message text, at most 255
  // characters, never empty; messages this window sent itself are not handed on.
  void clientSelected(const std::string& text);
  // A second copy of this program asked this one to show itself.
  void activationRequested();

 private:
  void OnMessage(const BusMessage& message);

  Options options_;
  BusListener listener_;
  SuiteBus bus_;
};

}  // namespace cw
