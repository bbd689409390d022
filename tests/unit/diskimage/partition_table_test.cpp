// A PC-98 hard disk's FAT volumes: every FAT partition of the table, at its start
// cylinder, head and sector (hard disk sectors counting from 0), and a table that does not
// hold together refused.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diskimage/container.h"
#include "diskimage/fat/fat_volume.h"
#include "diskimage/pc98_partitions.h"
#include "image_test_kit.h"

namespace tarv::diskimage {
namespace {

using testing::Bytes;
using testing::Geometry;
using testing::TestPartition;

// The whole disk is 40 * 34816 = 1392640 bytes. The partitions in these tests begin at cylinder 1
// or later, because the IPL and the partition table lie in cylinder 0.
constexpr Geometry kDisk{40, 4, 17, 512};  // 34816 bytes a cylinder

// `sectors` counts sectors of `sectorSize` bytes, not disk sectors, so 300 of 1024 bytes make
// 307200 bytes, which fit the nine cylinders (313344 bytes) of the first partition below. The key
// file's text differs from volume to volume, so a read shows which volume it came from.
Bytes volumeOf(std::uint32_t sectors, std::uint32_t sectorSize, std::string_view keyFileText) {
  testing::FatFormat format;
  format.sectorSize = sectorSize;
  format.totalSectors = sectors;
  format.sectorsPerCluster = 2;
  testing::FatBuilder volume(format);
  volume.directory("GAME").file("GAME\\PLV_KEY.DAT", keyFileText);
  return volume.bytes();
}

TEST(PartitionTable, EveryFatPartitionIsAVolumeAtItsStart) {
  Bytes other(512, 0);
  other[0] = 0x7F;  // another system's partition: no boot jump
  const std::vector<TestPartition> partitions = {
      {1, 9, "MS-DOS 3.30", volumeOf(300, 1024, "first")},
      {10, 19, "OTHER", other, 0xA0, 0xE2},
      {20, 39, "MS-DOS 6.20", volumeOf(1300, 512, "second")},
  };
  const Bytes image = testing::withFdiHeader(testing::pc98HardDisk(kDisk, partitions), kDisk, 0);
  MemoryDevice device(image);
  // Where the table puts the partitions, and the first one's logical sectors.
  Container container;
  ASSERT_FALSE(openContainer(device, container));
  EXPECT_EQ(container.kind, ContainerKind::Hdi);
  std::vector<Pc98Partition> table;
  ASSERT_FALSE(readPartitionTable(container.disk, container.geometry, table));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].start, partitionStart(kDisk, partitions[0]));
  EXPECT_EQ(table[2].start, partitionStart(kDisk, partitions[2]));
  fat::FatVolume first;
  ASSERT_FALSE(first.open(container.disk, table[0].start, table[0].room));
  EXPECT_EQ(first.layout().sectorSize, 1024u) << "1024-byte logical sectors on 512-byte disk sectors";

  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  std::string bytes;
  EXPECT_EQ(disk.readFile("1:GAME\\PLV_KEY.DAT", bytes).number, 0);
  EXPECT_EQ(bytes, "first");
  EXPECT_EQ(disk.readFile("ms-dos 6.20:game/plv_key.dat", bytes).number, 0) << "by its name, any case";
  EXPECT_EQ(bytes, "second");
  // The volumes are partitions 1 and 3, by their names; the disk's messages say which one
  // they are about.
  DiskError e = disk.readFile("2:GAME\\PLV_KEY.DAT", bytes);
  EXPECT_EQ(e.number, errors::kPathNotFound);
  EXPECT_EQ(e.message, "no FAT volume is partition 2; the image's are partition 1 \"MS-DOS 3.30\", partition 3 "
                       "\"MS-DOS 6.20\"");
  e = disk.readFile("3:GAME\\NONE.DAT", bytes);
  EXPECT_EQ(e.message, "partition 3 \"MS-DOS 6.20\": no file \"NONE.DAT\" in directory \"GAME\"");
  std::vector<FoundFile> found;
  ASSERT_FALSE(disk.findFiles("plv_key.dat", found));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(disk.pathOf(found[0]), "1:GAME\\PLV_KEY.DAT");
  EXPECT_EQ(disk.pathOf(found[1]), "3:GAME\\PLV_KEY.DAT");
}

TEST(PartitionTable, AHardDiskWithoutPartitionsIsOneVolume) {
  const Geometry g{10, 4, 17, 512};
  MemoryDevice device(testing::withNhdHeader(volumeOf(680, 512, "whole"), g));
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  std::string bytes;
  EXPECT_FALSE(disk.readFile("GAME\\PLV_KEY.DAT", bytes));
  EXPECT_EQ(bytes, "whole");
  EXPECT_FALSE(disk.readFile("1:GAME\\PLV_KEY.DAT", bytes)) << "its one volume is number 1";
  EXPECT_EQ(disk.readFile("GAME\\NONE.DAT", bytes).message, "no file \"NONE.DAT\" in directory \"GAME\"")
      << "no partition to name";
}

// Offsets are into the bare disk, before a container header is put in front: cylinder 20 starts at
// 20 * 4 * 17 * 512 = 696320.
std::size_t cylinderStart(std::uint32_t cylinder) { return cylinder * kDisk.heads * kDisk.sectors * kDisk.sectorSize; }

// Little-endian, as the table stores it: 40 becomes the bytes 28 00. `at` throws on an offset past
// the end instead of writing there.
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

TEST(PartitionTable, RefusesATableThatDoesNotHoldTogether) {
  const Bytes good = testing::pc98HardDisk(kDisk, {{1, 19, "A", volumeOf(600, 512, "a")},
                                                   {20, 39, "B", volumeOf(600, 512, "b")}});
  constexpr std::size_t kSecond = 512 + 32;  // the second entry
  struct Case {
    std::function<void(Bytes&)> change;
    std::string said;
    const char* why;
  } const cases[] = {
      {[](Bytes& b) { b[kSecond + 8] = 17; }, "sector 17, outside the disk's 40 cylinders, 4 heads, 17 sectors",
       "a start sector past the track, which counts from 0"},
      {[](Bytes& b) { b[kSecond + 9] = 4; }, "head 4, sector 0, outside", "a start head past the heads"},
      {[](Bytes& b) { put16(b, kSecond + 10, 40); }, "cylinder 40", "a start cylinder past the disk"},
      {[](Bytes& b) { put16(b, kSecond + 10, 0); }, "partition 2 starts at sector 0, on the IPL or the partition table",
       "a partition over the table"},
      {[](Bytes& b) { put16(b, kSecond + 10, 1); }, "partition 1 and partition 2 start at the same sector",
       "two partitions in one place"},
      {[](Bytes& b) { put16(b, kSecond + 10, 5); }, "partition 1 \"A\": the FAT volume's boot sector gives 600 sectors",
       "a volume that runs into the next partition"},
      {[](Bytes& b) { b[cylinderStart(20) + 0x0C] = 0; },
       "partition 2 \"B\": the FAT volume's boot sector gives a sector size of 0", "a broken FAT boot sector"},
      {[](Bytes& b) { std::fill_n(b.begin() + 512, 64, 0); }, "lists no partition", "an empty table"},
      {[](Bytes& b) { b[cylinderStart(1)] = 0; b[cylinderStart(20)] = 0; },
       "no partition holds a FAT file system (partition 1 \"A\", partition 2 \"B\")", "no FAT partition"},
  };
  for (const Case& k : cases) {
    Bytes b = good;
    k.change(b);
    MemoryDevice device(testing::withNhdHeader(b, kDisk));
    DiskImage disk;
    const DiskError e = disk.open(device);
    EXPECT_EQ(e.number, errors::kBadDisk) << k.why;
    EXPECT_NE(e.message.find(k.said), std::string::npos) << k.why << ": " << e.message;
    std::vector<FoundFile> found;
    EXPECT_FALSE(disk.findFiles("PLV_KEY.DAT", found)) << k.why;
    EXPECT_TRUE(found.empty()) << k.why << ": a volume of a refused disk is left to use";
    std::string bytes;
    EXPECT_EQ(disk.readFile("GAME\\PLV_KEY.DAT", bytes).number, errors::kDeviceError) << k.why << ": no image is open";
  }
}

}  // namespace
}  // namespace tarv::diskimage
