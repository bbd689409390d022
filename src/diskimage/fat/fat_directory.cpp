#include "diskimage/fat/fat_directory.h"

namespace tarv::diskimage::fat {

namespace {

DiskError readEntries(const FatVolume& volume, std::uint64_t offset, std::uint64_t bytes, Directory& directory) {
  std::vector<std::uint8_t> area(static_cast<std::size_t>(bytes));
  if (DiskError e = volume.read(offset, area)) return e;
  const bool highWord = volume.layout().width.entriesHoldHighWord;
  for (std::size_t at = 0; at + kEntrySize <= area.size(); at += kEntrySize) {
    DirectoryEntry entry;
    std::copy_n(area.begin() + static_cast<std::ptrdiff_t>(at), kEntrySize, entry.bytes.begin());
    entry.location = offset + at;
    entry.highWord = highWord;
    directory.entries.push_back(entry);
  }
  return {};
}

}  // namespace

std::vector<const DirectoryEntry*> Directory::live() const {
  std::vector<const DirectoryEntry*> seen;
  for (const DirectoryEntry& e : entries) {
    if (e.endsDirectory()) break;
    if (e.isLive()) seen.push_back(&e);
  }
  return seen;
}

const DirectoryEntry* Directory::find(const PackedName& name) const {
  const DirectoryEntry* label = nullptr;
  for (const DirectoryEntry* e : live()) {
    if (!sameName(e->name(), name)) continue;
    if (!e->isLabel()) return e;
    if (label == nullptr) label = e;
  }
  return label;
}

std::string Directory::description() const {
  return path.empty() ? "the root directory" : "directory " + quoted(path);
}

std::string pathIn(const Directory& directory, const PackedName& name) { return joinedPath(directory.path, name); }

DiskError readDirectory(const FatVolume& volume, FatTable& table, std::uint32_t firstCluster, const std::string& path,
                        Directory& directory) {
  directory = Directory{};
  directory.firstCluster = firstCluster;
  directory.path = path;
  const FatLayout& layout = volume.layout();
  if (firstCluster == 0 && !layout.rootIsChain()) {
    return readEntries(volume, volume.rootOffset(), volume.rootBytes(), directory);
  }
  std::vector<std::uint32_t>& clusters = directory.clusters;
  const std::uint32_t first = firstCluster == 0 ? layout.rootCluster : firstCluster;
  if (DiskError e = table.chain(first, directory.description(), clusters)) return e;
  const std::uint32_t clusterSize = layout.clusterSize();
  if (clusters.size() * (clusterSize / kEntrySize) > kMostDirectoryEntries) {
    return diskError(errors::kBadDisk, directory.description() + " has " + std::to_string(clusters.size()) +
                                           " clusters, more entries than the 65536 DOS allows");
  }
  // Each run of neighbouring clusters in one read.
  for (std::size_t i = 0; i < clusters.size();) {
    std::size_t end = i + 1;
    while (end < clusters.size() && clusters[end] == clusters[end - 1] + 1) ++end;
    if (DiskError e = readEntries(volume, volume.clusterOffset(clusters[i]), std::uint64_t{end - i} * clusterSize,
                                  directory)) {
      return e;
    }
    i = end;
  }
  return {};
}

}  // namespace tarv::diskimage::fat
