#pragma once
// One owner per cluster, as fsck.fat checks a volume: every chain on it, each directory's
// and each file's, walked once, and no cluster in two of them. Two chains that share a
// cluster (a cross-link) would lose one file when a write frees the other's clusters and
// the next write takes them, so a write is refused before it changes anything.

#include "diskimage/disk_error.h"
#include "diskimage/fat/open_volume.h"

namespace tarv::diskimage::fat {

// No error; or errors::kBadDisk for a cluster two chains share, naming both, for a chain that
// meets a free, reserved or bad cluster, leaves the volume or comes back to itself (its
// free cluster could be taken for another chain), and for what walkTree refuses.
DiskError checkOneOwnerPerCluster(OpenVolume& volume);

}  // namespace tarv::diskimage::fat
