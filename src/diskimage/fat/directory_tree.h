#pragma once
// A volume's directory tree, walked from the root: each directory once, the root first,
// then each subdirectory in the order of its parent's entries, its own subdirectories
// before the parent's next.

#include <cstddef>
#include <functional>

#include "diskimage/disk_error.h"
#include "diskimage/fat/fat_directory.h"
#include "diskimage/fat/open_volume.h"

namespace tarv::diskimage::fat {

// The deepest directory walked: DOS's 64-byte paths reach no deeper.
inline constexpr std::size_t kDeepestDirectory = 32;

// Calls `visit` with each directory, and ends at the first error it gives: no error, or
// errors::kBadDisk for a directory that does not hold together, that has no cluster of its
// own, that leads back to one the walk has been through, or that lies deeper than DOS
// reaches.
DiskError walkTree(OpenVolume& volume, const std::function<DiskError(const Directory&)>& visit);

}  // namespace tarv::diskimage::fat
