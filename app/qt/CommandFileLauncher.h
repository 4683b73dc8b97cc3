#pragma once

#include <string>

#include "platform/Env.h"

namespace cw {

// The last way to start a sibling program when starting it directly failed:
// the command line is written to the command file "temp" + workstation ID +
// ".bat" in the data folder, which the shell then runs. When that fails too, the
// error box names the command and the error, after `first_line`.
// Returns whether the shell took the file.
// Thread safety: user-interface thread only.
bool LaunchThroughCommandFile(Env& env, const std::string& data_folder,
                              const std::string& workstation_id, const std::string& command_line,
                              const std::string& first_line);

}  // namespace cw
