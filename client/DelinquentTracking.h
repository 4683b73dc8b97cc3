#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Env.h"
#include "records/RecordFileService.h"

namespace cw {

class RecordFileLayer;
struct StartupValues;

// Starts `program` (a path) with `arguments`; false when it could not be started.
using ProgramStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

// Opens delinquent account tracking on the notes of client `code` (its name as
// the name box shows it): finds the client's first note in code and matter order,
// tidies away empty notes on the way, and starts the tracking program with the
// client and, for a matter's note, the matter and its description. Every refusal
// shows its message; a program that cannot be started directly is started
// through the command file. The tracking program is looked for through `env`;
// the notes file, made from its clone when missing, through `record_files`.
// Thread safety: user-interface thread only.
void OpenDelinquentTracking(RecordFileLayer& layer, Env& env, RecordFileService& record_files,
                            const StartupValues& values, const std::string& code,
                            const std::string& name, const ProgramStarter& start);

}  // namespace cw
