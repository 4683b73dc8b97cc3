#pragma once

#include <string>

namespace cw::testing {

// A fresh folder on the real file system, removed with everything in it when the
// object goes away. For tests that need real files (other processes, locks, SQLite).
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace cw::testing
