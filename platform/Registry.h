#pragma once

#include <memory>
#include <string>

#include "platform/Env.h"
#include "platform/RegistryDocument.h"

namespace cw {

// The machine settings, kept in one REGEDIT4 text file shared by every program of
// the suite on this machine.
//
// Readers parse the whole file on each Load: it is small and other programs may
// change it at any time. Writers go through an Edit, which holds an exclusive lock
// on a lock file beside the settings file, re-reads the newest contents, and
// replaces the file in one rename, so two programs writing at once both keep their
// values and a crash leaves the old or the new file, never a torn one.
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
  // registry is unavailable.
  Status Load(RegistryDocument* document) const;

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
  // loads the newest contents. Busy when the lock stays held; IOError or
  // Corruption when the registry is unavailable.
  Status BeginEdit(std::unique_ptr<Edit>* edit);

 private:
  Env* env_;
  std::string path_;
};

}  // namespace cw
