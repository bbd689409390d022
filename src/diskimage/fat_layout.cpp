/*
 * Decodes a boot sector's fields, checks them and derives where the root directory and the
 * clusters begin and whether the FAT has 12-bit or 16-bit entries. The checks come in an order the
 * arithmetic relies on: sector and cluster sizes are known to be nonzero before anything is
 * divided by them. The result is built in a local copy and handed over only after the last check,
 * so on an error the caller's layout is left empty.
 */
#include "diskimage/fat_layout.h"

#include <string>

#include "diskimage/little_endian.h"

namespace tarv::diskimage {

namespace {

constexpr std::uint32_t kDirectoryEntrySize = 32;
constexpr std::uint32_t kLargestCluster = 65536;
constexpr std::uint32_t kMostFatCopies = 4;
// Microsoft's limits: fewer clusters than these make FAT12, then FAT16; more, FAT32.
constexpr std::uint32_t kFat12Limit = 4085;
constexpr std::uint32_t kFat16Limit = 65525;

DiskError bad(const std::string& what) {
  return diskError(errors::kBadDisk, "the FAT volume's boot sector gives " + what);
}

// n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 6 & 5 is 4. Zero would pass that test, so
// it is excluded first.
bool powerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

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
  // A 16-bit count of zero means that the count is in the 32-bit field at 20 hex.
  l.totalSectors = get16(b, 0x13) != 0 ? get16(b, 0x13) : get32(b, 0x20);
  l.sectorsPerFat = get16(b, 0x16);

  if (l.sectorSize != 512 && l.sectorSize != 1024 && l.sectorSize != 2048) {
    return bad("a sector size of " + std::to_string(l.sectorSize) + " bytes, none of 512, 1024, 2048");
  }
  if (!powerOfTwo(l.sectorsPerCluster) || l.clusterSize() > kLargestCluster) {
    return bad(std::to_string(l.sectorsPerCluster) + " sectors per cluster, no power of two making a cluster of " +
               "64 KB at most");
  }
  if (l.reservedSectors == 0) return bad("no reserved sector, where the boot sector itself is one");
  if (l.fatCount == 0 || l.fatCount > kMostFatCopies) return bad(std::to_string(l.fatCount) + " FAT copies (1 to 4 can be)");
  if (l.rootEntries == 0) return bad("a root directory of no entries");
  if (l.sectorsPerFat == 0) return bad("no sectors per FAT, as FAT32 does, which this tool does not read");
  if (l.totalSectors == 0) return bad("a volume of no sectors");

  // Rounded up to whole sectors: 112 entries take 3584 bytes, which is 4 sectors of 1024.
  const std::uint64_t rootSectors = (std::uint64_t{l.rootEntries} * kDirectoryEntrySize + l.sectorSize - 1) / l.sectorSize;
  l.rootStart = l.reservedSectors + std::uint64_t{l.fatCount} * l.sectorsPerFat;
  l.dataStart = l.rootStart + rootSectors;
  // Must come before the subtraction below, which is unsigned and would wrap around.
  if (l.dataStart >= l.totalSectors) {
    return bad(std::to_string(l.dataStart) + " sectors before the first cluster, of the volume's " +
               std::to_string(l.totalSectors));
  }
  // For 2880 sectors with 1 reserved, two FATs of 9 and 14 for the root, dataStart is 33. At one
  // sector per cluster that leaves 2847 clusters, hence FAT12. Sectors too few for a whole cluster
  // are dropped.
  const std::uint64_t clusters = (l.totalSectors - l.dataStart) / l.sectorsPerCluster;
  if (clusters == 0) return bad("no room for a cluster after its " + std::to_string(l.dataStart) + " sectors");
  if (clusters >= kFat16Limit) {
    return bad(std::to_string(clusters) + " clusters, as FAT32 has, which this tool does not read");
  }
  l.clusterCount = static_cast<std::uint32_t>(clusters);
  l.fatBits = clusters < kFat12Limit ? 12 : 16;
  // FatTable indexes its bytes by cluster without a check of its own, so one FAT copy must have
  // room for the last cluster's entry. The 2847 clusters above need 4274 bytes, and 9 sectors of
  // 512 give 4608.
  if (l.usedFatBytes() > std::uint64_t{l.sectorsPerFat} * l.sectorSize) {
    return bad(std::to_string(l.sectorsPerFat) + " sectors per FAT, too few for the entries of its " +
               std::to_string(clusters) + " clusters (FAT" + std::to_string(l.fatBits) + ")");
  }
  if (l.bytes() > room) {
    return bad(std::to_string(l.totalSectors) + " sectors of " + std::to_string(l.sectorSize) + " bytes (" +
               std::to_string(l.bytes()) + " bytes), more than the " + std::to_string(room) +
               " bytes there are for it on the disk");
  }
  layout = l;
  return {};
}

}  // namespace tarv::diskimage
