#pragma once

// Helpers for tests that talk over the suite bus: a private runtime folder, a
// listener on a thread of its own, a receiver that never answers and the files a
// crashed program leaves behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/BusDirectory.h"
#include "platform/bus/BusListener.h"
#include "platform/bus/BusTypes.h"
#include "platform/bus/ProcessState.h"
#include "platform/bus/ProgramLauncher.h"
#include "platform/bus/RuntimeFolder.h"
#include "platform/bus/SuiteBus.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

inline milliseconds ElapsedSince(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    Set(value);
  }
  ~ScopedEnvironment() { Set(saved_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> saved_;
};

// A runtime folder no other test and no real session shares; children started by
// the test find it through CASEWRIGHT_RUNTIME_DIR.
class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder()
      : path_(temp_.path() + "/bus"), environment_("CASEWRIGHT_RUNTIME_DIR", path_) {
    EXPECT_TRUE(EnsurePrivateFolder(path_).ok());
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  TempFolder temp_;
  std::string path_;
  ScopedEnvironment environment_;
};

// Runs the event loop of this thread until `done` holds or `timeout` passes.
inline bool SpinUntil(const std::function<bool()>& done,
                      milliseconds timeout = milliseconds(5000)) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// A listener living on a thread of its own, so that a sender on the test's thread
// reaches it through its socket. Records what it receives; each message takes
// `handlingTime` to handle, recorded at the end of it: blocked, or in a nested
// event loop as a message box would run one.
class ThreadedListener {
 public:
  enum class Handling { kBlocking, kNestedLoop };

  ThreadedListener(const std::string& folder, BusIdentity identity,
                   milliseconds handlingTime = milliseconds(0),
                   Handling handling = Handling::kBlocking)
      : handlingTime_(handlingTime), handling_(handling) {
    thread_.start();
    context_.moveToThread(&thread_);
    Status status;
    QMetaObject::invokeMethod(
        &context_,
        [&] {
          listener_ = std::make_unique<BusListener>(folder, std::move(identity));
          QObject::connect(listener_.get(), &BusListener::messageReceived,
                           [this](const BusMessage& message) { Record(message); });
          QObject::connect(listener_.get(), &BusListener::activationRequested,
                           [this](const std::string& sender) {
                             std::lock_guard lock(mutex_);
                             activations_.push_back(sender);
                             changed_.notify_all();
                           });
          status = listener_->Listen();
        },
        Qt::BlockingQueuedConnection);
    EXPECT_TRUE(status.ok()) << status.ToString();
    instanceId_ = listener_->instanceId();
  }
  ~ThreadedListener() {
    QMetaObject::invokeMethod(
        &context_, [this] { listener_.reset(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  ThreadedListener(const ThreadedListener&) = delete;
  ThreadedListener& operator=(const ThreadedListener&) = delete;

  const std::string& instanceId() const { return instanceId_; }

  std::vector<BusMessage> messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  std::vector<std::string> activations() {
    std::lock_guard lock(mutex_);
    return activations_;
  }
  // Waits until at least `count` messages have been handled.
  bool WaitForMessages(std::size_t count, milliseconds timeout = milliseconds(5000)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return messages_.size() >= count; });
  }

 private:
  void Record(const BusMessage& message) {
    if (handling_ == Handling::kNestedLoop) {
      QEventLoop loop;
      QTimer::singleShot(handlingTime_, &loop, &QEventLoop::quit);
      loop.exec();
    } else {
      std::this_thread::sleep_for(handlingTime_);
    }
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
    changed_.notify_all();
  }

  milliseconds handlingTime_;
  Handling handling_;
  QThread thread_;
  QObject context_;
  std::unique_ptr<BusListener> listener_;
  std::string instanceId_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<BusMessage> messages_;
  std::vector<std::string> activations_;
};

// A socket file at `path`: listening but never accepting (a hung program), or
// bound and closed (what a crashed program leaves: connections are refused).
class RawSocket {
 public:
  enum class Mode { kNeverAnswers, kLeftBehind };

  RawSocket(const std::string& path, Mode mode) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(0, ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)))
        << std::strerror(errno);
    if (mode == Mode::kNeverAnswers) {
      EXPECT_EQ(0, ::listen(fd_, 16));
    } else {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawSocket() {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.c_str());
  }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

 private:
  std::string path_;
  int fd_ = -1;
};

// The id of a process that has ended (and been reaped).
inline std::int64_t DeadProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Waits until the process `pid` (not necessarily a child of ours) has ended.
inline bool WaitForProcessEnd(std::int64_t pid, milliseconds timeout = milliseconds(5000)) {
  const auto deadline = Clock::now() + timeout;
  while (!ProcessHasEnded(pid)) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

// The files a program killed while listening leaves in `folder` under `instanceId`.
class LeftBehindListener {
 public:
  LeftBehindListener(const std::string& folder, const std::string& instanceId,
                     const BusIdentity& identity)
      : socket_(BusDirectory(folder).SocketPath(instanceId), RawSocket::Mode::kLeftBehind) {
    EXPECT_TRUE(BusDirectory(folder).Publish(instanceId, identity).ok());
  }

 private:
  RawSocket socket_;
};

// Programs a test starts on its bus. When the test ends they are told to quit (the
// stand-in's "CW_Sibling_Quit"), or killed, and waited for: they write into the
// test's folder until they are gone.
class StartedPrograms {
 public:
  explicit StartedPrograms(std::string runtimeFolder) : runtimeFolder_(std::move(runtimeFolder)) {}
  ~StartedPrograms() {
    SuiteBus(runtimeFolder_).Broadcast({"CW_Sibling_Quit", "", ""}, SendKind::kSend);
    for (std::int64_t pid : pids_) {
      if (!WaitForProcessEnd(pid)) {
        ADD_FAILURE() << "process " << pid << " did not end";
        ::kill(static_cast<pid_t>(pid), SIGKILL);
      }
    }
  }
  StartedPrograms(const StartedPrograms&) = delete;
  StartedPrograms& operator=(const StartedPrograms&) = delete;

  LaunchResult Launch(const LaunchRequest& request, milliseconds listenWait = milliseconds(10000)) {
    const LaunchResult result = LaunchProgram(request, {runtimeFolder_, listenWait});
    if (result.started) pids_.push_back(result.pid);
    return result;
  }
  // The stand-in installed as `name` in the build's program folder.
  LaunchResult StartStandIn(const std::string& name, std::vector<std::string> arguments = {},
                            std::optional<StartPosition> position = std::nullopt) {
    return Launch({std::string(CWSIBLING_DIR) + "/" + name, std::move(arguments), position});
  }

 private:
  std::string runtimeFolder_;
  std::vector<std::int64_t> pids_;
};

}  // namespace cw::testing
