#pragma once
// A FAT12 or FAT16 volume's layout as its boot sector gives it, checked to hold together:
// the reserved sectors, the FAT copies, the root directory, then the data clusters from
// cluster 2. Old boot sectors (no 55 AA, no extended fields) are read as well.

#include <cstdint>
#include <span>

#include "diskimage/disk_error.h"

namespace tarv::diskimage {

// The bytes of a boot sector read to find the layout.
inline constexpr std::size_t kBootSectorFields = 0x24;

struct FatLayout {
  std::uint32_t sectorSize = 0;  // the volume's logical sector, 512, 1024 or 2048 bytes
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t reservedSectors = 0;
  std::uint32_t fatCount = 0;
  std::uint32_t rootEntries = 0;
  std::uint64_t totalSectors = 0;
  std::uint32_t sectorsPerFat = 0;
  // Worked out from the above.
  std::uint64_t rootStart = 0;  // in sectors from the volume's start
  std::uint64_t dataStart = 0;
  std::uint32_t clusterCount = 0;  // clusters 2 to clusterCount + 1
  int fatBits = 0;                 // 12 or 16

  std::uint32_t clusterSize() const { return sectorSize * sectorsPerCluster; }
  std::uint64_t bytes() const { return totalSectors * sectorSize; }
  std::uint32_t lastCluster() const { return clusterCount + 1; }
  // The bytes of one FAT copy that hold an entry of a cluster of the volume.
  std::uint32_t usedFatBytes() const { return fatBits == 12 ? ((clusterCount + 2) * 3 + 1) / 2 : (clusterCount + 2) * 2; }
};

// Whether `bootSector` starts as a FAT boot sector does (a jump, EB xx 90 or E9 xx xx),
// so that it is worth checking; a partition of another system does not.
bool looksLikeFatBootSector(std::span<const std::uint8_t> bootSector);

// The layout of the volume whose boot sector starts with `bootSector` (at least
// kBootSectorFields bytes), in `room` bytes of the disk: no error, or errors::kBadDisk with the
// value that does not hold together.
DiskError readFatLayout(std::span<const std::uint8_t> bootSector, std::uint64_t room, FatLayout& layout);

}  // namespace tarv::diskimage
