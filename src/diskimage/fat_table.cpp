/*
 * Keeps the used part of the first FAT copy in memory and reads, follows and changes cluster
 * entries there. load() must succeed before anything else is called, since it sizes both the bytes
 * and the flags for changed sectors. set() touches only memory and marks sectors; writeChanges()
 * brings the marked ones to the disk. get() and set() do not check the cluster number, so callers
 * keep it within lastCluster(), as chain() does before each lookup.
 */
#include "diskimage/fat_table.h"

#include <algorithm>

#include "diskimage/little_endian.h"

namespace tarv::diskimage {

DiskError FatTable::load(const FatVolume& volume) {
  layout_ = volume.layout();
  // Whole sectors are loaded, so that writeChanges() can write whole sectors back.
  const std::uint32_t sectors = (layout_.usedFatBytes() + layout_.sectorSize - 1) / layout_.sectorSize;
  bytes_.assign(std::size_t{sectors} * layout_.sectorSize, 0);
  changed_.assign(sectors, false);
  return volume.read(volume.fatOffset(0), bytes_);
}

std::uint32_t FatTable::get(std::uint32_t cluster) const {
  if (layout_.fatBits == 12) {
    // Two FAT12 entries share three bytes. Cluster 4 is the low 12 bits of the pair at byte 6,
    // cluster 5 the high 12 bits of the pair at byte 7.
    const std::uint16_t pair = get16(bytes_, cluster + cluster / 2);
    return (cluster & 1) != 0 ? pair >> 4 : pair & 0xFFFu;
  }
  return get16(bytes_, std::size_t{cluster} * 2);
}

void FatTable::set(std::uint32_t cluster, std::uint32_t value) {
  std::size_t at = 0;
  if (layout_.fatBits == 12) {
    at = cluster + cluster / 2;
    const std::uint16_t pair = get16(bytes_, at);
    const std::uint16_t v = value & 0xFFFu;
    // The four bits of the neighbouring entry are kept: writing ABC over the pair 1234 gives 1ABC
    // for an even cluster and ABC4 for an odd one.
    put16(bytes_, at, static_cast<std::uint16_t>((cluster & 1) != 0 ? (pair & 0x000Fu) | (v << 4) : (pair & 0xF000u) | v));
  } else {
    at = std::size_t{cluster} * 2;
    put16(bytes_, at, static_cast<std::uint16_t>(value));
  }
  // A FAT12 entry may straddle two sectors.
  changed_[at / layout_.sectorSize] = true;
  // With 512-byte sectors cluster 341 starts at byte 511, so sectors 0 and 1 are both marked.
  changed_[(at + 1) / layout_.sectorSize] = true;
}

DiskError FatTable::chain(std::uint32_t first, const std::string& owner, std::vector<std::uint32_t>& clusters) const {
  clusters.clear();
  std::vector<bool> seen(std::size_t{layout_.lastCluster()} + 1, false);
  std::uint32_t cluster = first;
  for (;;) {
    if (cluster < 2 || cluster > layout_.lastCluster()) {
      const std::string from = clusters.empty() ? "starts at" : "leads from cluster " + std::to_string(clusters.back()) + " to";
      return diskError(errors::kBadDisk, "the chain of " + owner + " " + from + " cluster " + std::to_string(cluster) +
                                             ", outside the volume's clusters 2 to " +
                                             std::to_string(layout_.lastCluster()));
    }
    // Without this check a looping chain would never end.
    if (seen[cluster]) {
      return diskError(errors::kBadDisk,
                       "the chain of " + owner + " comes back to its cluster " + std::to_string(cluster));
    }
    seen[cluster] = true;
    clusters.push_back(cluster);
    const std::uint32_t next = get(cluster);
    if (isEnd(next)) return {};
    // End marks have already returned above, so only FF0 to FF7 (FFF0 to FFF7 in FAT16) are
    // refused here besides zero.
    if (next == 0 || next >= (layout_.fatBits == 12 ? 0xFF0u : 0xFFF0u)) {
      return diskError(errors::kBadDisk, "the chain of " + owner + " meets cluster " + std::to_string(cluster) +
                                             " marked " + hex(next) + (next == 0 ? " (free)" : " (reserved or bad)"));
    }
    cluster = next;
  }
}

// The list is shorter than `count` when the volume is too full. Nothing is reserved: until set()
// marks them, another call finds the same clusters.
std::vector<std::uint32_t> FatTable::freeClusters(std::size_t count) const {
  std::vector<std::uint32_t> found;
  for (std::uint32_t c = 2; c <= layout_.lastCluster() && found.size() < count; ++c) {
    if (isFree(c)) found.push_back(c);
  }
  return found;
}

DiskError FatTable::writeChanges(const FatVolume& volume) {
  const std::size_t sectorSize = layout_.sectorSize;
  for (std::uint32_t k = 0; k < layout_.fatCount; ++k) {
    for (std::size_t s = 0; s < changed_.size();) {
      if (!changed_[s]) {
        ++s;
        continue;
      }
      // With sectors 2, 3 and 5 changed, one write covers 2 and 3 and another covers 5.
      std::size_t end = s;
      while (end < changed_.size() && changed_[end]) ++end;
      const std::span<const std::uint8_t> run(bytes_.data() + s * sectorSize, (end - s) * sectorSize);
      if (DiskError e = volume.write(volume.fatOffset(k) + s * sectorSize, run)) return e;
      s = end;
    }
  }
  // Cleared only once all copies are written; after an error the flags remain, and the next call
  // writes those sectors to each copy again.
  std::fill(changed_.begin(), changed_.end(), false);
  return {};
}

}  // namespace tarv::diskimage
