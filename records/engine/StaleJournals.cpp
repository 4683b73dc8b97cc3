/*
 * Finds and deletes the leftover rollback journal and super-journals beside a record file.
 * HasJournals is the cheap test for whether any exist. RemoveStaleJournals unlinks the file's
 * rollback journal, then reads every super-journal in the folder as a list of zero-terminated
 * journal paths. It deletes a super-journal only when it concerns this file and none of the
 * journals it lists still exists.
 */
#include "records/engine/StaleJournals.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

namespace cw::recmgr {
namespace {

constexpr char kSuperSuffix[] = "-mj";
constexpr size_t kSuperDigits = 9;
constexpr char kJournalSuffix[] = "-journal";

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // A bare name yields ".", and a path like "/x" yields "/" rather than an empty folder.
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string NameOf(const std::string& path) {
  // With no slash, npos + 1 wraps to 0, so the whole string is the name.
  return path.substr(path.find_last_of('/') + 1);
}

bool IsSuperJournalName(const std::string& name) {
  // This may wrap around for short names, but it is only used after the size test below has
  // passed.
  size_t suffix = name.size() - kSuperDigits - (sizeof kSuperSuffix - 1);
  if (name.size() <= kSuperDigits + sizeof kSuperSuffix ||
      name.compare(suffix, sizeof kSuperSuffix - 1, kSuperSuffix) != 0)
    return false;
  // The last kSuperDigits characters must all be hex digits; any other character rejects the name.
  for (size_t i = name.size() - kSuperDigits; i < name.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// The super-journals in `folder`, as paths.
std::vector<std::string> SuperJournals(const std::string& folder) {
  std::vector<std::string> found;
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return found;
  while (dirent* entry = ::readdir(directory)) {
    std::string name = entry->d_name;
    if (IsSuperJournalName(name)) found.push_back(folder + "/" + name);
  }
  ::closedir(directory);
  return found;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Compares device and inode, so a journal listed under another path to the same file still
// matches.
bool Names(const std::string& path, dev_t device, ino_t inode) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

// The file journals a super-journal lists, each ended by a zero byte.
std::vector<std::string> ListedJournals(const std::string& superJournal) {
  std::ifstream in(superJournal, std::ios::binary);
  // A super-journal that cannot be opened reads as empty and so lists no journals.
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> journals;
  for (size_t start = 0; start < contents.size();) {
    size_t end = contents.find('\0', start);
    if (end == std::string::npos) end = contents.size();
    // Consecutive zero bytes give empty entries, which are skipped.
    if (end > start) journals.push_back(contents.substr(start, end - start));
    start = end + 1;
  }
  return journals;
}

}  // namespace

bool HasJournals(const std::string& path) {
  return Exists(path + kJournalSuffix) || !SuperJournals(FolderOf(path)).empty();
}

bool FolderTakesJournals(const std::string& path) {
  // Creating and deleting entries needs both write and search permission on the folder.
  return ::access(FolderOf(path).c_str(), W_OK | X_OK) == 0;
}

void RemoveStaleJournals(const std::string& path, dev_t device, ino_t inode) {
  ::unlink((path + kJournalSuffix).c_str());
  std::string mainPrefix = NameOf(path) + kSuperSuffix;
  for (const std::string& superJournal : SuperJournals(FolderOf(path))) {
    std::vector<std::string> journals = ListedJournals(superJournal);
    // The file's own name followed by "-mj" marks a super-journal named after it.
    bool concernsThisFile = NameOf(superJournal).rfind(mainPrefix, 0) == 0;
    bool needed = false;
    for (const std::string& journal : journals) {
      // A listed journal that still exists may need this super-journal to roll back, so the
      // super-journal is kept.
      needed = needed || Exists(journal);
      size_t suffix = journal.size() - (sizeof kJournalSuffix - 1);
      if (journal.size() > sizeof kJournalSuffix &&
          journal.compare(suffix, std::string::npos, kJournalSuffix) == 0 &&
          Names(journal.substr(0, suffix), device, inode))
        concernsThisFile = true;
    }
    if (concernsThisFile && !needed) ::unlink(superJournal.c_str());
  }
}

}  // namespace cw::recmgr
