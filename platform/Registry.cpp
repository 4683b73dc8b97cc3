/*
 * Implements Registry: readers share a parse cached with the file version it came from, and each
 * Edit holds the writers' lock file beside the settings file, re-reads the file and writes it back
 * through WriteFileAtomically. Commit drops the cache, so the next Snapshot parses the new file.
 */
#include "platform/Registry.h"

#include "platform/Environment.h"

namespace cw {
namespace {
// How long BeginEdit waits for another writer before returning Busy.
constexpr std::chrono::milliseconds kWriterLockWait(5000);

bool HoldsLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}
}  // namespace

Registry::Registry(Env* env, std::string path) : env_(env), path_(std::move(path)) {}

Registry& Registry::Machine() {
  static Registry* machine = new Registry(Env::Default(), RegistryFilePath());
  return *machine;
}

Status Registry::ReadFresh(RegistryDocument* document) const {
  std::string text;
  Status status = env_->ReadFile(path_, &text);
  if (status.IsNotFound()) {
    *document = RegistryDocument();
    return Status::Ok();
  }
  if (!status.ok()) return status;
  status = RegistryDocument::Parse(text, document);
  if (!status.ok())
    return Status::Corruption("The settings file " + path_ + " is damaged at " + status.message());
  return Status::Ok();
}

Status Registry::Snapshot(std::shared_ptr<const RegistryDocument>* document) const {
  document->reset();
  // The version is taken before the contents: a change in between makes the
  // next read parse again rather than keep an old parse under a new version.
  FileVersion version;
  Status status = env_->Version(path_, &version);
  const bool exists = status.ok();
  // A missing file is no error here: exists stays false, so the cache is neither used nor filled
  // and each call reads again.
  if (!exists && !status.IsNotFound()) return status;
  {
    std::lock_guard<std::mutex> lock(cache_mutex_);
    if (exists && cached_ && cached_version_ == version) {
      *document = cached_document_;
      // A cached Corruption comes back with a null document, without rereading the file.
      return cached_status_;
    }
  }
  auto parsed = std::make_shared<RegistryDocument>();
  status = ReadFresh(parsed.get());
  if (!status.ok()) parsed.reset();
  // Only successes and parse failures of an existing file are cached; an IOError is retried on the
  // next call.
  if (exists && (status.ok() || status.IsCorruption())) {
    std::lock_guard<std::mutex> lock(cache_mutex_);
    cached_ = true;
    cached_version_ = version;
    cached_status_ = status;
    cached_document_ = parsed;
  }
  *document = std::move(parsed);
  return status;
}

Status Registry::Load(RegistryDocument* document) const {
  std::shared_ptr<const RegistryDocument> snapshot;
  Status status = Snapshot(&snapshot);
  if (!status.ok()) return status;
  *document = *snapshot;
  return Status::Ok();
}

void Registry::Forget() {
  std::lock_guard<std::mutex> lock(cache_mutex_);
  cached_ = false;
  cached_document_.reset();
}

Status Registry::BeginEdit(std::unique_ptr<Edit>* edit) {
  const std::string folder = FolderOf(path_);
  if (!env_->DirectoryExists(folder)) {
    Status status = env_->CreateDirectories(folder);
    if (!status.ok()) return status;
  }
  std::unique_ptr<FileLock> lock;
  Status status = env_->LockFile(path_ + ".lock", kWriterLockWait, &lock);
  if (!status.ok()) return status;
  // The lock moves into the Edit; if the read below fails, destroying the Edit releases the lock.
  std::unique_ptr<Edit> opened(new Edit(this, std::move(lock)));
  // Under the lock the file is read whatever was parsed before: a stale parse
  // would drop another writer's values.
  status = ReadFresh(&opened->document_);
  if (!status.ok()) return status;
  *edit = std::move(opened);
  return Status::Ok();
}

Status Registry::Edit::Commit() {
  for (const RegistryKey& key : document_.keys()) {
    for (const RegistryValue& value : key.values()) {
      // Only string values are checked, both name and text; other types keep line breaks as
      // continuation lines.
      if (value.is_string && (HoldsLineBreak(value.text) || HoldsLineBreak(value.name))) {
        return Status::InvalidArgument("A settings value cannot hold a line break: " + key.path() +
                                       "\\" + value.name);
      }
    }
  }
  Status status = WriteFileAtomically(*registry_->env_, registry_->path_, document_.Serialize());
  // Dropped whether or not the write succeeded, so the next Snapshot reads the file again.
  registry_->Forget();
  return status;
}

}  // namespace cw
