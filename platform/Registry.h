#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/Env.h"
#include "platform/RegistryDocument.h"

namespace cw {

// The machine settings, kept in one REGEDIT4 text file shared by every program of
// the suite on this machine.
//
// Readers share one parse of the file until it changes: a program asks for many
// values while it starts, and a file of many megabytes must not be read for each.
// Other programs may change the file at any time, so every read compares the
// file's version (time, size, identity) with the one parsed. Writers go through an Edit, which
// holds an exclusive lock on a lock file beside the settings file, re-reads the newest contents,
// and replaces the file in one rename, so two programs writing at once both keep their values and a
// crash leaves the old or the new file, never a torn one.
//
// A file that cannot be read or parsed makes the registry unavailable: Load and
// BeginEdit fail, and the file is never overwritten. A missing file is an empty
// registry (no keys).
//
// Thread safety: any thread; each Edit serialises with every other writer, in
// this process or another.
class Registry {
 public:
  // REQUIRES: `env` outlives the registry.
  Registry(Env* env, std::string path);

  // The process's registry: the real file system at RegistryFilePath(), read
  // when this is first called.
  static Registry& Machine();

  const std::string& path() const { return path_; }

  // Fills `document` with the current contents; IOError or Corruption when the
  // registry is unavailable. Corruption names the file and the line.
  Status Load(RegistryDocument* document) const;
  // The current contents without a copy: the same document for every reader
  // until the file changes. Fails as Load does.
  Status Snapshot(std::shared_ptr<const RegistryDocument>* document) const;

  // Changes made to document() reach the file only through Commit. Destroying
  // an Edit without committing changes nothing and releases the lock.
  class Edit {
   public:
    RegistryDocument& document() { return document_; }
    // Writes the document. InvalidArgument, with the file untouched, when a
    // string holds a line break (the file format cannot hold one).
    Status Commit();

   private:
    friend class Registry;
    Edit(Registry* registry, std::unique_ptr<FileLock> lock)
        : registry_(registry), lock_(std::move(lock)) {}

    Registry* registry_;
    std::unique_ptr<FileLock> lock_;
    RegistryDocument document_;
  };

  // Takes the writers' lock (waiting up to a few seconds for another writer) and
  // reads the newest contents from the file itself. Busy when the lock stays held; IOError or
  // Corruption when the registry is unavailable.
  Status BeginEdit(std::unique_ptr<Edit>* edit);

 private:
  // Reads and parses the file, whatever was parsed before.
  Status ReadFresh(RegistryDocument* document) const;
  void Forget();

  Env* env_;
  std::string path_;

  // The last parse and the file version it came from; a failed parse is kept too,
  // so that a damaged file is not parsed again for each value.
  mutable std::mutex cache_mutex_;
  mutable bool cached_ = false;
  mutable FileVersion cached_version_;
  mutable Status cached_status_;
  mutable std::shared_ptr<const RegistryDocument> cached_document_;
};

}  // namespace cw
