#include "diskimage/fat/cluster_owners.h"

#include <string>
#include <vector>

#include "diskimage/fat/directory_tree.h"

namespace tarv::diskimage::fat {

namespace {

class Owners {
 public:
  explicit Owners(OpenVolume& volume)
      : volume_(volume), ownerOf_(std::size_t{volume.layout().lastCluster()} + 1, kNobody) {}

  // The clusters of a chain, which its reading checked to be one.
  DiskError claim(const std::vector<std::uint32_t>& clusters, const std::string& owner) {
    const auto index = static_cast<std::uint32_t>(names_.size());
    names_.push_back(owner);
    for (const std::uint32_t c : clusters) {
      if (DiskError e = take(c, index)) return e;
    }
    return {};
  }

  // A file's chain, as FatTable::chain checks it.
  DiskError claimChain(std::uint32_t first, const std::string& owner) {
    std::vector<std::uint32_t> clusters;
    if (DiskError e = volume_.table().chain(first, owner, clusters)) return e;
    return claim(clusters, owner);
  }

 private:
  static constexpr std::uint32_t kNobody = 0xFFFFFFFF;

  DiskError take(std::uint32_t cluster, std::uint32_t index) {
    const std::uint32_t before = ownerOf_[cluster];
    if (before == kNobody) {
      ownerOf_[cluster] = index;
      return {};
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

}  // namespace tarv::diskimage::fat
