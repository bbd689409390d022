#include "diskimage/cluster_owners.h"

#include <string>
#include <vector>

#include "diskimage/directory_tree.h"

namespace tarv::diskimage {

namespace {

class Owners {
 public:
  explicit Owners(OpenVolume& volume)
      : volume_(volume), ownerOf_(std::size_t{volume.layout().lastCluster()} + 1, kNobody) {}

  // The clusters of a directory, which its reading checked to be a chain.
  DiskError claim(const std::vector<std::uint32_t>& clusters, const std::string& owner) {
    const auto index = static_cast<std::uint32_t>(names_.size());
    names_.push_back(owner);
    for (const std::uint32_t c : clusters) {
      if (DiskError e = take(c, index)) return e;
    }
    return {};
  }

  // A file's chain, followed here so that the owners themselves find a loop.
  DiskError claimChain(std::uint32_t first, const std::string& owner) {
    const auto index = static_cast<std::uint32_t>(names_.size());
    names_.push_back(owner);
    FatTable& table = volume_.table();
    const std::uint32_t lastCluster = volume_.layout().lastCluster();
    std::uint32_t cluster = first;
    for (std::uint32_t steps = 0; steps <= volume_.layout().clusterCount; ++steps) {
      if (cluster < 2 || cluster > lastCluster) {
        return diskError(errors::kBadDisk, "the chain of " + owner + " leads to cluster " + std::to_string(cluster) +
                                               ", outside the volume's clusters 2 to " + std::to_string(lastCluster));
      }
      if (DiskError e = take(cluster, index)) return e;
      std::uint32_t next = 0;
      if (DiskError e = table.get(cluster, next)) return e;
      if (table.endsChain(next)) return {};
      if (!table.leadsOn(next)) {
        return diskError(errors::kBadDisk, "the chain of " + owner + " meets cluster " + std::to_string(cluster) +
                                               " marked " + hex(next) + FatTable::markedAs(next));
      }
      cluster = next;
    }
    return diskError(errors::kBadDisk, "the chain of " + owner + " is longer than the volume has clusters");
  }

 private:
  static constexpr std::uint32_t kNobody = 0xFFFFFFFF;

  DiskError take(std::uint32_t cluster, std::uint32_t index) {
    const std::uint32_t before = ownerOf_[cluster];
    if (before == kNobody) {
      ownerOf_[cluster] = index;
      return {};
    }
    if (before == index) {
      return diskError(errors::kBadDisk, "the chain of " + names_[index] + " comes back to its cluster " +
                                             std::to_string(cluster));
    }
    return diskError(errors::kBadDisk, names_[before] + " and " + names_[index] + " share cluster " +
                                           std::to_string(cluster) +
                                           " (a cross-link, which chkdsk or fsck.fat mends): nothing is written");
  }

  OpenVolume& volume_;
  std::vector<std::uint32_t> ownerOf_;
  std::vector<std::string> names_;
};

}  // namespace

DiskError checkOneOwnerPerCluster(OpenVolume& volume) {
  Owners owners(volume);
  return walkTree(volume, [&](const Directory& directory) -> DiskError {
    if (DiskError e = owners.claim(directory.clusters, directory.path.empty() ? "the root directory"
                                                                               : quoted(directory.path))) {
      return e;
    }
    for (const DirectoryEntry* entry : directory.live()) {
      if (entry->isDirectory() || entry->isLabel() || entry->firstCluster() == 0) continue;
      if (DiskError e = owners.claimChain(entry->firstCluster(), quoted(pathIn(directory, entry->name())))) return e;
    }
    return {};
  });
}

}  // namespace tarv::diskimage
