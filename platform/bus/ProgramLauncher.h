#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bus/BusTypes.h"

namespace cw {

// Where a started program should open its main window. The launcher hands it to
// the child in the environment variables CASEWRIGHT_START_X and CASEWRIGHT_START_Y
// (decimal pixels); a child started without a position gets neither, even when its
// parent was itself started with one.
struct StartPosition {
  int x = 0;
  int y = 0;

  friend bool operator==(const StartPosition&, const StartPosition&) = default;
};

inline constexpr char kStartXVariable[] = "CASEWRIGHT_START_X";
inline constexpr char kStartYVariable[] = "CASEWRIGHT_START_Y";

// The position this program was started with; nothing when the variables are
// absent or not whole numbers.
std::optional<StartPosition> StartPositionFromEnvironment();

struct LaunchRequest {
  // The program file's path.
  std::string program;
  // Single-byte (Windows-1252) texts; they reach the child as UTF-8, the command
  // line's encoding here.
  std::vector<std::string> arguments;
  std::optional<StartPosition> position;
};

struct LaunchOptions {
  // The bus the child is expected to listen on.
  std::string runtimeFolder;
  // How long to wait for the child to listen; the caller goes on either way.
  std::chrono::milliseconds listenWait{10000};
};

struct LaunchResult {
  bool started = false;
  // The child listened on the bus within LaunchOptions::listenWait.
  bool listening = false;
  std::int64_t pid = 0;
};

// Starts `request.program` as an independent process (it outlives this one, in
// the working folder of this one, with this one's environment) and waits until it
// listens on the bus, it ends, or the wait is over. Not started: the file is
// missing or cannot be run.
// Thread safety: any thread; blocks the caller for the wait.
LaunchResult LaunchProgram(const LaunchRequest& request, const LaunchOptions& options);

}  // namespace cw
