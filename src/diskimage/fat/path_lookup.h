#pragma once
// Following a DOS path from a volume's root directory, as DOS does.

#include <vector>

#include "diskimage/disk_error.h"
#include "diskimage/fat/directory_entry.h"
#include "diskimage/fat/fat_directory.h"
#include "diskimage/fat/open_volume.h"
#include "diskimage/short_name.h"

namespace tarv::diskimage::fat {

// The directory that holds the last of `names` (the root for one name): no error,
// errors::kPathNotFound when a name before the last is missing or is no directory, errors::kBadDisk for a
// directory that does not hold together.
DiskError findParentDirectory(OpenVolume& volume, const std::vector<PackedName>& names, Directory& parent);

// The entry of the file `names` leads to, in `parent`: no error; errors::kFileNotFound when the
// last name is missing; errors::kBadPathName when it is a directory or a volume label; and what
// findParentDirectory gives.
DiskError findFile(OpenVolume& volume, const std::vector<PackedName>& names, Directory& parent,
                   const DirectoryEntry*& file);

}  // namespace tarv::diskimage::fat
