/*
 * Text rules for what lies outside the program. PrinterList is the one rule that also shows a box,
 * when it is given no printers.
 */
#include "app/SuiteRules.h"

#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

namespace cw {

std::string BrowserProgram(const std::string& registered_command) {
  std::string program = registered_command;
  // The index is found in an upper-cased copy and applied to the original, so ".exe" matches in
  // any case; both strings must therefore have the same length. For example, "\"/opt/web.EXE\" %1"
  // is cut after "EXE" and then loses its leading quote, giving /opt/web.EXE.
  const size_t exe = ToUpperAscii(program).find(".EXE");
  if (exe != std::string::npos) {
    program.resize(exe + 4);
  } else {
    // Without ".exe", the command is trimmed and cut at its first space; an empty command stays
    // empty.
    std::string_view trimmed = TrimAscii(program);
    program = std::string(trimmed.substr(0, trimmed.find(' ')));
  }
  if (!program.empty() && program.front() == '"') program.erase(0, 1);
  return program;
}

std::vector<std::string> PrinterList(const std::vector<std::string>& installed) {
  if (installed.empty()) {
    ShowMessage(MessageKind::kPlain,
                "You have no windows printers!\r\rYou must have at least one windows printer in "
                "order to print CASEWRIGHT reports.");
    return {};
  }
  std::vector<std::string> names;
  for (const std::string& name : installed) {
    // on >= 1 keeps whole any name whose " on " starts at position 0. "Laser on server" becomes
    // "Laser", and the input order is kept.
    const size_t on = name.find(" on ");
    names.push_back(on != std::string::npos && on >= 1 ? name.substr(0, on) : name);
  }
  return names;
}

std::string LaunchErrorText(int shell_result) {
  switch (shell_result) {
    case 2:
      return "The specified file was not found.";
    case 3:
      return "The specified path was not found.";
    default:
      return "Unknown error.";
  }
}

std::string CommandFileLaunchMessage(const std::string& first_line, const std::string& command,
                                     int shell_result) {
  return first_line + "\r\r" + "The command to launch the required program was: " + "\r\r" +
         command + "\r\r" + "and the error returned was '" + LaunchErrorText(shell_result) + "'" +
         "\r\r" + "Please email this image to Norvane, Inc.";
}

}  // namespace cw
