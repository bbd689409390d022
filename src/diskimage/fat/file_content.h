#pragma once
// A file's content: the first `size` bytes of its cluster chain.

#include <cstdint>
#include <string>
#include <vector>

#include "diskimage/disk_error.h"
#include "diskimage/fat/directory_entry.h"
#include "diskimage/fat/open_volume.h"

namespace tarv::diskimage::fat {

// The clusters of the file of `entry`, reached as `path`: no error, or errors::kBadDisk when its
// chain does not hold together or holds fewer bytes than its size (none for an empty file
// that has no cluster).
DiskError fileClusters(OpenVolume& volume, const DirectoryEntry& entry,
                       const std::string& path, std::vector<std::uint32_t>& clusters);

// The file's bytes, checked as fileClusters checks them.
DiskError readFileContent(OpenVolume& volume, const DirectoryEntry& entry,
                          const std::string& path, std::string& bytes);

}  // namespace tarv::diskimage::fat
