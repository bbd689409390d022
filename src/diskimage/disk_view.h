#pragma once
// The disk as one run of bytes: its sectors in order (cylinder by cylinder, head by head,
// sector by sector), wherever the container keeps them and whatever it keeps around them.
// A read or a write never reaches a byte of the image outside the sectors.

#include <cstdint>
#include <span>
#include <vector>

#include "diskimage/block_device.h"
#include "diskimage/disk_error.h"

namespace tarv::diskimage {

class DiskView {
 public:
  DiskView() = default;
  // `sectorCount` sectors one after another from byte `start` of the device.
  static DiskView contiguous(BlockDevice& device, std::uint64_t start, std::uint32_t sectorSize,
                             std::uint64_t sectorCount);
  // Sector n at byte sectorStarts[n] of the device.
  static DiskView mapped(BlockDevice& device, std::uint32_t sectorSize, std::vector<std::uint64_t> sectorStarts);

  std::uint32_t sectorSize() const { return sectorSize_; }
  std::uint64_t size() const { return sectorCount_ * sectorSize_; }
  bool holds(std::uint64_t offset, std::uint64_t count) const { return offset <= size() && count <= size() - offset; }

  // The disk's bytes at `offset`; a range past the disk's end is refused with errors::kBadDisk.
  DiskError read(std::uint64_t offset, std::span<std::uint8_t> into) const;
  DiskError write(std::uint64_t offset, std::span<const std::uint8_t> bytes) const;
  DiskError flush() const;

 private:
  // Where the disk's byte `offset` is on the device, and how many bytes from there on
  // belong to the same sector.
  std::uint64_t deviceOffset(std::uint64_t offset) const;
  std::uint64_t restOfSector(std::uint64_t offset) const;

  BlockDevice* device_ = nullptr;
  std::uint32_t sectorSize_ = 512;
  std::uint64_t sectorCount_ = 0;
  std::uint64_t start_ = 0;
  std::vector<std::uint64_t> sectorStarts_;  // empty: contiguous from start_
};

}  // namespace tarv::diskimage
