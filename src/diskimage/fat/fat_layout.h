#pragma once
// A FAT12, FAT16 or FAT32 volume's layout as its boot sector gives it, checked to hold
// together: the reserved sectors, the FAT copies, on FAT12 and FAT16 the root directory's
// fixed area, then the data clusters from cluster 2 (on FAT32 the root directory is a chain
// of them). Old boot sectors (no 55 AA, no extended fields) are read as well.
//
// The kind is the boot sector's: FAT32 where its 16-bit count of sectors per FAT is 0 and
// the 32-bit one is given, as Windows 95 OSR2 and 98 write it and as dosfstools and mtools
// read it; else FAT12 or FAT16 by the count of clusters, as DOS decides.

#include <cstdint>
#include <span>

#include "diskimage/disk_error.h"
#include "diskimage/fat/fat_width.h"

namespace tarv::diskimage::fat {

// The bytes of a boot sector read to find the layout: the FAT32 fields end at 0x34.
inline constexpr std::size_t kBootSectorFields = 0x40;

struct FatLayout {
  std::uint32_t sectorSize = 0;  // the volume's logical sector, 512, 1024 or 2048 bytes
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t reservedSectors = 0;
  std::uint32_t fatCount = 0;
  std::uint32_t rootEntries = 0;  // FAT12 and FAT16; 0 on FAT32
  std::uint64_t totalSectors = 0;
  std::uint32_t sectorsPerFat = 0;
  // FAT32's own: the root directory's first cluster; the FSInfo sector (0: none); the one
  // FAT copy in use when the copies are not kept the same (FAT32's flags may say so).
  std::uint32_t rootCluster = 0;
  std::uint32_t fsInfoSector = 0;
  std::uint32_t activeFat = 0;
  bool mirrored = true;
  // Worked out from the above.
  std::uint64_t rootStart = 0;  // in sectors from the volume's start
  std::uint64_t dataStart = 0;
  std::uint32_t clusterCount = 0;  // clusters 2 to clusterCount + 1
  FatWidth width;

  std::uint32_t clusterSize() const { return sectorSize * sectorsPerCluster; }
  std::uint64_t bytes() const { return totalSectors * sectorSize; }
  std::uint32_t lastCluster() const { return clusterCount + 1; }
  // The bytes of one FAT copy that hold an entry of a cluster of the volume.
  std::uint64_t usedFatBytes() const { return width.bytesFor(std::uint64_t{clusterCount} + 2); }
  // The root directory is a chain of clusters, not an area of its own.
  bool rootIsChain() const { return rootCluster != 0; }
};

// Whether `bootSector` starts as a FAT boot sector does (a jump, EB xx 90 or E9 xx xx),
// so that it is worth checking; a partition of another system does not.
bool looksLikeFatBootSector(std::span<const std::uint8_t> bootSector);

// The layout of the volume whose boot sector starts with `bootSector` (at least
// kBootSectorFields bytes), in `room` bytes of the disk: no error, or errors::kBadDisk with the
// value that does not hold together.
DiskError readFatLayout(std::span<const std::uint8_t> bootSector, std::uint64_t room, FatLayout& layout);

}  // namespace tarv::diskimage::fat
