#include "diskimage/fat/file_content.h"

#include <algorithm>

namespace tarv::diskimage::fat {

DiskError fileClusters(OpenVolume& volume, const DirectoryEntry& entry,
                       const std::string& path, std::vector<std::uint32_t>& clusters) {
  clusters.clear();
  const std::uint32_t size = entry.size();
  if (entry.firstCluster() == 0) {
    if (size == 0) return {};
    return diskError(errors::kBadDisk, quoted(path) + " is " + std::to_string(size) + " bytes long but has no cluster");
  }
  if (DiskError e = volume.table().chain(entry.firstCluster(), quoted(path), clusters)) return e;
  const std::uint64_t room = std::uint64_t{clusters.size()} * volume.layout().clusterSize();
  if (room < size) {
    return diskError(errors::kBadDisk, "the chain of " + quoted(path) + " holds " + std::to_string(clusters.size()) +
                                           " clusters (" + std::to_string(room) + " bytes), fewer than its size of " +
                                           std::to_string(size) + " bytes");
  }
  return {};
}

DiskError readFileContent(OpenVolume& volume, const DirectoryEntry& entry,
                          const std::string& path, std::string& bytes) {
  bytes.clear();
  std::vector<std::uint32_t> clusters;
  if (DiskError e = fileClusters(volume, entry, path, clusters)) return e;
  std::string content(entry.size(), '\0');
  const std::uint32_t clusterSize = volume.layout().clusterSize();
  for (std::size_t i = 0; i < clusters.size() && i * clusterSize < content.size(); ++i) {
    const std::size_t n = std::min<std::size_t>(clusterSize, content.size() - i * clusterSize);
    const std::span<std::uint8_t> into(reinterpret_cast<std::uint8_t*>(content.data()) + i * clusterSize, n);
    if (DiskError e = volume.fat().read(volume.fat().clusterOffset(clusters[i]), into)) return e;
  }
  bytes = std::move(content);
  return {};
}

}  // namespace tarv::diskimage::fat
