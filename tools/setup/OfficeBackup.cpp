/*
 * Copies an office's data folder into a new backup folder, and restores such a backup into a new
 * or empty data folder, checking every byte on the way. A backup first lists the folder. It copies
 * all record files under one RecordFileSnapshot so that they share a single moment, then copies
 * the plain files. It then syncs files and folders, reads each copy back against its SHA-256, runs
 * SQLite's integrity check on record files, and writes the manifest last. A restore checks every
 * backup file against the manifest before writing anything, then copies and verifies in the same
 * way. OutputFolder removes a partial result when any step throws, Interrupted included.
 */
#include "tools/setup/OfficeBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>

#include "records/engine/FileSchema.h"
#include "tools/setup/BackupManifest.h"
#include "tools/setup/Interruption.h"
#include "tools/setup/RecordFileSnapshot.h"
#include "tools/setup/SetupError.h"
#include "tools/setup/Sha256.h"

namespace cw::setup {
namespace {

namespace fs = std::filesystem;

using Sink = std::function<void(const char* data, std::size_t size)>;
using Source = std::function<void(const Sink& sink)>;

// Text of the current errno, so it must be built before another system call can change errno.
std::string ErrnoText() {
  return std::strerror(errno);
}

// A file descriptor closed when the scope ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    // A negative value means there is nothing to close: either the open failed or Close() already
    // ran.
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close is reported. Answers whether it closed cleanly.
  bool Close() {
    // The descriptor is marked closed before closing, so the destructor never closes it a second
    // time, even when close fails.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

void SyncFolder(const std::string& folder) {
  // Syncing a folder makes the names created in it durable, not just the contents of its files.
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0)
    throw SetupError("Cannot sync the folder " + folder + " to disk: " + ErrnoText() + ".");
}

// Reads a plain file in pieces.
Source FileSource(const std::string& path) {
  return [path](const Sink& sink) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw SetupError("Cannot open " + path + ": " + ErrnoText() + ".");
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
      // A read cut short by a signal is retried. The guard's handler is installed without
      // SA_RESTART, so Ctrl-C can cause EINTR here.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw SetupError("Cannot read " + path + ": " + ErrnoText() + ".");
      // Zero bytes means end of file; an empty file gives the sink no calls at all.
      if (got == 0) return;
      sink(buffer.data(), static_cast<std::size_t>(got));
    }
  };
}

struct Digest {
  std::uint64_t size = 0;
  std::string sha256;
};

Digest DigestOf(const Source& source) {
  Digest digest;
  Sha256 hash;
  source([&](const char* data, std::size_t size) {
    // Checked for each piece, so hashing a large file stops within one piece of a noted signal.
    ThrowIfInterrupted();
    hash.Update(data, size);
    digest.size += size;
  });
  digest.sha256 = hash.Hex();
  return digest;
}

// kLater leaves the fsync to a later SyncFile call; the descriptor is still closed at once.
enum class Sync { kNow, kLater };

// Opens `path` and makes what was written to it durable.
void SyncFile(const std::string& path) {
  // A fresh descriptor is enough because fsync flushes the file's data whichever descriptor wrote
  // it.
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0 || !fd.Close())
    throw SetupError("Cannot sync " + path + " to disk: " + ErrnoText() + ".");
}

// Writes what `source` gives into the new file `target` (mode `mode`), synced
// to disk unless the caller syncs it later (SyncFile); answers the size and
// hash of what was written.
Digest CopyInto(const Source& source, const std::string& target, mode_t mode,
                Sync sync = Sync::kNow) {
  // O_EXCL makes the create fail if the target exists, so a copy never overwrites a file.
  FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (fd.get() < 0) throw SetupError("Cannot create " + target + ": " + ErrnoText() + ".");
  Digest digest;
  Sha256 hash;
  // The hash covers the bytes as handed to write, before they reach the disk; VerifyCopy later
  // compares what the disk holds against it.
  source([&](const char* data, std::size_t size) {
    ThrowIfInterrupted();
    hash.Update(data, size);
    digest.size += size;
    while (size > 0) {
      const ssize_t written = ::write(fd.get(), data, size);
      // A write interrupted before it wrote anything is retried; a short write moves data and size
      // forward and loops for the rest.
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) throw SetupError("Cannot write " + target + ": " + ErrnoText() + ".");
      data += written;
      size -= static_cast<std::size_t>(written);
    }
  });
  // Close is checked even when fsync is deferred, because a delayed write error can first appear
  // at close.
  if ((sync == Sync::kNow && ::fsync(fd.get()) != 0) || !fd.Close())
    throw SetupError("Cannot sync " + target + " to disk: " + ErrnoText() + ".");
  digest.sha256 = hash.Hex();
  return digest;
}

// Reads `path` back from the disk rather than from what the system still
// caches of the write, where it can, and compares it with `expected`.
void VerifyCopy(const std::string& path, const Digest& expected) {
  {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // Offset 0 with length 0 covers the whole file, asking the kernel to drop its cached pages. A
    // failed open is left for FileSource to report.
    if (fd.get() >= 0) ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
  }
  const Digest found = DigestOf(FileSource(path));
  // Both size and hash must match; the message can show equal sizes when only the bytes differ.
  if (found.size != expected.size || found.sha256 != expected.sha256)
    throw SetupError("The copy " + path + " does not read back as written (" +
                     std::to_string(found.size) + " bytes instead of " +
                     std::to_string(expected.size) + ", or different bytes).");
}

void CheckIntegrity(const std::string& path) {
  // An empty answer means the check found no problems.
  const std::string problems = IntegrityProblems(path);
  if (!problems.empty())
    throw SetupError("The copied record file " + path +
                     " fails SQLite's integrity check: " + problems + ".");
}

// A path made absolute and plain, without a trailing "/".
fs::path Plain(const std::string& path) {
  // Example: "out/./b/" becomes "<cwd>/out/b/", whose filename is empty, so the parent
  // "<cwd>/out/b" is answered.
  fs::path plain = fs::absolute(path).lexically_normal();
  return plain.has_filename() ? plain : plain.parent_path();
}

// The folder a command writes into: made (with any missing folders above it)
// or found empty; everything made in it, and the folders made for it, are
// removed again unless Keep() is called.
class OutputFolder {
 public:
  explicit OutputFolder(const std::string& path) : path_(Plain(path)) {
    std::error_code error;
    const fs::file_status status = fs::status(path_, error);
    // An existing folder is used only when it is empty; made_top_ then stays unset, so the
    // destructor empties the folder rather than deleting it.
    if (fs::exists(status)) {
      if (!fs::is_directory(status)) throw SetupError(path + " exists and is not a folder.");
      if (!fs::is_empty(path_, error) || error)
        throw SetupError(path + " is not empty; give a new or an empty folder.");
      return;
    }
    fs::path top = path_;
    // Climbs to the highest missing ancestor: for /a/b/c where only /a exists, top stops at /a/b,
    // which is what cleanup later removes.
    while (top.parent_path() != top && !fs::exists(top.parent_path(), error))
      top = top.parent_path();
    made_top_ = top;
    fs::create_directories(path_, error);
    if (error) {
      // A destructor does not run for a constructor that throws, so the folders made so far are
      // removed here.
      fs::remove_all(top, error);
      throw SetupError("Cannot create the folder " + path + ": " + error.message() + ".");
    }
  }
  ~OutputFolder() {
    if (kept_) return;
    std::error_code error;
    // Removing the highest folder made also removes everything written below it.
    if (made_top_) {
      fs::remove_all(*made_top_, error);
      return;
    }
    // An existing folder is only emptied; cleanup errors go into error and are ignored, so the
    // destructor never throws.
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, error))
      fs::remove_all(entry.path(), error);
  }
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Makes the folder of `relative` (a clean relative path) inside; answers
  // the file's full path.
  std::string Prepare(const std::string& relative) {
    const fs::path file = path_ / relative;
    std::error_code error;
    // create_directories succeeds when the folder already exists, so many files can share one
    // folder.
    fs::create_directories(file.parent_path(), error);
    if (error)
      throw SetupError("Cannot create the folder " + file.parent_path().string() + ": " +
                       error.message() + ".");
    // Each file's folder is remembered, duplicates included, for SyncFolders.
    folders_.push_back(file.parent_path());
    return file.string();
  }
  // Syncs every folder that received files and every folder above them that
  // this object made, so that the new names survive a crash.
  void SyncFolders() {
    // Example: with /a/b made and an output path of /a/b/c, last is /a, so /a/b/c, /a/b and /a are
    // synced; syncing the top parent makes the new top name durable.
    const fs::path last = made_top_ ? made_top_->parent_path() : path_.parent_path();
    std::vector<fs::path> folders;
    for (fs::path step = path_;; step = step.parent_path()) {
      folders.push_back(step);
      if (step == last || step.parent_path() == step) break;
    }
    for (const fs::path& folder : folders_) {
      // Adds each file folder and its ancestors up to, but not including, path_, which the first
      // walk already holds.
      for (fs::path step = folder; step != path_ && step.parent_path() != step;
           step = step.parent_path())
        folders.push_back(step);
    }
    // Sorted and deduplicated so that each folder is synced once, parents before their children.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const fs::path& folder : folders)
      SyncFolder(folder.string());
  }
  void Keep() { kept_ = true; }

 private:
  fs::path path_;
  std::optional<fs::path> made_top_;
  std::vector<fs::path> folders_;
  bool kept_ = false;
};

bool IsJournal(const std::string& name) {
  // Example: "x.db-journal" matches the suffix; any name containing "-mj" anywhere also matches.
  const std::string suffix = "-journal";
  return (name.size() > suffix.size() &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) ||
         name.find("-mj") != std::string::npos;
}

std::string ReadHeader(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw SetupError("Cannot open " + path + ": " + ErrnoText() + ".");
  // A file shorter than 100 bytes gives a header only as long as the file.
  std::string header(100, '\0');
  const ssize_t got = ::pread(fd.get(), header.data(), header.size(), 0);
  if (got < 0) throw SetupError("Cannot read " + path + ": " + ErrnoText() + ".");
  header.resize(static_cast<std::size_t>(got));
  return header;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    throw SetupError("Cannot read the permissions of " + path + ": " + ErrnoText() + ".");
  // Only the permission, setuid, setgid and sticky bits are kept; open applies them to the copy
  // subject to the umask.
  return info.st_mode & 07777;
}

std::string UtcNow() {
  // Second-precision UTC in ISO 8601 form ending in Z; gmtime_r fills a local struct rather than a
  // shared one.
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

bool IsInside(const fs::path& inner, const fs::path& outer) {
  // weakly_canonical resolves links and dot parts even for a path that does not exist yet, such as
  // a new backup folder.
  const fs::path a = fs::weakly_canonical(inner);
  const fs::path b = fs::weakly_canonical(outer);
  // Inner is inside when every element of outer matches a leading element of inner. A path counts
  // as inside itself, while /data2 is not inside /data because the elements differ.
  auto [end_b, end_a] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end_b == b.end();
}

struct DataFile {
  std::string relative;
  std::string path;
  bool record_file = false;
};

// Every file of the data folder to copy, record files told by their header, in
// a fixed order; journals and what is not a plain file go into `notes`.
std::vector<DataFile> ListDataFolder(const std::string& data_folder,
                                     std::vector<std::string>* notes) {
  std::vector<DataFile> found;
  std::error_code error;
  // Default options, so the walk does not descend through links to folders.
  fs::recursive_directory_iterator walk(data_folder, error);
  if (error)
    throw SetupError("Cannot read the data folder " + data_folder + ": " + error.message() + ".");
  // increment(error) sets error instead of throwing; the loop breaks, and the check after the loop
  // reports the error.
  for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    if (error) break;
    const fs::path& path = walk->path();
    const std::string relative = path.lexically_relative(data_folder).generic_string();
    // Journals are judged by name before their status is read, so even one that vanishes is noted.
    if (IsJournal(path.filename().string())) {
      notes->push_back(relative +
                       " is a journal (of a transaction not committed when the backup held the "
                       "files, or left by a program that was killed); not copied.");
      continue;
    }
    // symlink_status describes the entry itself, so a link to a file counts as not a plain file
    // rather than being copied.
    const fs::file_status status = walk->symlink_status(error);
    // Programs at work make and delete files as the walk goes by.
    if (error == std::errc::no_such_file_or_directory) {
      error.clear();
      continue;
    }
    if (error) break;
    if (fs::is_directory(status)) continue;
    // Only a manifest at the top level matches, since a deeper one has a longer relative path.
    if (relative == kBackupManifestName)
      throw SetupError(data_folder +
                       " holds a backup manifest: it is a backup, not a data folder.");
    if (!fs::is_regular_file(status)) {
      notes->push_back(relative + " is not a plain file (a link or a device); not copied.");
      continue;
    }
    // All names are checked during listing, so such a name stops the backup before anything is
    // written.
    if (relative.find('\n') != std::string::npos)
      throw SetupError("The file name \"" + relative + "\" holds a line break; rename it first.");
    const std::string header = ReadHeader(path.string());
    const bool record_file = recmgr::IsRecordFileHeader(header);
    // Bytes 18 and 19 are 1 in rollback-journal files, the only kind the
    // record manager writes; SQLite would open another kind by making files
    // beside it.
    if (record_file && (header[18] != 1 || header[19] != 1))
      throw SetupError("The record file " + path.string() +
                       " is in write-ahead-log mode, which the record manager does not "
                       "write; it cannot be copied at one moment with the others.");
    found.push_back({relative, path.string(), record_file});
  }
  if (error)
    throw SetupError("Cannot read the data folder " + data_folder + ": " + error.message() + ".");
  // Sorting by relative path fixes the order of copying and of manifest entries, whatever order
  // the walk gave.
  std::sort(found.begin(), found.end(),
            [](const DataFile& a, const DataFile& b) { return a.relative < b.relative; });
  return found;
}

void WriteManifest(OutputFolder& out, const BackupManifest& manifest) {
  const std::string text = FormatBackupManifest(manifest);
  // The manifest goes through CopyInto, so it is created exclusively and synced like the data
  // files.
  CopyInto([&](const Sink& sink) { sink(text.data(), text.size()); },
           out.Prepare(kBackupManifestName), 0644);
}

std::string ReadManifest(const std::string& backup_folder) {
  const std::string path = backup_folder + "/" + kBackupManifestName;
  std::string text;
  std::error_code error;
  // A missing manifest gives empty text, which is left for ParseBackupManifest to judge.
  if (!fs::is_regular_file(path, error)) return text;
  FileSource(path)([&](const char* data, std::size_t size) { text.append(data, size); });
  return text;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

CopyReport BackUpOffice(const std::string& data_folder, const std::string& out_folder) {
  const auto start = std::chrono::steady_clock::now();
  std::error_code error;
  if (!fs::is_directory(data_folder, error))
    throw SetupError("The data folder " + data_folder + " does not exist or is not a folder.");
  // Refused before the folder is listed or any output folder is created.
  if (IsInside(out_folder, data_folder))
    throw SetupError("The backup folder " + out_folder + " lies inside the data folder " +
                     data_folder + "; give one outside it.");

  CopyReport report;
  // The listing comes before OutputFolder exists, so a failed listing leaves nothing behind.
  const std::vector<DataFile> files = ListDataFolder(data_folder, &report.notes);
  OutputFolder out(out_folder);
  BackupManifest manifest;
  manifest.taken = UtcNow();
  manifest.source = fs::absolute(data_folder).lexically_normal().string();

  std::vector<std::string> record_paths;
  for (const DataFile& file : files) {
    if (file.record_file) record_paths.push_back(file.path);
  }
  // digests is indexed like files: record-file slots are filled inside the snapshot block, the
  // others after it.
  std::vector<Digest> digests(files.size());
  {
    const auto held = std::chrono::steady_clock::now();
    const RecordFileSnapshot snapshot(record_paths);
    std::size_t index = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (!files[i].record_file) continue;
      // The snapshot is indexed by position in record_paths, which lists the record files in the
      // same order as files.
      const std::size_t taken = index++;
      // Synced after the files are let go: the copy already holds the one
      // moment, and other programs' commits wait for as long as they are held.
      digests[i] = CopyInto([&](const Sink& sink) { snapshot.Read(taken, sink); },
                            out.Prepare(files[i].relative), ModeOf(files[i].path), Sync::kLater);
    }
    report.held_seconds = SecondsSince(held);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].record_file) {
      // Record copies written with kLater get their fsync here, after the snapshot has been
      // destroyed.
      SyncFile(out_folder + "/" + files[i].relative);
      continue;
    }
    digests[i] =
        CopyInto(FileSource(files[i].path), out.Prepare(files[i].relative), ModeOf(files[i].path));
  }
  // Folders are synced before any read-back, so verification runs on files whose names are already
  // durable.
  out.SyncFolders();

  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string copy = out_folder + "/" + files[i].relative;
    // Each copy is read back from disk and compared with the digest taken while it was written.
    VerifyCopy(copy, digests[i]);
    if (files[i].record_file) CheckIntegrity(copy);
    manifest.entries.push_back(
        {files[i].record_file, digests[i].size, digests[i].sha256, files[i].relative});
    // Each file adds to record_files or text_files by its kind, and report.bytes sums the copied
    // sizes.
    ++(files[i].record_file ? report.record_files : report.text_files);
    report.bytes += digests[i].size;
  }
  // The manifest is written only after every copy has verified, so a folder with a manifest holds
  // a checked backup.
  WriteManifest(out, manifest);
  // Synced again so the manifest's new name is durable before Keep stops the cleanup.
  out.SyncFolders();
  out.Keep();
  report.seconds = SecondsSince(start);
  return report;
}

CopyReport RestoreOffice(const std::string& backup_folder, const std::string& data_folder) {
  const auto start = std::chrono::steady_clock::now();
  std::error_code error;
  if (!fs::is_directory(backup_folder, error))
    throw SetupError("The backup " + backup_folder + " does not exist or is not a folder.");
  // Parsed before anything else, because the manifest's entry paths decide which files are checked
  // and copied.
  const BackupManifest manifest = ParseBackupManifest(ReadManifest(backup_folder), backup_folder);

  CopyReport report;
  // Every file is checked before anything is written, so that a damaged
  // backup leaves the target as it was.
  for (const BackupManifest::Entry& entry : manifest.entries) {
    const std::string path = backup_folder + "/" + entry.path;
    if (!fs::is_regular_file(path, error))
      throw SetupError("The backup " + backup_folder + " is damaged: " + entry.path +
                       " is missing.");
    const Digest found = DigestOf(FileSource(path));
    if (found.size != entry.size || found.sha256 != entry.sha256)
      throw SetupError("The backup " + backup_folder + " is damaged: " + entry.path +
                       " does not match the size and SHA-256 its manifest lists.");
  }

  // The target is made, or checked to be empty, only after the backup has passed, so a damaged
  // backup does not create the folder.
  OutputFolder out(data_folder);
  std::vector<Digest> digests;
  for (const BackupManifest::Entry& entry : manifest.entries) {
    const std::string source = backup_folder + "/" + entry.path;
    digests.push_back(CopyInto(FileSource(source), out.Prepare(entry.path), ModeOf(source)));
    // The hash taken while copying is compared too, which catches a backup file changed after the
    // first check.
    if (digests.back().sha256 != entry.sha256)
      throw SetupError("The backup file " + source + " changed while it was restored.");
  }
  out.SyncFolders();
  for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
    const BackupManifest::Entry& entry = manifest.entries[i];
    const std::string copy = data_folder + "/" + entry.path;
    // Each restored copy is read back and compared with the digest from its own copy step.
    VerifyCopy(copy, digests[i]);
    if (entry.record_file) CheckIntegrity(copy);
    ++(entry.record_file ? report.record_files : report.text_files);
    report.bytes += entry.size;
  }
  // Keep is reached only after every file has verified; any throw before this point leaves the
  // target removed or emptied.
  out.Keep();
  report.seconds = SecondsSince(start);
  return report;
}

}  // namespace cw::setup
