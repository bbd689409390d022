// A FAT volume's boot sector: the layout it gives, FAT12 or FAT16 by the count of
// clusters, and each value that does not hold together refused, by its value.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "diskimage/fat/fat_layout.h"
#include "image_test_kit.h"

namespace tarv::diskimage::fat {
namespace {

using testing::Bytes;

// Writes the low byte first, as a boot sector stores its numbers; at() throws if the offset lies
// outside the buffer.
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

// Only the boot sector is kept, which is enough because readFatLayout takes the size of the disk
// as a separate argument.
Bytes bootSectorOf(const testing::FatFormat& format) {
  const testing::FatBuilder volume(format);
  return Bytes(volume.bytes().begin(), volume.bytes().begin() + 512);
}

TEST(FatLayout, GivesWhereEverythingLies) {
  testing::FatFormat format;
  format.sectorSize = 1024;
  format.totalSectors = 1232;
  format.rootEntries = 192;
  const testing::FatBuilder volume(format);
  FatLayout l;
  ASSERT_FALSE(readFatLayout(volume.bytes(), volume.bytes().size(), l));
  EXPECT_EQ(l.sectorSize, 1024u);
  EXPECT_EQ(l.width.bits, 12);
  EXPECT_EQ(l.rootStart * l.sectorSize, volume.rootOffset());
  EXPECT_EQ(l.clusterCount, volume.clusterCount());
  EXPECT_EQ((l.dataStart) * l.sectorSize, volume.clusterOffset(2));
}

TEST(FatLayout, TheCountOfClustersMakesFat12OrFat16) {
  // One sector a cluster, after the boot sector, two FATs of the fewest sectors that hold
  // the entries, and 2 sectors of root directory.
  struct Case {
    std::uint32_t totalSectors;
    std::uint32_t clusters;
    int fatBits;
    const char* why;
  } const cases[] = {
      {1 + 2 * 12 + 2 + 4084, 4084, 12, "4084 clusters: the most of FAT12"},
      {1 + 2 * 16 + 2 + 4085, 4085, 16, "4085 clusters: the fewest of FAT16"},
  };
  for (const Case& k : cases) {
    testing::FatFormat format;
    format.totalSectors = k.totalSectors;
    const testing::FatBuilder volume(format);
    FatLayout l;
    ASSERT_FALSE(readFatLayout(volume.bytes(), volume.bytes().size(), l)) << k.why;
    EXPECT_EQ(l.clusterCount, k.clusters) << k.why;
    EXPECT_EQ(l.width.bits, k.fatBits) << k.why;
  }
}

TEST(FatLayout, AnOldBootSectorWithoutSignatureOrExtendedFieldsIsRead) {
  // As PC-98 MS-DOS 3.3 wrote it: a jump E9, no OEM name, no 55 AA, nothing after the
  // hidden sectors.
  Bytes boot = bootSectorOf({});
  boot[0] = 0xE9;
  boot[1] = 0x1C;
  boot[2] = 0x00;
  std::fill(boot.begin() + 3, boot.begin() + 11, 0);
  // This clears the 55 AA at the sector's end and the 32-bit sector count at 0x20 too, so the size
  // has to come from the 16-bit count at 0x13.
  std::fill(boot.begin() + 0x1E, boot.end(), 0);
  FatLayout l;
  EXPECT_FALSE(readFatLayout(boot, 128 * 512, l));
  EXPECT_TRUE(looksLikeFatBootSector(boot));
  boot[0] = 0x00;
  EXPECT_FALSE(looksLikeFatBootSector(boot)) << "no jump: no FAT boot sector";
}

TEST(FatLayout, RefusesEachValueThatDoesNotHoldTogether) {
  const testing::FatFormat format;  // 128 sectors of 512 bytes, 32 root entries
  struct Case {
    std::function<void(Bytes&)> change;
    std::string said;
    const char* why;
  } const cases[] = {
      {[](Bytes& b) { put16(b, 0x0B, 256); }, "a sector size of 256 bytes", "sectors smaller than FAT's"},
      {[](Bytes& b) { put16(b, 0x0B, 4096); }, "a sector size of 4096 bytes", "sectors larger than DOS reads"},
      {[](Bytes& b) { put16(b, 0x0B, 0); }, "a sector size of 0 bytes", "no sector size"},
      {[](Bytes& b) { b[0x0D] = 3; }, "3 sectors per cluster", "a cluster of no power of two"},
      {[](Bytes& b) { b[0x0D] = 0; }, "0 sectors per cluster", "a cluster of nothing"},
      {[](Bytes& b) { put16(b, 0x0B, 2048); b[0x0D] = 64; }, "64 sectors per cluster", "a cluster of 128 KB"},
      {[](Bytes& b) { put16(b, 0x0E, 0); }, "no reserved sector", "the boot sector not reserved"},
      {[](Bytes& b) { b[0x10] = 0; }, "0 FAT copies", "no FAT"},
      {[](Bytes& b) { b[0x10] = 9; }, "9 FAT copies", "more FAT copies than there are"},
      {[](Bytes& b) { put16(b, 0x11, 0); }, "a root directory of no entries", "no root directory"},
      {[](Bytes& b) { put16(b, 0x16, 0); }, "a FAT32 volume with 32 root directory entries",
       "FAT32's fields behind a fixed root directory"},
      {[](Bytes& b) { put16(b, 0x13, 0); }, "a volume of no sectors", "no size, in either field"},
      {[](Bytes& b) { put16(b, 0x13, 5); }, "5 sectors before the first cluster, of the volume's 5",
       "FATs and root fill the volume"},
      {[](Bytes& b) { put16(b, 0x16, 100); }, "203 sectors before the first cluster, of the volume's 128",
       "a FAT far larger than the volume"},
      {[](Bytes& b) { put16(b, 0x13, 0); b[0x20] = 0; b[0x21] = 0x01; }, "more than the 65536 bytes",
       "a 32-bit size past the disk"},
      {[](Bytes& b) { put16(b, 0x13, 200); }, "200 sectors of 512 bytes (102400 bytes), more than the 65536 bytes",
       "a volume that runs past the end of the disk"},
      {[](Bytes& b) { put16(b, 0x16, 0); b[0x16] = 0; b[0x0D] = 1; put16(b, 0x13, 0); b[0x20] = 0xFF; },
       "32 root directory entries", "the first of two faults is reported"},
  };
  for (const Case& k : cases) {
    Bytes boot = bootSectorOf(format);
    k.change(boot);
    FatLayout l;
    const DiskError e = readFatLayout(boot, 65536, l);
    EXPECT_EQ(e.number, errors::kBadDisk) << k.why;
    EXPECT_NE(e.message.find(k.said), std::string::npos) << k.why << ": " << e.message;
  }
}

TEST(FatLayout, RefusesAFatTooSmallForItsClustersAndAFat32SizedVolume) {
  testing::FatFormat large;
  large.totalSectors = 60000;
  large.sectorsPerCluster = 1;
  large.rootEntries = 512;
  Bytes boot = bootSectorOf(large);
  FatLayout l;
  ASSERT_FALSE(readFatLayout(boot, 60000 * 512, l));
  put16(boot, 0x16, l.sectorsPerFat - 1);
  DiskError e = readFatLayout(boot, 60000 * 512, l);
  EXPECT_NE(e.message.find("sectors per FAT, too few for the entries of its"), std::string::npos) << e.message;

  // Over 65524 clusters needs FAT32's fields.
  Bytes big = bootSectorOf(large);
  put16(big, 0x13, 0);
  big[0x20] = 0x00;
  big[0x21] = 0x00;
  big[0x22] = 0x02;  // 131072 sectors
  e = readFatLayout(big, 131072ull * 512, l);
  EXPECT_NE(e.message.find("clusters, more than FAT16 numbers, without FAT32's fields"), std::string::npos) << e.message;
}

// FAT32, as Windows 95 OSR2 and 98 write it: no sectors in the 16-bit FAT size, the root
// directory a chain from the cluster the boot sector names, the FSInfo sector, the flags
// that may say one FAT copy alone is in use.
TEST(FatLayout, Fat32IsReadByItsOwnFieldsAndEachOfThemChecked) {
  testing::FatFormat format;
  format.fat32 = true;
  format.reservedSectors = 32;
  format.totalSectors = 4000;
  const Bytes good = bootSectorOf(format);
  FatLayout l;
  ASSERT_FALSE(readFatLayout(good, 4000 * 512, l));
  EXPECT_EQ(l.width.bits, 32);
  EXPECT_EQ(l.rootCluster, 2u);
  EXPECT_EQ(l.fsInfoSector, 1u);
  EXPECT_TRUE(l.mirrored);
  EXPECT_EQ(l.rootEntries, 0u);
  EXPECT_EQ(l.dataStart, 32u + 2 * l.sectorsPerFat) << "no fixed root directory";

  Bytes oneCopy = good;
  put16(oneCopy, 0x28, 0x81);
  ASSERT_FALSE(readFatLayout(oneCopy, 4000 * 512, l));
  EXPECT_FALSE(l.mirrored);
  EXPECT_EQ(l.activeFat, 1u) << "only the second copy in use";

  struct Case {
    std::function<void(Bytes&)> change;
    std::string said;
    const char* why;
  } const cases[] = {
      {[](Bytes& b) { put16(b, 0x2A, 0x0100); }, "FAT32 version 0x100", "a version after 0"},
      {[](Bytes& b) { put16(b, 0x2C, 0); }, "the root directory at cluster 0", "the root before cluster 2"},
      {[](Bytes& b) { put16(b, 0x2C, 0xFFFF); }, "the root directory at cluster 65535, outside",
       "the root past the last cluster"},
      {[](Bytes& b) { put16(b, 0x30, 40); }, "its FSInfo in sector 40, outside its 32 reserved", "FSInfo in the FAT"},
      {[](Bytes& b) { put16(b, 0x28, 0x83); }, "FAT copy 3 as the one in use, of 2", "a copy there is not"},
      {[](Bytes& b) { put16(b, 0x24, 0); put16(b, 0x26, 0); }, "no sectors per FAT", "no FAT in either field"},
      {[](Bytes& b) { put16(b, 0x24, 1); put16(b, 0x26, 0); }, "1 sectors per FAT, too few for the entries of its",
       "a FAT too small for 32-bit entries"},
  };
  for (const Case& k : cases) {
    Bytes boot = good;
    k.change(boot);
    const DiskError e = readFatLayout(boot, 4000 * 512, l);
    EXPECT_EQ(e.number, errors::kBadDisk) << k.why;
    EXPECT_NE(e.message.find(k.said), std::string::npos) << k.why << ": " << e.message;
  }
}

}  // namespace
}  // namespace tarv::diskimage::fat
