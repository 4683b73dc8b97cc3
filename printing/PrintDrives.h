#pragma once

#include <string>
#include <vector>

namespace cw {

// The volumes a print file may go to. Where the suite's workstations choose a
// drive letter, this program chooses among the mount points of the machine; a
// print file's "drive" is the mount point its folder lies under.
//
// Thread safety: plain functions; any thread.

// The mount points of the machine's real file systems, sorted.
std::vector<std::string> MountedDrives();

// Whether the volume mounted at `drive` can take a file now: it reports a size.
bool DriveReady(const std::string& drive);

// The entry of `drives` that holds `folder`: the longest mount point the folder
// lies under, a whole path component at a time ("/srv" holds "/srv/data", not
// "/srvx"). Empty when none does.
std::string DriveOfFolder(const std::string& folder, const std::vector<std::string>& drives);

}  // namespace cw
