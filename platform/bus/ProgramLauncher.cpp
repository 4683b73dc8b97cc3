/*
 * Starts a program detached, hands it a start position through two environment variables, then
 * polls the bus until a listener with the child's pid appears. StartPositionFromEnvironment is the
 * child's side of the same variables.
 */
#include "platform/bus/ProgramLauncher.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/Cp1252.h"
#include "platform/bus/ProcessState.h"
#include "platform/bus/SuiteBus.h"

namespace cw {
namespace {

std::optional<int> WholeNumber(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string_view view(text);
  int value = 0;
  auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  // Examples: "120" gives 120 and "-5" gives -5; "12px", "" and numbers out of int range give
  // nothing.
  if (view.empty() || error != std::errc() || end != view.data() + view.size()) return std::nullopt;
  return value;
}

bool WaitUntilListening(std::int64_t pid, const LaunchOptions& options) {
  constexpr auto kPollInterval = std::chrono::milliseconds(20);
  const auto deadline = std::chrono::steady_clock::now() + options.listenWait;
  SuiteBus bus(options.runtimeFolder);
  for (;;) {
    // The bus is checked before the deadline, so a child already listening counts even with a zero
    // wait; the loop ends early once the child has ended, and otherwise polls every 20 ms.
    if (bus.FindByProcess(pid)) return true;
    if (ProcessHasEnded(pid) || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace

std::optional<StartPosition> StartPositionFromEnvironment() {
  const std::optional<int> x = WholeNumber(std::getenv(kStartXVariable));
  const std::optional<int> y = WholeNumber(std::getenv(kStartYVariable));
  // Both variables are needed; either one alone gives no position.
  if (!x || !y) return std::nullopt;
  return StartPosition{*x, *y};
}

LaunchResult LaunchProgram(const LaunchRequest& request, const LaunchOptions& options) {
  QStringList arguments;
  for (const std::string& argument : request.arguments)
    arguments << QString::fromStdString(Cp1252ToUtf8(argument));

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Removed first so that values this process inherited never reach a child started without a
  // position.
  environment.remove(kStartXVariable);
  environment.remove(kStartYVariable);
  if (request.position) {
    environment.insert(kStartXVariable, QString::number(request.position->x));
    environment.insert(kStartYVariable, QString::number(request.position->y));
  }

  QProcess process;
  process.setProgram(QString::fromStdString(request.program));
  process.setArguments(arguments);
  process.setProcessEnvironment(environment);
  LaunchResult result;
  qint64 pid = 0;
  result.started = process.startDetached(&pid);
  if (!result.started) return result;
  result.pid = pid;
  // `listening` is false when the wait runs out, though the child keeps running.
  result.listening = WaitUntilListening(pid, options);
  return result;
}

}  // namespace cw
