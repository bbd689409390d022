#include "diskimage/fat/fat_table.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "diskimage/little_endian.h"

namespace tarv::diskimage::fat {

namespace {

// The sectors read at once when an entry is asked for: a FAT is mostly read in order.
constexpr std::uint64_t kSectorsAtOnce = 16;

// FSInfo: two signatures, the count of free clusters and the hint, then a third signature.
constexpr std::uint32_t kFsInfoLead = 0x41615252;
constexpr std::uint32_t kFsInfoMiddle = 0x61417272;
constexpr std::uint32_t kFsInfoTrail = 0xAA550000;
constexpr std::size_t kFreeCountAt = 488;
constexpr std::size_t kNextFreeAt = 492;
constexpr std::uint32_t kUnknown = 0xFFFFFFFF;

}  // namespace

FatTable::FatTable(const FatVolume& volume) : volume_(&volume) { forget(); }

void FatTable::forget() {
  const std::uint32_t sectorSize = layout().sectorSize;
  const std::uint64_t sectors = sectorSize == 0 ? 0 : (layout().usedFatBytes() + sectorSize - 1) / sectorSize;
  size_ = sectors * sectorSize;
  bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size_));
  loaded_.assign(static_cast<std::size_t>(sectors), false);
  changed_.assign(static_cast<std::size_t>(sectors), false);
  taken_ = 0;
  lastTaken_ = 0;
  freeCountUnknown_ = false;
}

DiskError FatTable::load(std::uint64_t firstByte, std::uint64_t lastByte) {
  const std::uint32_t sectorSize = layout().sectorSize;
  const std::size_t last = static_cast<std::size_t>(lastByte / sectorSize);
  for (std::size_t s = static_cast<std::size_t>(firstByte / sectorSize); s <= last; ++s) {
    if (loaded_[s]) continue;
    // A run of sectors not read yet, from s on.
    std::size_t end = s + 1;
    while (end < loaded_.size() && end - s < kSectorsAtOnce && !loaded_[end]) ++end;
    const std::span<std::uint8_t> into(bytes_.get() + s * sectorSize, (end - s) * sectorSize);
    if (DiskError e = volume_->read(volume_->fatOffset(layout().activeFat) + std::uint64_t{s} * sectorSize, into)) return e;
    std::fill(loaded_.begin() + static_cast<std::ptrdiff_t>(s), loaded_.begin() + static_cast<std::ptrdiff_t>(end), true);
  }
  return {};
}

DiskError FatTable::get(std::uint32_t cluster, std::uint32_t& value) {
  value = 0;
  const FatWidth& w = layout().width;
  if (DiskError e = load(w.firstByteOf(cluster), w.lastByteOf(cluster))) return e;
  value = w.entryIn({bytes_.get(), static_cast<std::size_t>(size_)}, cluster);
  return {};
}

DiskError FatTable::set(std::uint32_t cluster, std::uint32_t value) {
  std::uint32_t old = 0;
  if (DiskError e = get(cluster, old)) return e;
  const FatWidth& w = layout().width;
  w.putEntry({bytes_.get(), static_cast<std::size_t>(size_)}, cluster, value);
  if (old == 0 && value != 0) {
    ++taken_;
    lastTaken_ = cluster;
  } else if (old != 0 && value == 0) {
    --taken_;
  }
  const std::uint32_t sectorSize = layout().sectorSize;
  // A FAT12 entry may straddle two sectors.
  changed_[static_cast<std::size_t>(w.firstByteOf(cluster) / sectorSize)] = true;
  changed_[static_cast<std::size_t>(w.lastByteOf(cluster) / sectorSize)] = true;
  return {};
}

DiskError FatTable::chain(std::uint32_t first, const std::string& owner, std::vector<std::uint32_t>& clusters) {
  clusters.clear();
  const std::uint32_t lastCluster = layout().lastCluster();
  std::unordered_set<std::uint32_t> seen;
  std::uint32_t cluster = first;
  // No chain is longer than the volume has clusters: the walk ends there even where a
  // loop went unseen.
  while (clusters.size() <= layout().clusterCount) {
    if (cluster < 2 || cluster > lastCluster) {
      const std::string from = clusters.empty() ? "starts at" : "leads from cluster " + std::to_string(clusters.back()) + " to";
      return diskError(errors::kBadDisk, "the chain of " + owner + " " + from + " cluster " + std::to_string(cluster) +
                                             ", outside the volume's clusters 2 to " + std::to_string(lastCluster));
    }
    if (!seen.insert(cluster).second) {
      return diskError(errors::kBadDisk, "the chain of " + owner + " comes back to its cluster " + std::to_string(cluster));
    }
    clusters.push_back(cluster);
    std::uint32_t next = 0;
    if (DiskError e = get(cluster, next)) return e;
    if (endsChain(next)) return {};
    if (!leadsOn(next)) {
      return diskError(errors::kBadDisk, "the chain of " + owner + " meets cluster " + std::to_string(cluster) +
                                             " marked " + hex(next) + markedAs(next));
    }
    cluster = next;
  }
  return diskError(errors::kBadDisk, "the chain of " + owner + " is longer than the volume's " +
                                         std::to_string(layout().clusterCount) + " clusters");
}

DiskError FatTable::freeClusters(std::size_t count, std::vector<std::uint32_t>& found) {
  found.clear();
  for (std::uint32_t c = 2; c <= layout().lastCluster() && found.size() < count; ++c) {
    std::uint32_t value = 0;
    if (DiskError e = get(c, value)) return e;
    if (value == 0) found.push_back(c);
  }
  return {};
}

DiskError FatTable::readFsInfo(std::vector<std::uint8_t>& sector, bool& valid) const {
  valid = false;
  if (layout().fsInfoSector == 0) return {};
  sector.assign(layout().sectorSize, 0);
  if (DiskError e = volume_->read(volume_->sectorOffset(layout().fsInfoSector), sector)) return e;
  valid = get32(sector, 0) == kFsInfoLead && get32(sector, 484) == kFsInfoMiddle && get32(sector, 508) == kFsInfoTrail;
  return {};
}

DiskError FatTable::writeChanges() {
  if (std::find(changed_.begin(), changed_.end(), true) == changed_.end()) return {};
  if (!freeCountUnknown_) {
    std::vector<std::uint8_t> fsInfo;
    bool valid = false;
    if (DiskError e = readFsInfo(fsInfo, valid)) return e;
    if (valid && get32(fsInfo, kFreeCountAt) != kUnknown) {
      // Until the change is whole, the count is to be counted anew by whoever reads it.
      freeCountBefore_ = get32(fsInfo, kFreeCountAt);
      hintBefore_ = get32(fsInfo, kNextFreeAt);
      std::array<std::uint8_t, 4> unknown{};
      put32(unknown, 0, kUnknown);
      if (DiskError e = volume_->write(volume_->sectorOffset(layout().fsInfoSector) + kFreeCountAt, unknown)) return e;
      // On the disk before any FAT sector that makes the old count wrong.
      if (DiskError e = volume_->flush()) return e;
      freeCountUnknown_ = true;
    }
  }
  const std::size_t sectorSize = layout().sectorSize;
  for (std::uint32_t k = 0; k < layout().fatCount; ++k) {
    if (!layout().mirrored && k != layout().activeFat) continue;
    for (std::size_t s = 0; s < changed_.size();) {
      if (!changed_[s]) {
        ++s;
        continue;
      }
      std::size_t end = s;
      while (end < changed_.size() && changed_[end]) ++end;
      const std::span<const std::uint8_t> run(bytes_.get() + s * sectorSize, (end - s) * sectorSize);
      if (DiskError e = volume_->write(volume_->fatOffset(k) + s * sectorSize, run)) return e;
      s = end;
    }
  }
  std::fill(changed_.begin(), changed_.end(), false);
  return {};
}

DiskError FatTable::settleFreeCount() {
  if (!freeCountUnknown_) return {};
  const std::int64_t count = std::int64_t{freeCountBefore_} - taken_;
  // A count that was wrong before the change stays unknown rather than wrong again.
  if (count < 0 || count > layout().clusterCount) return {};
  std::array<std::uint8_t, 8> fields{};
  put32(fields, 0, static_cast<std::uint32_t>(count));
  put32(fields, 4, lastTaken_ != 0 ? lastTaken_ : hintBefore_);
  if (DiskError e = volume_->write(volume_->sectorOffset(layout().fsInfoSector) + kFreeCountAt, fields)) return e;
  freeCountUnknown_ = false;
  taken_ = 0;
  return {};
}

}  // namespace tarv::diskimage::fat
