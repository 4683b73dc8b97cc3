#pragma once

#include <string>
#include <vector>

namespace cw {

// How this program finds and names what lies outside it: the browser, the
// printers, the fallback launch through a command file.

// The program part of the browser command registered for web addresses: up to
// and including the first ".exe" (in any case) without a leading quote, or,
// without ".exe", the command's first word. Empty when nothing is registered.
std::string BrowserProgram(const std::string& registered_command);

// The printers as the printing choices list them, in the order given: a name
// that holds " on " at its second character or later is cut before it (queue
// names carry their host that way). None installed: the no-printer message
// (plain box) and an empty list.
std::vector<std::string> PrinterList(const std::vector<std::string>& installed);

// The error text of a failed launch through the command file, for the shell's
// result code (2 and 3 are named, others unknown).
std::string LaunchErrorText(int shell_result);

// The message shown when a launch through the command file failed.
std::string CommandFileLaunchMessage(const std::string& first_line, const std::string& command,
                                     int shell_result);

}  // namespace cw
