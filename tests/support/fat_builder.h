#pragma once
// Small FAT12, FAT16 and FAT32 volumes made in memory, as DOS's FORMAT and COPY would
// leave them, for the tests and the fuzzer's seeds that need no mkfs.fat: every directory
// one cluster, every file in clusters one after another. A FAT32 volume has its root
// directory in cluster 2 and its FSInfo sector in sector 1, its count of free clusters
// kept right; it may have fewer clusters than Microsoft's FAT32 has, as mkfs.fat makes one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::testing {

using Bytes = std::vector<std::uint8_t>;

struct FatFormat {
  std::uint32_t sectorSize = 512;
  std::uint32_t sectorsPerCluster = 1;
  std::uint32_t reservedSectors = 1;
  std::uint32_t fatCount = 2;
  std::uint32_t rootEntries = 32;
  std::uint32_t totalSectors = 128;
  std::uint8_t media = 0xF0;
  std::uint32_t hiddenSectors = 0;
  bool fat32 = false;  // then rootEntries is not used, and reservedSectors should be 2 or more
};

class FatBuilder {
 public:
  explicit FatBuilder(const FatFormat& format);

  // Paths are upper-case 8.3 names joined by "\"; a directory's parent must be there.
  FatBuilder& directory(std::string_view path);
  FatBuilder& file(std::string_view path, std::string_view content, std::uint8_t attributes = 0x20);
  FatBuilder& label(std::string_view name);
  // The next file or directory starts `count` clusters further on, the ones between free.
  FatBuilder& skipClusters(std::uint32_t count);

  const Bytes& bytes() const { return bytes_; }
  std::uint32_t sectorsPerFat() const { return sectorsPerFat_; }
  std::uint32_t clusterCount() const { return clusterCount_; }
  bool isFat16() const { return !format_.fat32 && clusterCount_ >= 4085; }
  bool isFat32() const { return format_.fat32; }
  // Where things lie, from the volume's start.
  std::uint64_t fatOffset(std::uint32_t copy) const;
  std::uint64_t rootOffset() const;
  std::uint64_t clusterOffset(std::uint32_t cluster) const;
  // The byte offset of the entry `path` names, and its first cluster.
  std::uint64_t entryOffset(std::string_view path) const;
  std::uint32_t firstCluster(std::string_view path) const;
  // The FAT entry of `cluster` in every copy.
  void setFatEntry(std::uint32_t cluster, std::uint32_t value);
  std::uint32_t fatEntry(std::uint32_t cluster) const;

 private:
  struct Place {
    std::string path;
    std::uint64_t entry;
    std::uint32_t cluster;
    bool isDirectory;
  };
  std::uint64_t addEntry(std::string_view path, std::uint8_t attributes, std::uint32_t cluster, std::uint32_t size);
  std::uint32_t allocate(std::size_t bytes);
  std::uint32_t endOfChain() const;
  void keepFreeCount();
  const Place& placeOf(std::string_view path) const;

  FatFormat format_;
  Bytes bytes_;
  std::uint32_t sectorsPerFat_ = 0;
  std::uint32_t rootSectors_ = 0;
  std::uint32_t clusterCount_ = 0;
  std::uint32_t nextCluster_ = 2;
  std::uint32_t usedClusters_ = 0;
  std::vector<Place> places_;
};

// The 8.3 entry form of a name: "PLV_KEY.DAT" -> "PLV_KEY DAT".
std::string packedName(std::string_view name);

}  // namespace tarv::testing
