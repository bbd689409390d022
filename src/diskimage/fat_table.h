#pragma once
// A volume's file allocation table, FAT12 or FAT16, as its first copy holds it (the one
// DOS reads): the entry of each cluster, the chains they make, and the free clusters.
// Changes are kept in memory until written to every copy, as DOS writes them.

#include <cstdint>
#include <string>
#include <vector>

#include "diskimage/disk_error.h"
#include "diskimage/fat_volume.h"

namespace tarv::diskimage {

class FatTable {
 public:
  // Reads the first copy's sectors that hold the volume's entries.
  DiskError load(const FatVolume& volume);

  std::uint32_t get(std::uint32_t cluster) const;
  void set(std::uint32_t cluster, std::uint32_t value);
  bool isFree(std::uint32_t cluster) const { return get(cluster) == 0; }
  // The value that ends a chain.
  std::uint32_t endOfChain() const { return layout_.fatBits == 12 ? 0xFFF : 0xFFFF; }

  // The clusters of the chain from cluster `first`, in order: no error, or errors::kBadDisk when it
  // meets a free, reserved or bad cluster, leaves the volume, or comes back to a cluster of
  // its own. `owner` names what the chain holds, for the message.
  DiskError chain(std::uint32_t first, const std::string& owner, std::vector<std::uint32_t>& clusters) const;
  // Up to `count` free clusters, the lowest first.
  std::vector<std::uint32_t> freeClusters(std::size_t count) const;

  // Writes the sectors set() changed to every FAT copy, the first copy first, each run of
  // changed sectors in one write; then nothing counts as changed.
  DiskError writeChanges(const FatVolume& volume);

 private:
  bool isEnd(std::uint32_t value) const { return value >= (layout_.fatBits == 12 ? 0xFF8u : 0xFFF8u); }

  FatLayout layout_;
  std::vector<std::uint8_t> bytes_;
  std::vector<bool> changed_;  // one per sector of bytes_
};

}  // namespace tarv::diskimage
