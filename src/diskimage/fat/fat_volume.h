#pragma once
// One FAT volume on the disk: where its FAT copies, root directory and clusters lie, and
// its bytes read and written at volume offsets, never beyond the volume.

#include <cstdint>
#include <span>

#include "diskimage/disk_error.h"
#include "diskimage/disk_view.h"
#include "diskimage/fat/fat_layout.h"

namespace tarv::diskimage::fat {

class FatVolume {
 public:
  FatVolume() = default;

  // Reads and checks the boot sector of the volume at byte `start` of `disk`, with `room`
  // bytes of the disk for it: no error, or errors::kBadDisk (also when it does not look like a FAT
  // boot sector at all).
  DiskError open(const DiskView& disk, std::uint64_t start, std::uint64_t room);

  const FatLayout& layout() const { return layout_; }
  std::uint64_t start() const { return start_; }

  std::uint64_t fatOffset(std::uint32_t copy) const {
    return (layout_.reservedSectors + std::uint64_t{copy} * layout_.sectorsPerFat) * layout_.sectorSize;
  }
  // The root directory's fixed area (FAT12, FAT16; FAT32's is a chain of clusters).
  std::uint64_t rootOffset() const { return layout_.rootStart * layout_.sectorSize; }
  std::uint64_t rootBytes() const { return std::uint64_t{layout_.rootEntries} * 32; }
  std::uint64_t sectorOffset(std::uint32_t sector) const { return std::uint64_t{sector} * layout_.sectorSize; }
  // The first byte of cluster `cluster` (2 to lastCluster()).
  std::uint64_t clusterOffset(std::uint32_t cluster) const {
    return (layout_.dataStart + std::uint64_t{cluster - 2} * layout_.sectorsPerCluster) * layout_.sectorSize;
  }

  // The volume's bytes at `offset` from its start; a range outside the volume is refused
  // with errors::kBadDisk.
  DiskError read(std::uint64_t offset, std::span<std::uint8_t> into) const;
  DiskError write(std::uint64_t offset, std::span<const std::uint8_t> bytes) const;
  DiskError flush() const { return disk_.flush(); }

 private:
  DiskError checkInside(std::uint64_t offset, std::uint64_t count) const;

  DiskView disk_;
  std::uint64_t start_ = 0;
  FatLayout layout_;
};

}  // namespace tarv::diskimage::fat
