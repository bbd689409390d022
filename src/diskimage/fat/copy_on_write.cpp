#include "diskimage/fat/copy_on_write.h"

#include <algorithm>
#include <vector>

#include "diskimage/fat/cluster_owners.h"
#include "diskimage/fat/file_content.h"

namespace tarv::diskimage::fat {

namespace {

constexpr std::uint64_t kLargestFile = 0xFFFFFFFFu;

std::string clusterCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " cluster" : " clusters"); }

// The free clusters that will hold `bytes`, and `more` clusters besides, before anything
// is written: errors::kDiskFull when there are too few.
DiskError chooseClusters(OpenVolume& volume, std::string_view bytes, std::size_t more,
                         std::vector<std::uint32_t>& clusters) {
  const std::uint32_t clusterSize = volume.layout().clusterSize();
  if (bytes.size() > kLargestFile) return diskError(errors::kDiskFull, "the content is larger than a FAT file can be");
  const std::size_t needed = (bytes.size() + clusterSize - 1) / clusterSize + more;
  if (DiskError e = volume.table().freeClusters(needed, clusters)) return e;
  if (clusters.size() < needed) {
    return diskError(errors::kDiskFull, "the disk is full: the content needs " + clusterCount(needed) + " of " +
                                            std::to_string(clusterSize) + " bytes, " + std::to_string(clusters.size()) +
                                            " are free");
  }
  return {};
}

DiskError writeFatAndFlush(OpenVolume& volume) {
  if (DiskError e = volume.table().writeChanges()) return e;
  return volume.fat().flush();
}

// Step 1: the content into `clusters`, each run of neighbouring clusters in one write
// (the last cluster filled up with zeros), their chain into every FAT copy, flushed.
DiskError writeNewChain(OpenVolume& volume, std::string_view bytes, const std::vector<std::uint32_t>& clusters) {
  const FatVolume& fat = volume.fat();
  const std::size_t clusterSize = volume.layout().clusterSize();
  for (std::size_t i = 0; i < clusters.size();) {
    std::size_t end = i + 1;
    while (end < clusters.size() && clusters[end] == clusters[end - 1] + 1) ++end;
    std::vector<std::uint8_t> run((end - i) * clusterSize, 0);
    const std::size_t from = i * clusterSize;
    const std::size_t count = std::min(run.size(), bytes.size() - from);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), count, run.begin());
    if (DiskError e = fat.write(fat.clusterOffset(clusters[i]), run)) return e;
    i = end;
  }
  FatTable& table = volume.table();
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    if (DiskError e = table.set(clusters[i], i + 1 < clusters.size() ? clusters[i + 1] : table.endOfChain())) return e;
  }
  return writeFatAndFlush(volume);
}

// One entry's 32 bytes, flushed.
DiskError switchEntry(OpenVolume& volume, const DirectoryEntry& entry) {
  if (DiskError e = volume.fat().write(entry.location, entry.bytes)) return e;
  return volume.fat().flush();
}

// What fails once the file's entry is written, `what` not done: the file holds its new
// content all the same.
DiskError afterTheSwitch(DiskError failed, std::string_view what) {
  if (!failed) return failed;
  failed.contentInPlace = true;
  failed.message = std::string(what) + ": " + failed.message;
  return failed;
}

// Step 2, the switch: the file's entry, then the flush that makes it last.
DiskError switchTo(OpenVolume& volume, const DirectoryEntry& entry) {
  if (DiskError e = volume.fat().write(entry.location, entry.bytes)) return e;
  return afterTheSwitch(volume.fat().flush(),
                        "its new directory entry could not be flushed, so a crash of the machine could still lose it");
}

// What a failed last step leaves.
constexpr std::string_view kCountNotSettled = "the volume's count of free clusters is not brought up to date";

// The last step: FSInfo's count of free clusters, flushed.
DiskError settle(OpenVolume& volume) {
  if (DiskError e = volume.table().settleFreeCount()) return e;
  return volume.fat().flush();
}

// The cluster `cluster`, zeroed, chained after the directory's last one: its first entry
// is then the new one's. Each step flushed, the new cluster's end of chain before the link
// to it, so that a stop leaves a lost cluster or a longer directory, never a chain that
// leads into a cluster of anything else.
DiskError growDirectory(OpenVolume& volume, const Directory& parent, std::uint32_t cluster) {
  const FatVolume& fat = volume.fat();
  const std::vector<std::uint8_t> zeros(volume.layout().clusterSize(), 0);
  if (DiskError e = fat.write(fat.clusterOffset(cluster), zeros)) return e;
  FatTable& table = volume.table();
  if (DiskError e = table.set(cluster, table.endOfChain())) return e;
  if (DiskError e = writeFatAndFlush(volume)) return e;
  if (DiskError e = table.set(parent.clusters.back(), cluster)) return e;
  return writeFatAndFlush(volume);
}

}  // namespace

DiskError replaceFileContent(OpenVolume& volume, const DirectoryEntry& entry, const std::string& path,
                             std::string_view bytes, DosTimestamp written) {
  if ((entry.attributes() & attribute::kReadOnly) != 0) {
    return diskError(errors::kAccessRefused, quoted(path) + " has the read-only attribute");
  }
  std::vector<std::uint32_t> oldClusters;
  if (DiskError e = fileClusters(volume, entry, path, oldClusters)) return e;
  if (DiskError e = checkOneOwnerPerCluster(volume)) return e;
  std::vector<std::uint32_t> newClusters;
  if (DiskError e = chooseClusters(volume, bytes, 0, newClusters)) return e;

  if (DiskError e = writeNewChain(volume, bytes, newClusters)) return e;
  DirectoryEntry switched = entry;
  switched.setContent(newClusters.empty() ? 0 : newClusters.front(), static_cast<std::uint32_t>(bytes.size()), written);
  switched.bytes[11] |= attribute::kArchive;  // as DOS marks every file written
  if (DiskError e = switchTo(volume, switched)) return e;

  DiskError freed;
  for (const std::uint32_t c : oldClusters) {
    if (!freed) freed = volume.table().set(c, 0);
  }
  if (!freed) freed = writeFatAndFlush(volume);
  if (freed) return afterTheSwitch(std::move(freed), "its old clusters stay taken (chkdsk frees them)");
  return afterTheSwitch(settle(volume), kCountNotSettled);
}

DiskError createFileEntry(OpenVolume& volume, const Directory& parent, const PackedName& name, std::string_view bytes,
                          DosTimestamp written) {
  // The first free entry: a deleted one, or the one that ends the directory, after which
  // DOS reads nothing.
  const auto& slots = parent.entries;
  std::size_t slot = 0;
  while (slot < slots.size() && !slots[slot].isDeleted() && !slots[slot].endsDirectory()) ++slot;
  const bool grows = slot == slots.size();
  const std::size_t perCluster = volume.layout().clusterSize() / kEntrySize;
  if (grows && (!parent.isChain() || slots.size() + perCluster > kMostDirectoryEntries)) {
    return diskError(errors::kTooManyFiles, parent.description() + " has no free entry for " + quoted(nameText(name)));
  }
  if (DiskError e = checkOneOwnerPerCluster(volume)) return e;
  std::vector<std::uint32_t> clusters;
  if (DiskError e = chooseClusters(volume, bytes, grows ? 1 : 0, clusters)) return e;

  DirectoryEntry entry;
  entry.highWord = volume.layout().width.entriesHoldHighWord;
  if (grows) {
    const std::uint32_t added = clusters.front();
    clusters.erase(clusters.begin());
    if (DiskError e = growDirectory(volume, parent, added)) return e;
    entry.location = volume.fat().clusterOffset(added);
  } else {
    entry.location = slots[slot].location;
    if (slots[slot].endsDirectory() && slot + 1 < slots.size() && !slots[slot + 1].endsDirectory()) {
      // What follows the end is no entry to DOS; once the end moves on, it would be one.
      DirectoryEntry end = slots[slot + 1];
      end.bytes[0] = 0x00;
      if (DiskError e = switchEntry(volume, end)) return e;
    }
  }
  if (DiskError e = writeNewChain(volume, bytes, clusters)) return e;
  entry.setName(name);
  entry.bytes[11] = attribute::kArchive;
  put16(entry.bytes, 14, written.time);  // created
  put16(entry.bytes, 16, written.date);
  put16(entry.bytes, 18, written.date);  // last accessed
  entry.setContent(clusters.empty() ? 0 : clusters.front(), static_cast<std::uint32_t>(bytes.size()), written);
  if (DiskError e = switchTo(volume, entry)) return e;
  return afterTheSwitch(settle(volume), kCountNotSettled);
}

}  // namespace tarv::diskimage::fat
