#pragma once
// A volume's file allocation table, as the copy DOS reads holds it (the first, or FAT32's
// copy in use): the entry of each cluster, the chains they make, and the free clusters.
// Its sectors are read when an entry in them is first asked for, each once; changes are
// kept in memory until written to every copy, as DOS writes them. On FAT32 the FSInfo
// sector's count of free clusters and its hint of the next free one are kept right, or
// marked unknown while a change is under way.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diskimage/disk_error.h"
#include "diskimage/fat/fat_volume.h"

namespace tarv::diskimage::fat {

class FatTable {
 public:
  // `volume` outlives the table.
  explicit FatTable(const FatVolume& volume);

  // The entry of `cluster` (0 to lastCluster()): no error, or the failed read.
  DiskError get(std::uint32_t cluster, std::uint32_t& value);
  DiskError set(std::uint32_t cluster, std::uint32_t value);
  // The value that ends a chain.
  std::uint32_t endOfChain() const { return layout().width.endOfChain; }
  // Whether `value`, a cluster's entry, leads on to cluster `value`; ends the chain; and
  // what it is otherwise, for a message: " (free)", " (reserved or bad)".
  bool leadsOn(std::uint32_t value) const { return layout().width.isCluster(value); }
  bool endsChain(std::uint32_t value) const { return layout().width.isEnd(value); }
  static std::string markedAs(std::uint32_t value) { return value == 0 ? " (free)" : " (reserved or bad)"; }

  // The clusters of the chain from cluster `first`, in order: no error, or errors::kBadDisk when it
  // meets a free, reserved or bad cluster, leaves the volume, or comes back to a cluster of
  // its own. `owner` names what the chain holds, for the message.
  DiskError chain(std::uint32_t first, const std::string& owner, std::vector<std::uint32_t>& clusters);
  // Up to `count` free clusters, the lowest first.
  DiskError freeClusters(std::size_t count, std::vector<std::uint32_t>& found);

  // Writes the sectors set() changed to every FAT copy (or FAT32's one in use), the first
  // copy first, each run of changed sectors in one write; then nothing counts as changed.
  // Before the first change reaches the volume, FSInfo's count is marked unknown, flushed.
  DiskError writeChanges();
  // After the last change: FSInfo's count of free clusters, less those set() took and
  // plus those it freed, and its hint at the last one taken; unchanged when nothing changed.
  DiskError settleFreeCount();

  // Forgets what was read and changed, so that the next entry asked for is read anew.
  void forget();

 private:
  const FatLayout& layout() const { return volume_->layout(); }
  DiskError load(std::uint64_t firstByte, std::uint64_t lastByte);
  DiskError readFsInfo(std::vector<std::uint8_t>& sector, bool& valid) const;

  const FatVolume* volume_;
  std::uint64_t size_ = 0;  // bytes of the FAT held: its used entries, whole sectors
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::vector<bool> loaded_;   // one per sector of bytes_
  std::vector<bool> changed_;  // one per sector of bytes_
  // Clusters set() took (free before) and gave back, and the last one taken.
  std::int64_t taken_ = 0;
  std::uint32_t lastTaken_ = 0;
  bool freeCountUnknown_ = false;  // marked so on the volume by this table
  std::uint32_t freeCountBefore_ = 0;
  std::uint32_t hintBefore_ = 0;
};

}  // namespace tarv::diskimage::fat
