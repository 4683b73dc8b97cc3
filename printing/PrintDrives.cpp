/*
 * Lists the machine's mounted volumes through QStorageInfo, tells whether one can take a file now,
 * and maps a folder to the volume that holds it. DriveOfFolder compares whole path components
 * through LiesUnder, so its drive list should be the one MountedDrives built, whose entries are
 * root paths in the same byte form.
 */
#include "printing/PrintDrives.h"

#include <QStorageInfo>
#include <algorithm>

namespace cw {
namespace {

// Paths go to the file system as the bytes the program holds, as Env passes them.
QString SystemPath(const std::string& path) {
  return QString::fromLocal8Bit(path);
}

// True when the folder equals the drive or goes on past it at a separator. A drive ending in '/',
// such as the root "/", matches any folder that starts with it. Example: drive "/srv" and folder
// "/srvx" give folder[4] == 'x', so false.
bool LiesUnder(const std::string& folder, const std::string& drive) {
  if (drive.empty() || !folder.starts_with(drive)) return false;
  return folder.size() == drive.size() || drive.back() == '/' || folder[drive.size()] == '/';
}

}  // namespace

std::vector<std::string> MountedDrives() {
  std::vector<std::string> drives;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid()) drives.push_back(volume.rootPath().toLocal8Bit().toStdString());
  }
  // unique only drops neighbours, so sorting first removes every repeated root path.
  std::sort(drives.begin(), drives.end());
  drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
  return drives;
}

bool DriveReady(const std::string& drive) {
  const QStorageInfo volume(SystemPath(drive));
  // A volume that reports zero total bytes counts as not ready.
  return volume.isValid() && volume.isReady() && volume.bytesTotal() > 0;
}

std::string DriveOfFolder(const std::string& folder, const std::vector<std::string>& drives) {
  std::string best;
  for (const std::string& drive : drives) {
    // The longest match wins: with "/" and "/srv" listed, "/srv/data" gets "/srv". best starts
    // empty, so no match returns empty.
    if (LiesUnder(folder, drive) && drive.size() > best.size()) best = drive;
  }
  return best;
}

}  // namespace cw
