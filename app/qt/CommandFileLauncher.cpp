/*
 * Writes the command line into a per-workstation command file in the data folder and hands the
 * file to /bin/sh without waiting for it. The first step that fails decides which shell code the
 * error box names.
 */
#include "app/qt/CommandFileLauncher.h"

#include <QProcess>

#include "app/SuiteRules.h"
#include "platform/Cp1252.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"

namespace cw {
namespace {
// The shell's answers the error box can name.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kOtherError = 0;
}  // namespace

bool LaunchThroughCommandFile(Env& env, const std::string& data_folder,
                              const std::string& workstation_id, const std::string& command_line,
                              const std::string& first_line) {
  const std::string file = JoinPath(data_folder, "temp" + workstation_id + ".bat");
  // Stays kOtherError only when the shell could not be started, which the box shows as "Unknown
  // error."
  int result = kOtherError;
  if (!env.DirectoryExists(data_folder)) {
    result = kPathNotFound;
  } else if (!env.WriteFile(file, command_line + "\n").ok()) {
    result = kFileNotFound;
  } else if (QProcess::startDetached("/bin/sh", {QString::fromStdString(Cp1252ToUtf8(file))})) {
    return true;
  }
  ShowError(CommandFileLaunchMessage(first_line, command_line, result));
  return false;
}

}  // namespace cw
