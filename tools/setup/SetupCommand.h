#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/Env.h"
#include "records/RecordManagerBinding.h"

namespace cw::setup {

// What the commands work with; null members mean the program's own (the record
// manager library beside the program, the real file system). Record files and
// new environments always live on the real file system; `env` serves the
// settings file that `rights` rewrites.
struct CommandContext {
  RecordManagerBinding* binding = nullptr;
  Env* env = nullptr;
};

// Exit codes of cwsetup.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// Stopped by a signal: this plus the signal's number, as shells report it.
inline constexpr int kExitInterrupted = 128;

// Runs one cwsetup command line (`args` without the program name): init,
// rights, check, stat, dump, tabledef, program-files, backup, restore, move-to-server,
// move-to-files or help (HelpText). Results go to
// `out`, messages to `err`. Returns kExitOk, kExitFailure when the work failed
// (nothing half-made is left behind by init), or kExitUsage for bad arguments.
//
// Thread safety: one command at a time.
int RunSetupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const CommandContext& context = {});

// The text of --help.
std::string HelpText();

}  // namespace cw::setup
