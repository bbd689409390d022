#include "diskimage/fat/fat_layout.h"

#include <string>

#include "diskimage/little_endian.h"

namespace tarv::diskimage::fat {

namespace {

constexpr std::uint32_t kDirectoryEntrySize = 32;
constexpr std::uint32_t kLargestCluster = 65536;
constexpr std::uint32_t kMostFatCopies = 4;
// Microsoft's limits: fewer clusters than these make FAT12, then FAT16.
constexpr std::uint32_t kFat12Limit = 4085;
constexpr std::uint32_t kFat16Limit = 65525;
// FAT32's flags: bit 7 set, only the copy numbered in bits 0 to 3 is in use.
constexpr std::uint16_t kNotMirrored = 0x80;
constexpr std::uint16_t kNoSector = 0xFFFF;

DiskError bad(const std::string& what) {
  return diskError(errors::kBadDisk, "the FAT volume's boot sector gives " + what);
}

bool powerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// FAT32's fields after the common ones: the FAT's size, its flags, the version, the root
// directory's cluster and the FSInfo sector.
DiskError readFat32Fields(std::span<const std::uint8_t> b, FatLayout& l) {
  l.sectorsPerFat = get32(b, 0x24);
  const std::uint16_t flags = get16(b, 0x28);
  l.mirrored = (flags & kNotMirrored) == 0;
  l.activeFat = l.mirrored ? 0 : flags & 0x0Fu;
  l.rootCluster = get32(b, 0x2C);
  const std::uint16_t fsInfo = get16(b, 0x30);
  l.fsInfoSector = fsInfo == kNoSector ? 0 : fsInfo;
  if (l.sectorsPerFat == 0) return bad("no sectors per FAT");
  if (l.rootEntries != 0) return bad("a FAT32 volume with " + std::to_string(l.rootEntries) + " root directory entries");
  if (get16(b, 0x2A) != 0) return bad("FAT32 version " + hex(get16(b, 0x2A)) + ", where 0 is the one there is");
  if (l.activeFat >= l.fatCount) {
    return bad("FAT copy " + std::to_string(l.activeFat) + " as the one in use, of " + std::to_string(l.fatCount));
  }
  if (l.fsInfoSector >= l.reservedSectors) {
    return bad("its FSInfo in sector " + std::to_string(l.fsInfoSector) + ", outside its " +
               std::to_string(l.reservedSectors) + " reserved sectors");
  }
  return {};
}

}  // namespace

bool looksLikeFatBootSector(std::span<const std::uint8_t> b) {
  return b.size() >= 3 && ((b[0] == 0xEB && b[2] == 0x90) || b[0] == 0xE9);
}

DiskError readFatLayout(std::span<const std::uint8_t> b, std::uint64_t room, FatLayout& layout) {
  layout = FatLayout{};
  if (b.size() < kBootSectorFields) return bad("no room for its fields");
  FatLayout l;
  l.sectorSize = get16(b, 0x0B);
  l.sectorsPerCluster = b[0x0D];
  l.reservedSectors = get16(b, 0x0E);
  l.fatCount = b[0x10];
  l.rootEntries = get16(b, 0x11);
  l.totalSectors = get16(b, 0x13) != 0 ? get16(b, 0x13) : get32(b, 0x20);
  l.sectorsPerFat = get16(b, 0x16);
  const bool fat32 = l.sectorsPerFat == 0;

  if (l.sectorSize != 512 && l.sectorSize != 1024 && l.sectorSize != 2048) {
    return bad("a sector size of " + std::to_string(l.sectorSize) + " bytes, none of 512, 1024, 2048");
  }
  if (!powerOfTwo(l.sectorsPerCluster) || l.clusterSize() > kLargestCluster) {
    return bad(std::to_string(l.sectorsPerCluster) + " sectors per cluster, no power of two making a cluster of " +
               "64 KB at most");
  }
  if (l.reservedSectors == 0) return bad("no reserved sector, where the boot sector itself is one");
  if (l.fatCount == 0 || l.fatCount > kMostFatCopies) return bad(std::to_string(l.fatCount) + " FAT copies (1 to 4 can be)");
  if (fat32) {
    if (DiskError e = readFat32Fields(b, l)) return e;
  } else if (l.rootEntries == 0) {
    return bad("a root directory of no entries");
  }
  if (l.totalSectors == 0) return bad("a volume of no sectors");

  const std::uint64_t rootSectors = (std::uint64_t{l.rootEntries} * kDirectoryEntrySize + l.sectorSize - 1) / l.sectorSize;
  l.rootStart = l.reservedSectors + std::uint64_t{l.fatCount} * l.sectorsPerFat;
  l.dataStart = l.rootStart + rootSectors;
  if (l.dataStart >= l.totalSectors) {
    return bad(std::to_string(l.dataStart) + " sectors before the first cluster, of the volume's " +
               std::to_string(l.totalSectors));
  }
  const std::uint64_t clusters = (l.totalSectors - l.dataStart) / l.sectorsPerCluster;
  if (clusters == 0) return bad("no room for a cluster after its " + std::to_string(l.dataStart) + " sectors");
  l.width = fat32 ? kFat32 : clusters < kFat12Limit ? kFat12 : kFat16;
  if (!fat32 && clusters >= kFat16Limit) {
    return bad(std::to_string(clusters) + " clusters, more than FAT16 numbers, without FAT32's fields");
  }
  if (clusters > l.width.mostClusters) {
    return bad(std::to_string(clusters) + " clusters, more than FAT32 numbers");
  }
  l.clusterCount = static_cast<std::uint32_t>(clusters);
  if (l.usedFatBytes() > std::uint64_t{l.sectorsPerFat} * l.sectorSize) {
    return bad(std::to_string(l.sectorsPerFat) + " sectors per FAT, too few for the entries of its " +
               std::to_string(clusters) + " clusters (FAT" + std::to_string(l.width.bits) + ")");
  }
  if (fat32 && (l.rootCluster < 2 || l.rootCluster > l.lastCluster())) {
    return bad("the root directory at cluster " + std::to_string(l.rootCluster) + ", outside its clusters 2 to " +
               std::to_string(l.lastCluster()));
  }
  if (l.bytes() > room) {
    return bad(std::to_string(l.totalSectors) + " sectors of " + std::to_string(l.sectorSize) + " bytes (" +
               std::to_string(l.bytes()) + " bytes), more than the " + std::to_string(room) +
               " bytes there are for it on the disk");
  }
  layout = l;
  return {};
}

}  // namespace tarv::diskimage::fat
