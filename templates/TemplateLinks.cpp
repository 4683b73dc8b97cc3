/*
 * Reads and edits the per-workstation template links file as text. SplitLines and JoinLines turn
 * it into lines and back, and FindTemplateLink and LinkTemplateIn work on those lines.
 * TemplateLinkFile wraps them with the lock file and atomic writes, so each change is a
 * read-modify-write under the lock.
 */
#include "templates/TemplateLinks.h"

#include <chrono>
#include <vector>

#include "templates/TemplateNumbers.h"

namespace cw {
namespace {

constexpr std::chrono::milliseconds kWriterLockWait(5000);

struct Lines {
  std::vector<std::string> lines;
  // Windows-made files keep their line ends.
  std::string separator = "\n";
};

Lines SplitLines(std::string_view contents) {
  Lines result;
  // One CRLF anywhere makes every line rejoin with CRLF, and each line loses its own trailing CR.
  // A final line end adds no empty line, because the loop stops when nothing is left.
  if (contents.find("\r\n") != std::string_view::npos) result.separator = "\r\n";
  while (!contents.empty()) {
    const std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    result.lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return result;
}

std::string JoinLines(const Lines& lines) {
  std::string contents;
  // Every line, the last included, is followed by the separator, so the result always ends with a
  // line end.
  for (const std::string& line : lines.lines)
    contents += line + lines.separator;
  return contents;
}

bool IsLineOf(std::string_view line, std::string_view workstation) {
  // Compares the first two characters, so a line shorter than the workstation text never matches.
  return line.substr(0, 2) == workstation;
}

std::string_view Part(std::string_view line, std::size_t start, std::size_t length) {
  return start < line.size() ? line.substr(start, length) : std::string_view();
}

}  // namespace

std::optional<TemplateLink> FindTemplateLink(std::string_view contents,
                                             std::string_view workstation) {
  for (const std::string& line : SplitLines(contents).lines) {
    if (!IsLineOf(line, workstation)) continue;
    // For "AB  5" the first number is 5, and the second, past the end, reads as kNoTemplate.
    return TemplateLink{TemplateNumberOf(Part(line, 2, 3)), TemplateNumberOf(Part(line, 5, 3))};
  }
  return std::nullopt;
}

std::optional<std::string> LinkTemplateIn(std::string_view contents, std::string_view workstation,
                                          std::string_view number) {
  Lines lines = SplitLines(contents);
  std::optional<std::size_t> stray;
  for (std::size_t i = 0; i < lines.lines.size(); ++i) {
    std::string& line = lines.lines[i];
    if (!IsLineOf(line, workstation)) {
      // Used only when the workstation has no line at all. It then holds the last one-character
      // line, which the new line replaces.
      if (line.size() == 1) stray = i;
      continue;
    }
    if (Part(line, 2, 3) == number) return std::nullopt;
    // Characters beyond 8 are dropped: "AB  3 12x" linked to "  7" becomes "AB  7 12".
    line = std::string(workstation) + std::string(number) + std::string(Part(line, 5, 3));
    return JoinLines(lines);
  }
  if (stray) lines.lines.erase(lines.lines.begin() + static_cast<std::ptrdiff_t>(*stray));
  lines.lines.push_back(std::string(workstation) + std::string(number));
  return JoinLines(lines);
}

Status TemplateLinkFile::Lock(std::unique_ptr<FileLock>* lock) {
  return env_.LockFile(path_ + ".lock", kWriterLockWait, lock);
}

Status TemplateLinkFile::Read(std::string_view workstation, std::optional<TemplateLink>* link) {
  std::string contents;
  if (Status status = env_.ReadFile(path_, &contents); !status.ok()) return status;
  *link = FindTemplateLink(contents, workstation);
  return Status::Ok();
}

Status TemplateLinkFile::Store(std::string_view workstation, std::string_view number) {
  std::unique_ptr<FileLock> lock;
  // The lock lives until return, so the read and the write see no other writer in between.
  if (Status status = Lock(&lock); !status.ok()) return status;
  std::string contents;
  if (Status status = env_.ReadFile(path_, &contents); !status.ok()) return status;
  const std::optional<std::string> changed = LinkTemplateIn(contents, workstation, number);
  if (!changed) return Status::Ok();
  return WriteFileAtomically(env_, path_, *changed);
}

Status TemplateLinkFile::Create(std::string_view workstation, std::string_view number) {
  std::unique_ptr<FileLock> lock;
  if (Status status = Lock(&lock); !status.ok()) return status;
  std::string contents;
  if (Status status = env_.ReadFile(path_, &contents); status.ok()) {
    const std::optional<std::string> changed = LinkTemplateIn(contents, workstation, number);
    return changed ? WriteFileAtomically(env_, path_, *changed) : Status::Ok();
  } else if (!status.IsNotFound()) {
    return status;
  }
  return WriteFileAtomically(env_, path_, std::string(workstation) + std::string(number) + "\n");
}

}  // namespace cw
