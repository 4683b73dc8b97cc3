/*
 * Checks `DriveOfFolder`, which picks from a list of mount points the longest one that holds a
 * given folder, matching whole path parts only.
 */
#include <gtest/gtest.h>

#include "printing/PrintDrives.h"

namespace cw {
namespace {

struct DriveCase {
  const char* folder;
  const char* drive;
};

TEST(PrintDrivesTest, FolderLiesOnTheLongestMountPointAboveIt) {
  const std::vector<std::string> drives = {"/", "/srv", "/srv/cw", "/media/usb/"};
  // `/srv/cwx` does not lie under `/srv/cw` and `/srvx` does not lie under `/srv`, since the match
  // ends only at a slash; a listed trailing slash is returned as listed.
  const DriveCase cases[] = {
      {"/srv/cw/reports", "/srv/cw"},    {"/srv/cw", "/srv/cw"},
      {"/srv/cwx/reports", "/srv"},      {"/srvx", "/"},
      {"/media/usb/out", "/media/usb/"}, {"/home/user", "/"},
  };
  for (const DriveCase& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(DriveOfFolder(c.folder, drives), c.drive);
  }
  // A folder under none of the mount points gives an empty string.
  EXPECT_EQ(DriveOfFolder("/srv/cw", {"/media"}), "");
}

}  // namespace
}  // namespace cw
