#pragma once
// Every file of one name anywhere in a volume's directory tree.

#include <string>
#include <vector>

#include "diskimage/disk_error.h"
#include "diskimage/dos_name.h"
#include "diskimage/fat_table.h"
#include "diskimage/fat_volume.h"

namespace tarv::diskimage {

// The deepest directory searched: DOS's 64-byte paths reach no deeper.
inline constexpr std::size_t kDeepestDirectory = 32;

// The DOS paths ("PLV_KEY.DAT", "GAME\PLV_KEY.DAT") of the files named `name`, the root
// directory's first, then each directory's in the order of its entries: no error, or
// errors::kBadDisk for a directory that does not hold together, that leads back to one the
// search has been through, or that lies deeper than DOS reaches.
DiskError findFilesNamed(const FatVolume& volume, const FatTable& table, const PackedName& name,
                         std::vector<std::string>& paths);

}  // namespace tarv::diskimage
