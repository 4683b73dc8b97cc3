#include "platform/Registry.h"

#include "platform/Environment.h"

namespace cw {
namespace {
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

Status Registry::Load(RegistryDocument* document) const {
  std::string text;
  Status status = env_->ReadFile(path_, &text);
  if (status.IsNotFound()) {
    *document = RegistryDocument();
    return Status::Ok();
  }
  if (!status.ok()) return status;
  return RegistryDocument::Parse(text, document);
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
  std::unique_ptr<Edit> opened(new Edit(this, std::move(lock)));
  status = Load(&opened->document_);
  if (!status.ok()) return status;
  *edit = std::move(opened);
  return Status::Ok();
}

Status Registry::Edit::Commit() {
  for (const RegistryKey& key : document_.keys()) {
    for (const RegistryValue& value : key.values()) {
      if (value.is_string && (HoldsLineBreak(value.text) || HoldsLineBreak(value.name))) {
        return Status::InvalidArgument("A settings value cannot hold a line break: " + key.path() +
                                       "\\" + value.name);
      }
    }
  }
  return WriteFileAtomically(*registry_->env_, registry_->path_, document_.Serialize());
}

}  // namespace cw
