/*
 * Appends one tab-separated line per event to a log file, opening and closing the file on every
 * write so that no descriptor is held between calls. Each field and the program name pass through
 * EscapeLogField first, while the event name is inserted as given.
 */
#include "tools/sibling/SiblingLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/FileNames.h"

namespace cw {

SiblingLog::SiblingLog(std::string path, std::string program)
    : path_(std::move(path)), program_(std::move(program)) {}

std::string SiblingLog::DefaultPath(const std::string& runtimeFolder, const std::string& program) {
  // An empty variable counts as unset and falls back to the runtime folder.
  const char* chosen = std::getenv("CASEWRIGHT_SIBLING_LOG");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return JoinPath(runtimeFolder, program + ".log");
}

Status SiblingLog::Write(std::string_view event, const std::vector<std::string>& fields) {
  std::string line = EscapeLogField(program_) + "\t" + std::string(event);
  for (const std::string& field : fields)
    line += "\t" + EscapeLogField(field);
  line += "\n";
  // O_APPEND puts each line at the end even while other processes write the same file; 0600
  // applies only when the file is created, and O_CLOEXEC keeps the descriptor from being inherited
  // by launched programs.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return Status::IOError("Cannot open " + path_ + ": " + std::strerror(errno));
  const ssize_t written = ::write(fd, line.data(), line.size());
  // Saved before close, which may change errno.
  const int error = errno;
  ::close(fd);
  if (written != static_cast<ssize_t>(line.size()))
    return Status::IOError("Cannot write " + path_ + ": " + std::strerror(error));
  return Status::Ok();
}

std::string EscapeLogField(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab is escaped too, so fields never contain the separator: a tab becomes "\x09", a backslash
    // "\x5C", and byte 0xE9 becomes "\xE9" (uppercase digits).
    if (byte >= 0x20 && byte <= 0x7E && byte != '\\') {
      out.push_back(c);
    } else {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

}  // namespace cw
