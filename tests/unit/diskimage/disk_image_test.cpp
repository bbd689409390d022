// Files in an image by their DOS paths: found in every directory, read, replaced and
// created, and every refusal with its DOS error number, the image untouched.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diskimage/fat/fat_layout.h"
#include "fat_tools.h"
#include "image_test_kit.h"
#include "support/written_timestamp.h"

namespace tarv::diskimage {
namespace {

using testing::Bytes;
using testing::FatBuilder;
using testing::kNewKeys;
using testing::kOldKeys;
using testing::kWritten;

// An FDI image around `volume`, on a device the test can look into.
struct Image {
  // The volume must be made of 512-byte sectors, since the geometry comes from its size divided by
  // 512. A failed open is only an EXPECT here, because gtest's ASSERT macros return from a void
  // function and cannot be used in a constructor.
  explicit Image(const FatBuilder& volume)
      : geometry(testing::floppyOf(static_cast<std::uint32_t>(volume.bytes().size() / 512), 512)),
        device(testing::withFdiHeader(volume.bytes(), geometry)) {
    const DiskError e = disk.open(device);
    EXPECT_FALSE(e) << e.message;
  }
  std::string read(std::string_view path) const {
    std::string bytes;
    const DiskError e = disk.readFile(path, bytes);
    EXPECT_FALSE(e) << e.message;
    return bytes;
  }
  // The volume's bytes as they are now.
  Bytes volume() const { return Bytes(device.bytes().begin() + 4096, device.bytes().end()); }

  // Must be declared before device, whose initializer uses it: members are initialized in the
  // order of their declaration.
  testing::Geometry geometry;
  MemoryDevice device;
  DiskImage disk;
};

// A hard disk of 40 cylinders of 68 sectors, in an NHD image: two partitions of 600
// sectors, from cylinders 1 and 20.
constexpr testing::Geometry kHardDisk{40, 4, 17, 512};

FatBuilder partitionVolume() {
  testing::FatFormat format;
  format.totalSectors = 600;
  return FatBuilder(format);
}

Bytes twoPartitions(const FatBuilder& first, const FatBuilder& second, const std::string& firstName = "A",
                    const std::string& secondName = "B") {
  return testing::withNhdHeader(
      testing::pc98HardDisk(kHardDisk, {{1, 19, firstName, first.bytes()}, {20, 39, secondName, second.bytes()}}),
      kHardDisk);
}

// Overwrites in place without a bounds check, so the bytes must end inside the volume. A plain
// literal stops at its first zero byte; bytes that include one need a std::string of explicit
// length.
void putEntryBytes(Bytes& volume, std::uint64_t at, std::string_view bytes) {
  std::copy(bytes.begin(), bytes.end(), volume.begin() + static_cast<std::ptrdiff_t>(at));
}

TEST(DiskImage, FindsEveryFileOfTheNameInEveryDirectory) {
  FatBuilder volume = testing::keyVolume();
  volume.label("TARVDISK").directory("GAME\\SAVE").file("GAME\\SAVE\\plv_key.dat", "lower").file("PLV_KEY.BAK", "x");
  Bytes bytes = volume.bytes();
  // A long-name entry and a deleted entry of the same name, and one after the end.
  const std::uint64_t root = volume.rootOffset();
  putEntryBytes(bytes, root + 32 * 6, std::string("PLV_KEY DAT\x0F", 12));
  putEntryBytes(bytes, root + 32 * 7, "\xE5LV_KEY DAT");
  putEntryBytes(bytes, root + 32 * 9, "PLV_KEY DAT");  // after the free entry 8, which ends the directory
  MemoryDevice device(testing::withFdiHeader(bytes, testing::floppyOf(128, 512)));
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));

  std::vector<FoundFile> found;
  ASSERT_FALSE(disk.findFiles("Plv_Key.Dat", found));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].path, "GAME\\PLV_KEY.DAT");
  EXPECT_EQ(found[1].path, "GAME\\SAVE\\plv_key.dat") << "the entry's own bytes";
  EXPECT_EQ(disk.pathOf(found[1]), "GAME\\SAVE\\plv_key.dat") << "one volume: no prefix";
  // The vector still holds the two results from above, so finding it empty also shows that
  // findFiles clears what it is given.
  ASSERT_FALSE(disk.findFiles("NONE.DAT", found));
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(disk.findFiles("TOO LONG.NAME", found).number, errors::kBadPathName);
}

TEST(DiskImage, ReadsAFileByItsPathInAnyCase) {
  const Image image(testing::keyVolume());
  EXPECT_EQ(image.read("GAME\\PLV_KEY.DAT"), kOldKeys);
  EXPECT_EQ(image.read("/game/plv_key.dat"), kOldKeys);
  EXPECT_EQ(image.read("readme.txt"), "read me\r\n");
}

// The error number tells where the path breaks. A name missing at the end is kFileNotFound; a
// directory missing or of the wrong kind on the way is kPathNotFound, as is a volume prefix that
// fits nothing; something that exists at the end but is no file is kBadPathName.
TEST(DiskImage, RefusesAPathThatLeadsToNoFile) {
  FatBuilder volume = testing::keyVolume();
  volume.label("TARVDISK");
  const Image image(volume);
  struct Case {
    std::string path;
    int number;
    std::string said;
    const char* why;
  } const cases[] = {
      {"GAME\\NONE.DAT", errors::kFileNotFound, "no file \"NONE.DAT\" in directory \"GAME\"", "no such file"},
      {"SAVE\\PLV_KEY.DAT", errors::kPathNotFound, "no directory \"SAVE\" in the root directory", "no such directory"},
      {"README.TXT\\PLV_KEY.DAT", errors::kPathNotFound, "\"README.TXT\" is a file, not a directory",
       "a file on the way"},
      {"GAME", errors::kBadPathName, "\"GAME\" is a directory, not a file", "a directory"},
      {"TARVDISK", errors::kBadPathName, "the volume's label, not a file", "the label"},
      {"TARVDISK\\X", errors::kPathNotFound, "no directory \"TARVDISK\"", "a label is no directory"},
      {"2:GAME\\PLV_KEY.DAT", errors::kPathNotFound, "no FAT volume is partition 2", "a partition a floppy lacks"},
  };
  for (const Case& k : cases) {
    std::string bytes;
    const DiskError e = image.disk.readFile(k.path, bytes);
    EXPECT_EQ(e.number, k.number) << k.why << ": " << e.message;
    EXPECT_NE(e.message.find(k.said), std::string::npos) << k.why << ": " << e.message;
  }
}

// The file is replaced three times and ends with its first content, so the differences left
// between the two snapshots are the traces of replacing itself.
TEST(DiskImage, ReplacesAFileAndNothingElse) {
  const FatBuilder volume = testing::keyVolume();
  Image image(volume);
  const Bytes before = image.volume();
  ASSERT_FALSE(image.disk.replaceFile("game\\plv_key.dat", kNewKeys, kWritten));
  EXPECT_EQ(image.read("GAME\\PLV_KEY.DAT"), kNewKeys);
  EXPECT_EQ(image.read("README.TXT"), "read me\r\n");
  ASSERT_FALSE(image.disk.replaceFile("game\\plv_key.dat", "", kWritten)) << "an empty file has no cluster";
  EXPECT_EQ(image.read("GAME\\PLV_KEY.DAT"), "");
  ASSERT_FALSE(image.disk.replaceFile("game\\plv_key.dat", kOldKeys, kWritten));

  const Bytes after = image.volume();
  // An entry is 32 bytes: the attribute is at offset 11, the time at 22 and the date at 24, both
  // with the low byte first.
  const std::uint64_t entry = volume.entryOffset("GAME\\PLV_KEY.DAT");
  EXPECT_EQ(after[entry + 11], 0x20) << "the archive attribute";
  EXPECT_EQ(after[entry + 22] | (after[entry + 23] << 8), kWritten.time);
  EXPECT_EQ(after[entry + 24] | (after[entry + 25] << 8), kWritten.date);
  // What changed: the FAT copies, the entry, and clusters that were free.
  const std::uint64_t fats = volume.fatOffset(0);
  const std::uint64_t root = volume.rootOffset();
  // Clusters are numbered from 2, so with three in use the first free one is 5. The file's
  // original cluster lies below this bound, so the loop also fails if its bytes end up changed.
  const std::uint64_t freeClusters = volume.clusterOffset(2 + 3);  // GAME, PLV_KEY.DAT, README.TXT came first
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    const bool allowed = (i >= fats && i < root) || (i >= entry && i < entry + 32) || i >= freeClusters;
    ASSERT_TRUE(allowed) << "byte " << i << " changed";
  }
  // The device got a copy of the builder's bytes, so building the image again gives the 4096-byte
  // header as it was before the writes.
  const Bytes original = testing::withFdiHeader(volume.bytes(), image.geometry);
  EXPECT_TRUE(std::equal(original.begin(), original.begin() + 4096, image.device.bytes().begin()))
      << "the header byte for byte";
}

// Each row builds its own volume and tries one write on it. The whole device, header included, is
// then compared with its earlier bytes, so a write that is refused halfway fails even with the
// right error number.
TEST(DiskImage, ARefusedWriteLeavesTheImageAsItWas) {
  struct Case {
    std::function<FatBuilder()> volume;
    std::function<DiskError(const DiskImage&)> write;
    int number;
    std::string said;
    const char* why;
  } const cases[] = {
      {[] {
         FatBuilder v = testing::keyVolume();
         // Of 128 sectors, one boot sector, two FATs of one sector and two sectors of root
         // directory leave 123 clusters. keyVolume uses three, so 120 more fill the disk. The
         // expected "0 are free" also shows that the cluster of the content being replaced does
         // not count as free.
         v.file("BIG.DAT", std::string(512 * 120, 'b'));  // every cluster left
         return v;
       },
       [](const DiskImage& d) { return d.replaceFile("GAME\\PLV_KEY.DAT", kNewKeys, kWritten); }, errors::kDiskFull,
       "the disk is full: the content needs 1 cluster of 512 bytes, 0 are free", "no free cluster"},
      {[] {
         FatBuilder v(testing::FatFormat{});
         // 0x21 is the archive bit 0x20 together with the read-only bit 0x01.
         v.file("KEYS.DAT", kOldKeys, 0x21);
         return v;
       },
       [](const DiskImage& d) { return d.replaceFile("KEYS.DAT", kNewKeys, kWritten); }, errors::kBadPathName,
       "has the read-only attribute", "a read-only file"},
      {[] { return testing::keyVolume(); },
       [](const DiskImage& d) { return d.createFile("GAME\\PLV_KEY.DAT", kNewKeys, kWritten); }, errors::kBadPathName,
       "\"GAME\\PLV_KEY.DAT\" already exists", "a new file's name taken"},
      {[] { return testing::keyVolume(); },
       [](const DiskImage& d) { return d.createFile("SAVE\\PLV_KEY.DAT", kNewKeys, kWritten); }, errors::kPathNotFound,
       "no directory \"SAVE\"", "a new file in a missing directory"},
      {[] {
         testing::FatFormat format;
         format.rootEntries = 16;
         FatBuilder v(format);
         // Empty files fill the sixteen entries without taking a cluster, so it is the directory
         // that is full and not the disk.
         for (int i = 0; i < 16; ++i) v.file("F" + std::to_string(i) + ".DAT", "");
         return v;
       },
       [](const DiskImage& d) { return d.createFile("PLV_KEY.DAT", kNewKeys, kWritten); }, errors::kTooManyFiles,
       "the root directory has no free entry for \"PLV_KEY.DAT\"", "a full root directory"},
  };
  for (const Case& k : cases) {
    const FatBuilder volume = k.volume();
    const Bytes& bytes = volume.bytes();
    const testing::Geometry g = testing::floppyOf(128, 512);
    MemoryDevice device(testing::withFdiHeader(bytes, g));
    DiskImage disk;
    ASSERT_FALSE(disk.open(device)) << k.why;
    const Bytes before = device.bytes();
    const DiskError e = k.write(disk);
    EXPECT_EQ(e.number, k.number) << k.why << ": " << e.message;
    EXPECT_NE(e.message.find(k.said), std::string::npos) << k.why << ": " << e.message;
    EXPECT_TRUE(device.bytes() == before) << k.why << ": the image changed";
  }
}

TEST(DiskImage, AWriteProtectedDiskIsReadButNeverWritten) {
  const FatBuilder volume = testing::keyVolume();
  MemoryDevice device(testing::asD88(volume.bytes(), testing::floppyOf(128, 512), {3, true}).bytes);
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  std::string bytes;
  EXPECT_FALSE(disk.readFile("GAME\\PLV_KEY.DAT", bytes));
  const Bytes before = device.bytes();
  const DiskError refused = disk.replaceFile("GAME\\PLV_KEY.DAT", kNewKeys, kWritten);
  EXPECT_EQ(refused.number, errors::kWriteProtected);
  EXPECT_EQ(refused.message, "the disk is write-protected (the D88 image's own flag)");
  EXPECT_EQ(disk.createFile("NEW.DAT", kNewKeys, kWritten).number, errors::kWriteProtected);
  EXPECT_TRUE(device.bytes() == before);
}

TEST(DiskImage, CreatesAMissingFileInAnExistingDirectory) {
  FatBuilder volume = testing::keyVolume();
  // A directory without files still has to be found as the parent of a new one.
  volume.directory("EMPTY");
  Image image(volume);
  ASSERT_FALSE(image.disk.createFile("game\\new_keys.dat", kNewKeys, kWritten));
  ASSERT_FALSE(image.disk.createFile("empty/plv_key.dat", kOldKeys, kWritten));
  ASSERT_FALSE(image.disk.createFile("ZERO.DAT", "", kWritten));
  EXPECT_EQ(image.read("GAME\\NEW_KEYS.DAT"), kNewKeys);
  EXPECT_EQ(image.read("EMPTY\\PLV_KEY.DAT"), kOldKeys);
  EXPECT_EQ(image.read("ZERO.DAT"), "");
  std::vector<FoundFile> found;
  ASSERT_FALSE(image.disk.findFiles("NEW_KEYS.DAT", found));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, "GAME\\NEW_KEYS.DAT") << "written in upper case";
}

TEST(DiskImage, ANewFileInTheEndingEntryKeepsWhatFollowsOutOfTheDirectory) {
  FatBuilder volume = testing::keyVolume();
  Bytes bytes = volume.bytes();
  // An entry right after the one that ends the directory (the third, where the new file
  // goes), which DOS never reads.
  putEntryBytes(bytes, volume.rootOffset() + 32 * 3, "GHOST   DAT");
  const testing::Geometry g = testing::floppyOf(128, 512);
  MemoryDevice device(testing::withFdiHeader(bytes, g));
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  ASSERT_FALSE(disk.createFile("NEW.DAT", "new", kWritten));
  std::vector<FoundFile> found;
  ASSERT_FALSE(disk.findFiles("GHOST.DAT", found));
  EXPECT_TRUE(found.empty()) << "the ghost became an entry";
}

// Each row breaks one FAT entry of a file's chain. Replacing must fail as reading does: to free
// the old chain means to follow it, and a broken one can lead to clusters that are not the file's.
TEST(DiskImage, RefusesAChainOrADirectoryThatDoesNotHoldTogether) {
  struct Case {
    std::function<void(FatBuilder&)> change;
    std::string said;
    const char* why;
  } const cases[] = {
      {[](FatBuilder& v) { v.setFatEntry(v.firstCluster("BIG.DAT") + 1, v.firstCluster("BIG.DAT")); },
       "the chain of \"BIG.DAT\" comes back to its cluster", "a chain that loops"},
      {[](FatBuilder& v) { v.setFatEntry(v.firstCluster("BIG.DAT"), 0); }, "marked 0x00 (free)",
       "a chain that meets a free cluster"},
      {[](FatBuilder& v) { v.setFatEntry(v.firstCluster("BIG.DAT"), 0xFF7); }, "marked 0xFF7 (reserved or bad)",
       "a chain that meets a bad cluster"},
      {[](FatBuilder& v) { v.setFatEntry(v.firstCluster("BIG.DAT"), 0xEEE); }, "to cluster 3822, outside the volume's",
       "a chain that leaves the volume"},
      {[](FatBuilder& v) { v.setFatEntry(v.firstCluster("BIG.DAT"), 0xFFF); }, "holds 1 clusters (512 bytes), fewer",
       "a chain shorter than the size"},
  };
  for (const Case& k : cases) {
    FatBuilder volume = testing::keyVolume();
    // 1500 bytes take three clusters of 512. With keyVolume's three in front they are 5, 6 and 7,
    // so the first row makes 6 point back to 5. The volume's last cluster is 124, far below 0xEEE,
    // and the last row ends the chain after 512 of the 1500 bytes.
    volume.file("BIG.DAT", std::string(1500, 'x'));
    k.change(volume);
    Image image(volume);
    std::string bytes;
    DiskError e = image.disk.readFile("BIG.DAT", bytes);
    EXPECT_EQ(e.number, errors::kBadDisk) << k.why;
    EXPECT_NE(e.message.find(k.said), std::string::npos) << k.why << ": " << e.message;
    const Bytes before = image.device.bytes();
    e = image.disk.replaceFile("BIG.DAT", "new", kWritten);
    EXPECT_EQ(e.number, errors::kBadDisk) << k.why << ": the old chain is not freed";
    EXPECT_TRUE(image.device.bytes() == before) << k.why;
  }

  FatBuilder looped = testing::keyVolume();
  looped.directory("GAME\\SUB");
  Bytes bytes = looped.bytes();
  // GAME\SUB\BACK, a directory entry that leads back to GAME.
  const std::uint64_t sub = looped.clusterOffset(looped.firstCluster("GAME\\SUB"));
  // The 64 bytes skipped are the "." and ".." entries that open a subdirectory. The twelfth byte,
  // 0x10, is the directory attribute.
  putEntryBytes(bytes, sub + 64, std::string("BACK       \x10", 12));
  // The first cluster's number is at offset 26, low byte first. Numbers here end at 124, so one
  // byte holds it.
  bytes[sub + 64 + 26] = static_cast<std::uint8_t>(looped.firstCluster("GAME"));
  MemoryDevice device(testing::withFdiHeader(bytes, testing::floppyOf(128, 512)));
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  std::vector<FoundFile> found;
  // GAME does hold a PLV_KEY.DAT, yet the whole search fails. A search that did not notice the
  // repeated cluster would go round GAME, SUB and BACK without end.
  const DiskError e = disk.findFiles("PLV_KEY.DAT", found);
  EXPECT_EQ(e.number, errors::kBadDisk);
  EXPECT_NE(e.message.find("directory \"GAME\\SUB\\BACK\" leads to cluster"), std::string::npos) << e.message;
}

// An image that counts how often each of its bytes is read.
class CountingDevice : public BlockDevice {
 public:
  explicit CountingDevice(const Bytes& bytes) : memory_(bytes), reads_(bytes.size(), 0) {}
  std::uint64_t size() const override { return memory_.size(); }
  DiskError read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    for (std::size_t i = 0; i < into.size(); ++i) ++reads_[offset + i];
    return memory_.read(offset, into);
  }
  DiskError write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override { return memory_.write(offset, bytes); }
  DiskError flush() override { return {}; }
  // The bytes read more than once, past the first `from` (the header and the partition
  // table) and outside the boot sectors at `volumes`, which recognising the image and its
  // volumes each read.
  std::vector<std::uint64_t> readTwice(std::uint64_t from, const std::vector<std::uint64_t>& volumes) const {
    std::vector<std::uint64_t> twice;
    for (std::uint64_t i = from; i < reads_.size(); ++i) {
      const bool bootSector = std::any_of(volumes.begin(), volumes.end(), [&](auto v) { return i >= v && i < v + 512; });
      if (reads_[i] > 1 && !bootSector) twice.push_back(i);
    }
    return twice;
  }

 private:
  MemoryDevice memory_;
  std::vector<int> reads_;
};

// A read and a write each open the image once: in that open each FAT sector and each
// directory is read once at most, however often the search, the path's look-up on each
// partition, the read and the check of every chain come back to them.
TEST(DiskImage, AnOpenReadsEachFatSectorAndDirectoryOnce) {
  FatBuilder first = partitionVolume();
  first.directory("GAME").file("README.TXT", "first");
  FatBuilder second = partitionVolume();
  second.directory("GAME").directory("GAME\\SAVE").file("GAME\\PLV_KEY.DAT", kOldKeys);
  second.file("GAME\\SAVE\\DATA.BIN", std::string(2000, 'd'));
  const Bytes image = twoPartitions(first, second);
  const std::uint64_t header = 0x200;  // the NHD header before the disk
  const std::uint64_t cylinder = std::uint64_t{kHardDisk.heads} * kHardDisk.sectors * kHardDisk.sectorSize;
  const std::vector<std::uint64_t> volumes{header + cylinder, header + 20 * cylinder};
  {
    CountingDevice device(image);
    DiskImage disk;
    ASSERT_FALSE(disk.open(device));
    std::vector<FoundFile> found;
    ASSERT_FALSE(disk.findFiles("PLV_KEY.DAT", found));
    ASSERT_EQ(found.size(), 1u);
    std::string bytes;
    ASSERT_FALSE(disk.readFile("GAME\\PLV_KEY.DAT", bytes));
    EXPECT_EQ(bytes, kOldKeys);
    EXPECT_EQ(device.readTwice(header + 1024, volumes), std::vector<std::uint64_t>{}) << "the read's open";
  }
  CountingDevice device(image);
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  ASSERT_FALSE(disk.replaceFile("GAME\\PLV_KEY.DAT", kNewKeys, kWritten));
  EXPECT_EQ(device.readTwice(header + 1024, volumes), std::vector<std::uint64_t>{}) << "the write's open";
}

// Two chains that share a cluster: the save would free the key file's clusters that
// another file still holds, and the next one would write over that file. Reading goes on;
// no write changes a byte.
TEST(DiskImage, ACrossLinkAnywhereOnTheVolumeRefusesEveryWriteNamingBoth) {
  const auto firstClusterOf = [](Bytes& bytes, const FatBuilder& v, std::string_view path, std::uint32_t cluster) {
    const std::uint64_t at = v.entryOffset(path);
    bytes[at + 26] = static_cast<std::uint8_t>(cluster);
    bytes[at + 27] = static_cast<std::uint8_t>(cluster >> 8);
  };
  struct Case {
    std::function<void(Bytes&, FatBuilder&)> change;
    std::string said;
    const char* why;
  } const cases[] = {
      {[&](Bytes& b, FatBuilder& v) { firstClusterOf(b, v, "OTHER.TXT", v.firstCluster("GAME\\PLV_KEY.DAT")); },
       "\"OTHER.TXT\" and \"GAME\\PLV_KEY.DAT\" share cluster", "another file starts on the key file's cluster"},
      {[&](Bytes& b, FatBuilder& v) { firstClusterOf(b, v, "GAME\\PLV_KEY.DAT", v.firstCluster("GAME")); },
       "\"GAME\" and \"GAME\\PLV_KEY.DAT\" share cluster", "the key file starts on its own directory's cluster"},
      {[&](Bytes& b, FatBuilder& v) { firstClusterOf(b, v, "README.TXT", v.firstCluster("BIG.DAT") + 1); },
       "\"README.TXT\" and \"BIG.DAT\" share cluster", "two other files, mid-chain"},
  };
  for (const Case& k : cases) {
    FatBuilder volume = testing::keyVolume();
    volume.file("OTHER.TXT", "other\r\n").file("BIG.DAT", std::string(1500, 'b'));
    Bytes bytes = volume.bytes();
    k.change(bytes, volume);
    MemoryDevice device(testing::withFdiHeader(bytes, testing::floppyOf(128, 512)));
    DiskImage disk;
    ASSERT_FALSE(disk.open(device)) << k.why;
    std::string content;
    EXPECT_FALSE(disk.readFile("GAME\\PLV_KEY.DAT", content)) << k.why << ": reading still works";
    const Bytes before = device.bytes();
    for (const DiskError& e : {disk.replaceFile("GAME\\PLV_KEY.DAT", kNewKeys, kWritten),
                              disk.createFile("GAME\\NEW.DAT", kNewKeys, kWritten)}) {
      EXPECT_EQ(e.number, errors::kBadDisk) << k.why << ": " << e.message;
      EXPECT_NE(e.message.find(k.said), std::string::npos) << k.why << ": " << e.message;
    }
    EXPECT_TRUE(device.bytes() == before) << k.why << ": the image changed";
  }
}

TEST(DiskImage, APathOnADiskOfSeveralVolumesNeedsAPrefixOnlyWhereItIsInSeveral) {
  FatBuilder first = partitionVolume();
  first.directory("GAME").file("GAME\\PLV_KEY.DAT", "first");
  FatBuilder second = partitionVolume();
  second.directory("GAME").file("GAME\\PLV_KEY.DAT", "second").file("ONLY.DAT", "only");
  MemoryDevice device(twoPartitions(first, second));
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  std::string bytes;
  EXPECT_FALSE(disk.readFile("ONLY.DAT", bytes)) << "in one volume only";
  EXPECT_EQ(bytes, "only");
  DiskError e = disk.readFile("GAME\\PLV_KEY.DAT", bytes);
  EXPECT_EQ(e.number, errors::kBadPathName);
  EXPECT_NE(e.message.find("is found on several FAT volumes (partition 1 \"A\", partition 2 \"B\"): put the "
                           "partition's number before it, as 1:GAME\\PLV_KEY.DAT"),
            std::string::npos)
      << e.message;
  e = disk.readFile("NONE.DAT", bytes);
  EXPECT_EQ(e.number, errors::kFileNotFound);
  EXPECT_NE(e.message.find("no FAT volume holds \"NONE.DAT\" (partition 1 \"A\": no file"), std::string::npos)
      << e.message;
  EXPECT_EQ(disk.createFile("NEW.DAT", "x", kWritten).number, errors::kBadPathName) << "the root of both";
  ASSERT_FALSE(disk.createFile("b:NEW.DAT", "x", kWritten));
  ASSERT_FALSE(disk.replaceFile("2:GAME\\PLV_KEY.DAT", "changed", kWritten));
  EXPECT_FALSE(disk.readFile("1:GAME\\PLV_KEY.DAT", bytes));
  EXPECT_EQ(bytes, "first");
  EXPECT_FALSE(disk.readFile("NEW.DAT", bytes));
  EXPECT_EQ(bytes, "x");
}

// Partitions named by their number or name: blanks around either are left out, a name's
// Shift-JIS characters are never folded as letters, and a path missing everywhere gives
// the number of the nearest miss, whatever the partitions' order: a missing file (53)
// where its directory is on some partition, else a missing directory (76).
TEST(DiskImage, APartitionPrefixAndAMissOnEveryPartitionReadTheSameInAnyOrder) {
  FatBuilder plain = partitionVolume();
  plain.directory("GAME").file("GAME\\PLV_KEY.DAT", "first");
  FatBuilder only2 = partitionVolume();
  only2.directory("ONLY2").file("ONLY2\\KEEP.DAT", "kept");
  for (const bool only2First : {false, true}) {
    const std::string only2Number = only2First ? "1" : "2";
    const std::string order = only2First ? "ONLY2 on partition 1" : "ONLY2 on partition 2";
    // Named "ア" (83 41) and "ヂ" (83 61), which differ by the case of a Shift-JIS trail byte.
    MemoryDevice device(only2First ? twoPartitions(only2, plain, "\x83\x61", "\x83\x41")
                                   : twoPartitions(plain, only2, "\x83\x41", "\x83\x61"));
    DiskImage disk;
    ASSERT_FALSE(disk.open(device)) << order;
    std::string bytes;
    EXPECT_FALSE(disk.readFile(" " + only2Number + " :ONLY2\\KEEP.DAT", bytes)) << order << ": blanks around a number";
    EXPECT_EQ(bytes, "kept");
    EXPECT_FALSE(disk.readFile(" \x83\x61 :ONLY2\\KEEP.DAT", bytes)) << order << ": a name whose second byte is a";
    EXPECT_EQ(bytes, "kept") << order << ": \"\\x83\\x61\" is not \"\\x83\\x41\"";
    EXPECT_EQ(disk.readFile("ONLY2\\PLV_KEY.DAT", bytes).number, errors::kFileNotFound) << order;
    EXPECT_EQ(disk.readFile("NONE\\PLV_KEY.DAT", bytes).number, errors::kPathNotFound) << order;
    ASSERT_FALSE(disk.createFile("ONLY2\\PLV_KEY.DAT", "new", kWritten)) << order << ": where its directory is";
    EXPECT_FALSE(disk.readFile(only2Number + ":ONLY2\\PLV_KEY.DAT", bytes)) << order;
    EXPECT_EQ(bytes, "new");
  }
}

// A subdirectory with no free entry gets one cluster more, as DOS gives it: zeroed and
// chained, and the new file in its first entry; fsck.fat finds the volume sound. FAT12's
// and FAT16's root directory cannot grow.
TEST(DiskImage, AFullSubdirectoryGrowsByAClusterForANewFile) {
  FatBuilder volume = testing::keyVolume();
  volume.directory("FULL");
  // 16 entries a cluster of 512 bytes: "." and ".." and 14 files.
  for (int i = 0; i < 14; ++i) volume.file("FULL\\F" + std::to_string(i) + ".DAT", "");
  volume.file("AFTER.DAT", std::string(600, 'a'));  // the cluster after FULL's is taken
  Image image(volume);
  ASSERT_FALSE(image.disk.createFile("FULL\\PLV_KEY.DAT", kNewKeys, kWritten));
  EXPECT_EQ(image.read("FULL\\PLV_KEY.DAT"), kNewKeys);
  EXPECT_EQ(image.read("FULL\\F13.DAT"), "");
  EXPECT_EQ(image.read("AFTER.DAT"), std::string(600, 'a'));
  ASSERT_FALSE(image.disk.createFile("FULL\\SECOND.DAT", "2", kWritten)) << "the new cluster's next entry";
  EXPECT_EQ(image.read("FULL\\SECOND.DAT"), "2");
  std::vector<FoundFile> all;
  ASSERT_FALSE(image.disk.listTree(all));
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const FoundFile& f) { return f.path.starts_with("FULL\\"); }), 16);
  if (const std::string missing = testing::missingFatTools(); missing.empty()) {
    const testing::ScratchDirectory dir;
    EXPECT_EQ(testing::fsckFaults(dir, image.volume()), std::vector<std::string>{});
  }
}

// FAT32: the root directory a chain that grows as a subdirectory does, 28-bit entries,
// the first cluster's high word in the entry (the key file here past cluster 65535), and
// FSInfo's count of free clusters and next-free hint kept right by every write.
TEST(DiskImage, Fat32FilesAreReadReplacedAndCreatedWithFsInfoKeptRight) {
  testing::FatFormat format;
  format.fat32 = true;
  format.reservedSectors = 32;
  format.totalSectors = 70000;
  FatBuilder volume(format);
  volume.directory("GAME").skipClusters(66000).file("GAME\\PLV_KEY.DAT", kOldKeys);
  for (int i = 0; i < 15; ++i) volume.file("F" + std::to_string(i) + ".DAT", "");  // the root's one cluster full
  ASSERT_GT(volume.firstCluster("GAME\\PLV_KEY.DAT"), 65535u);
  const auto freeCount = [](const Bytes& v) { return v[512 + 488] | v[513 + 488] << 8 | v[514 + 488] << 16 | v[515 + 488] << 24; };
  const std::uint32_t freeBefore = freeCount(volume.bytes());
  fat::FatLayout layout;
  ASSERT_FALSE(fat::readFatLayout(volume.bytes(), volume.bytes().size(), layout));
  EXPECT_EQ(layout.width.bits, 32);
  Image image(volume);
  EXPECT_EQ(image.read("game\\plv_key.dat"), kOldKeys);

  const std::string longer = kNewKeys + std::string(600, '#');  // two clusters
  ASSERT_FALSE(image.disk.replaceFile("GAME\\PLV_KEY.DAT", longer, kWritten));
  EXPECT_EQ(image.read("GAME\\PLV_KEY.DAT"), longer);
  EXPECT_EQ(freeCount(image.volume()), freeBefore - 1) << "one cluster freed, two taken";
  ASSERT_FALSE(image.disk.createFile("PLV_KEY.DAT", kNewKeys, kWritten)) << "the full root grows";
  EXPECT_EQ(image.read("PLV_KEY.DAT"), kNewKeys);
  EXPECT_EQ(freeCount(image.volume()), freeBefore - 3) << "the root's new cluster and the file's";
  EXPECT_EQ(image.read("F14.DAT"), "");
  const Bytes after = image.volume();
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 512, volume.bytes().begin())) << "the boot sector";
  EXPECT_TRUE(std::equal(after.begin() + 6 * 512, after.begin() + 7 * 512, volume.bytes().begin() + 6 * 512))
      << "the backup boot sector";
  if (const std::string missing = testing::missingFatTools(); missing.empty()) {
    const testing::ScratchDirectory dir;
    EXPECT_EQ(testing::fsckFaults(dir, after), std::vector<std::string>{});
  }
}

// FAT32's flags may say that one FAT copy alone is in use (bit 7, its number in bits 0 to
// 3): that copy is read and written, and the other left as it was.
TEST(DiskImage, Fat32WithOneCopyInUseReadsAndWritesThatCopyAlone) {
  testing::FatFormat format;
  format.fat32 = true;
  format.reservedSectors = 8;
  format.totalSectors = 4208;
  FatBuilder volume = testing::keyVolume(format);
  Bytes bytes = volume.bytes();
  bytes[0x28] = 0x81;  // the second copy in use
  const std::uint64_t firstCopy = volume.fatOffset(0);
  const std::uint64_t secondCopy = volume.fatOffset(1);
  const std::uint64_t copyBytes = secondCopy - firstCopy;
  // The first copy, not in use, says the key file's chain is broken: it must not be read.
  bytes[firstCopy + 4 * volume.firstCluster("GAME\\PLV_KEY.DAT")] = 0;
  MemoryDevice device(testing::withFdiHeader(bytes, testing::floppyOf(4208, 512)));
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  std::string content;
  ASSERT_FALSE(disk.readFile("GAME\\PLV_KEY.DAT", content));
  EXPECT_EQ(content, kOldKeys);
  ASSERT_FALSE(disk.replaceFile("GAME\\PLV_KEY.DAT", kNewKeys, kWritten));
  ASSERT_FALSE(disk.readFile("GAME\\PLV_KEY.DAT", content));
  EXPECT_EQ(content, kNewKeys);
  const Bytes after(device.bytes().begin() + 4096, device.bytes().end());
  EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(firstCopy),
                         after.begin() + static_cast<std::ptrdiff_t>(secondCopy), bytes.begin() + static_cast<std::ptrdiff_t>(firstCopy)))
      << "the copy not in use is left as it was";
  EXPECT_FALSE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(secondCopy),
                          after.begin() + static_cast<std::ptrdiff_t>(secondCopy + copyBytes),
                          bytes.begin() + static_cast<std::ptrdiff_t>(secondCopy)))
      << "the copy in use is written";
}

}  // namespace
}  // namespace tarv::diskimage
