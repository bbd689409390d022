#include "diskimage/copy_on_write.h"

#include <algorithm>
#include <vector>

#include "diskimage/file_content.h"

namespace tarv::diskimage {

namespace {

constexpr std::uint64_t kLargestFile = 0xFFFFFFFFu;

std::string clusterCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " cluster" : " clusters"); }

// The free clusters that will hold `bytes`, before anything is written: errors::kDiskFull when
// there are too few.
DiskError chooseClusters(const FatVolume& volume, const FatTable& table, std::string_view bytes,
                         std::vector<std::uint32_t>& clusters) {
  const std::uint32_t clusterSize = volume.layout().clusterSize();
  if (bytes.size() > kLargestFile) return diskError(errors::kDiskFull, "the content is larger than a FAT file can be");
  const std::size_t needed = (bytes.size() + clusterSize - 1) / clusterSize;
  clusters = table.freeClusters(needed);
  if (clusters.size() < needed) {
    return diskError(errors::kDiskFull, "the disk is full: the content needs " + clusterCount(needed) + " of " +
                                            std::to_string(clusterSize) + " bytes, " + std::to_string(clusters.size()) +
                                            " are free");
  }
  return {};
}

// Step 1: the content into `clusters`, each run of neighbouring clusters in one write
// (the last cluster filled up with zeros), their chain into every FAT copy, flushed.
DiskError writeNewChain(const FatVolume& volume, FatTable& table, std::string_view bytes,
                        const std::vector<std::uint32_t>& clusters) {
  const std::size_t clusterSize = volume.layout().clusterSize();
  for (std::size_t i = 0; i < clusters.size();) {
    std::size_t end = i + 1;
    while (end < clusters.size() && clusters[end] == clusters[end - 1] + 1) ++end;
    std::vector<std::uint8_t> run((end - i) * clusterSize, 0);
    const std::size_t from = i * clusterSize;
    const std::size_t count = std::min(run.size(), bytes.size() - from);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), count, run.begin());
    if (DiskError e = volume.write(volume.clusterOffset(clusters[i]), run)) return e;
    i = end;
  }
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    table.set(clusters[i], i + 1 < clusters.size() ? clusters[i + 1] : table.endOfChain());
  }
  if (DiskError e = table.writeChanges(volume)) return e;
  return volume.flush();
}

// Step 2: one entry's 32 bytes, flushed.
DiskError switchEntry(const FatVolume& volume, const DirectoryEntry& entry) {
  if (DiskError e = volume.write(entry.location, entry.bytes)) return e;
  return volume.flush();
}

}  // namespace

DiskError replaceFileContent(const FatVolume& volume, FatTable& table, const DirectoryEntry& entry,
                             const std::string& path, std::string_view bytes, DosTimestamp written) {
  if ((entry.attributes() & attribute::kReadOnly) != 0) {
    return diskError(errors::kBadPathName, quoted(path) + " has the read-only attribute");
  }
  std::vector<std::uint32_t> oldClusters;
  if (DiskError e = fileClusters(volume, table, entry, path, oldClusters)) return e;
  std::vector<std::uint32_t> newClusters;
  if (DiskError e = chooseClusters(volume, table, bytes, newClusters)) return e;

  if (DiskError e = writeNewChain(volume, table, bytes, newClusters)) return e;
  DirectoryEntry switched = entry;
  switched.setContent(newClusters.empty() ? 0 : newClusters.front(), static_cast<std::uint32_t>(bytes.size()), written);
  switched.bytes[11] |= attribute::kArchive;  // as DOS marks every file written
  if (DiskError e = switchEntry(volume, switched)) return e;

  for (const std::uint32_t c : oldClusters) table.set(c, 0);
  DiskError freed = table.writeChanges(volume);
  if (!freed) freed = volume.flush();
  if (freed) {
    freed.message = quoted(path) + " holds its new content, but its old clusters stay taken (chkdsk frees them): " +
                    freed.message;
  }
  return freed;
}

DiskError createFileEntry(const FatVolume& volume, FatTable& table, const Directory& parent, const PackedName& name,
                          std::string_view bytes, DosTimestamp written) {
  // The first free entry: a deleted one, or the one that ends the directory, after which
  // DOS reads nothing.
  const auto& slots = parent.entries;
  std::size_t slot = 0;
  while (slot < slots.size() && !slots[slot].isDeleted() && !slots[slot].endsDirectory()) ++slot;
  if (slot == slots.size()) {
    return diskError(errors::kTooManyFiles, parent.description() + " has no free entry for " + quoted(nameText(name)));
  }
  std::vector<std::uint32_t> clusters;
  if (DiskError e = chooseClusters(volume, table, bytes, clusters)) return e;

  if (slots[slot].endsDirectory() && slot + 1 < slots.size() && !slots[slot + 1].endsDirectory()) {
    // What follows the end is no entry to DOS; once the end moves on, it would be one.
    DirectoryEntry end = slots[slot + 1];
    end.bytes[0] = 0x00;
    if (DiskError e = switchEntry(volume, end)) return e;
  }
  if (DiskError e = writeNewChain(volume, table, bytes, clusters)) return e;
  DirectoryEntry entry;
  entry.location = slots[slot].location;
  entry.setName(name);
  entry.bytes[11] = attribute::kArchive;
  put16(entry.bytes, 14, written.time);  // created
  put16(entry.bytes, 16, written.date);
  put16(entry.bytes, 18, written.date);  // last accessed
  entry.setContent(clusters.empty() ? 0 : clusters.front(), static_cast<std::uint32_t>(bytes.size()), written);
  return switchEntry(volume, entry);
}

}  // namespace tarv::diskimage
