// Images made by mkfs.fat and mtools, in every container: the library finds, reads,
// replaces and creates the key file, and then mtools read back what it wrote (mcopy,
// behind the container's header with @@offset), fsck.fat finds the volume sound, the
// header is byte for byte what it was, and nothing outside the sectors a write needs has
// changed. Skipped where dosfstools or mtools are missing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "diskimage/fat/fat_layout.h"
#include "fat_tools.h"
#include "image_test_kit.h"
#include "stopping_device.h"
#include "support/written_timestamp.h"

namespace tarv::diskimage {
namespace {

using testing::Bytes;
using testing::Geometry;
using testing::kNewKeys;
using testing::kOldKeys;
using testing::kWritten;
using testing::ScratchDirectory;
constexpr Geometry kHardDisk{161, 8, 17, 512};  // 69632 bytes a cylinder

class RealImages : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test's body from running, so the tests can take the tools for
  // granted.
  void SetUp() override {
    const std::string missing = testing::missingFatTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
  }

  // A volume by mkfs.fat with `options` and `kilobytes`, with GAME\PLV_KEY.DAT and
  // README.TXT put in by mcopy.
  Bytes volume(const std::string& name, const std::string& options, int kilobytes, bool withKeyFile = true) {
    // The path is bare here and gets its quotes in the command; mcopyIn takes it unquoted.
    const std::string path = dir_ / name;
    // With -C mkfs.fat creates the file itself, `kilobytes` * 1024 bytes long, and refuses one
    // that exists, so a test gives each volume a name of its own.
    const testing::ToolRun made = testing::runTool("mkfs.fat -C " + options + " '" + path + "' " + std::to_string(kilobytes));
    // EXPECT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(made.status, 0) << made.output;
    // Empty content and the closing slash make this a directory; it must exist before the key file
    // is copied into it.
    testing::mcopyIn(dir_, path, 0, "GAME/", "");
    if (withKeyFile) testing::mcopyIn(dir_, path, 0, "GAME/PLV_KEY.DAT", kOldKeys);
    testing::mcopyIn(dir_, path, 0, "README.TXT", "read me\r\n");
    return testing::readImage(path);
  }

  Bytes floppy2hd(bool withKeyFile = true) {
    return volume("2hd.hdm", "-F 12 -S 1024 -s 1 -f 2 -R 1 -r 192 -M 0xFE -g 2/8", 1232, withKeyFile);
  }

  // 1024-byte logical sectors on the disk's 512-byte sectors, as PC-98 MS-DOS formats a
  // hard disk's partition.
  Bytes partition(const std::string& name, int cylinders, const std::string& options = "-F 16 -S 1024 -s 1") {
    // A cylinder is exactly 68 KB, so the volume fills its partition: 80 cylinders give 5440 KB.
    // At one 1024-byte sector a cluster that is more than the 4085 clusters FAT16 needs; the 40
    // cylinders of 2048-byte sectors stay below it and are made FAT12.
    const int kilobytes = cylinders * 69632 / 1024;
    return volume(name, options + " -h 68 -g 8/17", kilobytes);
  }

  ScratchDirectory dir_;
};

// An image, where its volume lies, and how to take the volume out of it.
struct Case {
  std::string name;
  Bytes image;
  std::uint64_t headerSize;   // bytes that stay byte for byte
  std::uint64_t volumeStart;  // in the image, for mtools' @@offset; D88: in the flat disk
  std::uint64_t volumeSize;
  std::string path;  // the key file's, for the library
  std::function<Bytes(const Bytes&)> flat;  // the disk out of the image (D88), else nothing
};

// A D88 image keeps a header before each sector and may hold the sectors in any order, so its disk
// is put together first; only then can the volume be cut out as one run of bytes.
Bytes volumeOut(const Case& k, const Bytes& image) {
  const Bytes disk = k.flat ? k.flat(image) : image;
  const auto from = disk.begin() + static_cast<std::ptrdiff_t>(k.volumeStart);
  return Bytes(from, from + static_cast<std::ptrdiff_t>(k.volumeSize));
}

// The bytes of the volume a replace of the file at entry `entry` may change: the FATs,
// the entry, and clusters that were free. Worked out from the boot sector here, not by the
// library.
std::vector<bool> writable(const Bytes& volume, std::uint64_t entry) {
  // Boot sector fields are little-endian and some lie at odd offsets, so they are put together
  // from single bytes.
  const auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(volume[at] | (volume[at + 1] << 8)); };
  const std::uint32_t sectorSize = u16(0x0B);
  const std::uint32_t perCluster = volume[0x0D];
  const std::uint32_t fatStart = u16(0x0E) * sectorSize;
  const std::uint32_t fatBytes = u16(0x16) * sectorSize;
  const std::uint32_t rootStart = fatStart + volume[0x10] * fatBytes;
  // The root directory takes whole sectors, so its size is rounded up: 192 entries of 32 bytes are
  // 6144 bytes, six sectors of 1024.
  const std::uint32_t dataStart = rootStart + (u16(0x11) * 32 + sectorSize - 1) / sectorSize * sectorSize;
  // A 16-bit total of 0 means that the count is in the 32-bit field at 0x20.
  const std::uint32_t total = u16(0x13) != 0 ? u16(0x13) : u16(0x20) | (u16(0x22) << 16);
  const std::uint32_t clusters = (total * sectorSize - dataStart) / (perCluster * sectorSize);
  // The number of clusters alone decides the FAT's kind: below 4085 it is FAT12.
  const bool fat16 = clusters >= 4085;
  std::vector<bool> mayChange(volume.size(), false);
  // This covers every copy of the FAT, as they lie one after the other up to the root directory.
  for (std::size_t i = fatStart; i < rootStart; ++i) mayChange[i] = true;
  for (std::size_t i = entry; i < entry + 32; ++i) mayChange[i] = true;
  // Cluster numbers start at 2. A FAT12 entry is 12 bits at byte c + c / 2: cluster 2 is the low
  // 12 bits at byte 3, cluster 3 the high 12 bits at byte 4. Only clusters free in the old volume
  // are marked, so a replace that overwrites the old content in place fails the test.
  for (std::uint32_t c = 2; c < clusters + 2; ++c) {
    const std::uint32_t value = fat16 ? u16(fatStart + c * 2) : (u16(fatStart + c + c / 2) >> ((c & 1) * 4)) & 0xFFF;
    if (value != 0) continue;
    const std::size_t at = dataStart + std::size_t{c - 2} * perCluster * sectorSize;
    for (std::size_t i = at; i < at + perCluster * sectorSize; ++i) mayChange[i] = true;
  }
  return mayChange;
}

// mdir's line of the key file with the new content's size and the time it was written.
bool listsNewKeyFile(const std::string& listing) {
  // The old and the new key file are both 86 bytes long, so it is the date and time that tell the
  // new entry from the old one. mdir pads the name to eight columns, hence the two spaces before
  // DAT.
  return std::regex_search(listing, std::regex("PLV_KEY  DAT +" + std::to_string(kNewKeys.size()) + " 2001-03-04 +5:06"));
}

// `packedName` is the name as an entry stores it, eight and three characters padded with spaces,
// without the dot. The name comes first in an entry, so the match is also the entry's offset in
// the volume. A name that is not there gives the volume's size, so the file must exist.
std::uint64_t entryOf(const Bytes& volume, const std::string& packedName) {
  const auto found = std::search(volume.begin(), volume.end(), packedName.begin(), packedName.end());
  return static_cast<std::uint64_t>(found - volume.begin());
}

TEST_F(RealImages, EachContainerIsReadAndRewrittenAsMtoolsAndFsckSeeIt) {
  const Bytes floppy = floppy2hd();
  const Bytes f144 = volume("144.img", "-F 12", 1440);
  const Bytes f720 = volume("720.img", "-F 12", 720);
  // The D88 case's function shares this list through the pointer it copies; it is filled before
  // any case runs.
  const auto d88Starts = std::make_shared<std::vector<std::uint64_t>>();
  testing::D88Image d88 = testing::asD88(floppy, testing::k2hd, {11});
  *d88Starts = d88.sectorStarts;
  // Cylinder 0 stays free for the IPL and the table; two partitions of 80 cylinders then use up
  // the disk's 161.
  const testing::TestPartition first{1, 80, "MS-DOS 6.20", partition("p1.img", 80)};
  const testing::TestPartition second{81, 160, "GAME DISK", partition("p2.img", 80)};
  const Bytes hardDisk = testing::pc98HardDisk(kHardDisk, {first, second});
  const testing::TestPartition large{1, 40, "LARGE SECTORS", partition("p3.img", 40, "-F 12 -S 2048 -s 1")};
  const Bytes largeSectors = testing::pc98HardDisk(kHardDisk, {large});

  std::vector<Case> cases = {
      {"a raw 2HD floppy", floppy, 0, 0, floppy.size(), "GAME\\PLV_KEY.DAT", {}},
      {"a raw 1.44 MB floppy", f144, 0, 0, f144.size(), "GAME\\PLV_KEY.DAT", {}},
      {"a raw 720 KB floppy", f720, 0, 0, f720.size(), "GAME\\PLV_KEY.DAT", {}},
      {"an FDI floppy", testing::withFdiHeader(floppy, testing::k2hd), 4096, 4096, floppy.size(), "GAME\\PLV_KEY.DAT",
       {}},
      {"a D88 floppy, its sectors shuffled", d88.bytes, 0x2B0, 0, floppy.size(), "GAME\\PLV_KEY.DAT",
       [=](const Bytes& image) { return testing::flatDisk({image, *d88Starts, {}}, 1024); }},
      {"an HDI hard disk's second partition", testing::withFdiHeader(hardDisk, kHardDisk, 0), 4096,
       4096 + partitionStart(kHardDisk, second), second.volume.size(), "2:GAME\\PLV_KEY.DAT", {}},
      {"an NHD hard disk's first partition, by its name", testing::withNhdHeader(hardDisk, kHardDisk), 512,
       512 + partitionStart(kHardDisk, first), first.volume.size(), "ms-dos 6.20:game\\plv_key.dat", {}},
      {"an HDI hard disk of 2048-byte logical sectors", testing::withFdiHeader(largeSectors, kHardDisk, 0), 4096,
       4096 + partitionStart(kHardDisk, large), large.volume.size(), "GAME\\PLV_KEY.DAT", {}},
  };
  for (const Case& k : cases) {
    MemoryDevice device(k.image);
    DiskImage disk;
    const DiskError opened = disk.open(device);
    ASSERT_FALSE(opened) << k.name << ": " << opened.message;
    std::string bytes;
    ASSERT_FALSE(disk.readFile(k.path, bytes)) << k.name;
    EXPECT_EQ(bytes, kOldKeys) << k.name;

    // The volume before the replace is the measure for what may change: it gives the entry's place
    // and the clusters that were free.
    const Bytes oldVolume = volumeOut(k, k.image);
    const std::uint64_t entry = entryOf(oldVolume, "PLV_KEY DAT");
    ASSERT_FALSE(disk.replaceFile(k.path, kNewKeys, kWritten)) << k.name;
    const Bytes& image = device.bytes();

    const Bytes newVolume = volumeOut(k, image);
    // mtools cannot read through D88's sector headers, so they get the volume taken out of it, at
    // offset 0. Any other image is handed over whole and read at the volume's offset behind the
    // header.
    const std::string file = testing::writeVolume(dir_, "replaced.img", k.flat ? newVolume : image);
    // writeVolume quotes the path for sh, but mcopyOut wants it bare, and mdir's @@offset has to
    // go inside the quotes.
    const std::string unquoted = file.substr(1, file.size() - 2);
    const std::uint64_t offset = k.flat ? 0 : k.volumeStart;
    const testing::ToolRun copied = testing::mcopyOut(unquoted, offset, "GAME/PLV_KEY.DAT");
    EXPECT_EQ(copied.output, kNewKeys) << k.name;
    const testing::ToolRun listed = testing::runTool("mdir -i '" + unquoted + "@@" + std::to_string(offset) + "' ::GAME");
    EXPECT_TRUE(listsNewKeyFile(listed.output)) << k.name << ": " << listed.output;
    const testing::ToolRun readme = testing::mcopyOut(unquoted, offset, "README.TXT");
    EXPECT_EQ(readme.output, "read me\r\n") << k.name;
    // fsck.fat has no offset to give, so it gets the volume alone. Status 0 also means no lost
    // clusters: a replace that went through must have freed the old content's chain.
    const testing::ToolRun fsck = testing::runTool("fsck.fat -n " + testing::writeVolume(dir_, "v.img", newVolume));
    EXPECT_EQ(fsck.status, 0) << k.name << ": " << fsck.output;

    EXPECT_TRUE(std::equal(k.image.begin(), k.image.begin() + static_cast<std::ptrdiff_t>(k.headerSize), image.begin()))
        << k.name << ": the header changed";
    if (k.flat) {
      // Besides the header at the front of the file, each sector has 16 bytes of its own that a
      // write to its data must leave alone.
      for (const std::uint64_t h : d88.sectorHeaders) {
        EXPECT_TRUE(std::equal(k.image.begin() + static_cast<std::ptrdiff_t>(h),
                               k.image.begin() + static_cast<std::ptrdiff_t>(h + 16),
                               image.begin() + static_cast<std::ptrdiff_t>(h)))
            << k.name << ": a sector's header changed";
      }
    } else {
      // Outside the volume, nothing; inside, only what the replace may write.
      const std::vector<bool> mayChange = writable(oldVolume, entry);
      // Every byte of the image is compared, so a write into the table, another partition or the
      // container's header shows up too.
      for (std::size_t i = 0; i < image.size(); ++i) {
        if (image[i] == k.image[i]) continue;
        // This must be tested first: for a byte before the volume, `i - k.volumeStart` would wrap
        // around and index far outside `mayChange`.
        const bool inVolume = i >= k.volumeStart && i < k.volumeStart + k.volumeSize;
        ASSERT_TRUE(inVolume && mayChange[i - k.volumeStart]) << k.name << ": byte " << i << " changed";
      }
    }
  }
}

TEST_F(RealImages, AFileMtoolsWroteIsFoundByItsShortNameInAnyCase) {
  // The same file that writeVolume writes next, but unquoted, as mcopyIn and readImage take it.
  const std::string path = dir_ / "names.hdm";
  testing::writeVolume(dir_, "names.hdm", floppy2hd());
  // The volume already holds this file in upper case. FAT names ignore case, so mcopy must replace
  // it, and the search below may find one file, not two.
  testing::mcopyIn(dir_, path, 0, "GAME/plv_key.dat", "lower");  // case flags, no long name
  testing::mcopyIn(dir_, path, 0, "Key Bindings For Player One.txt", "long");  // long-name entries
  MemoryDevice device(testing::readImage(path));
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  std::vector<FoundFile> found;
  ASSERT_FALSE(disk.findFiles("PLV_KEY.DAT", found));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, "GAME\\PLV_KEY.DAT");
  std::string bytes;
  // The short name made for the long one: its first six characters without the space, in upper
  // case, then ~1.
  ASSERT_FALSE(disk.readFile("KEYBIN~1.TXT", bytes));
  EXPECT_EQ(bytes, "long");
}

TEST_F(RealImages, AMissingKeyFileIsCreatedInUpperCase) {
  // GAME is there but empty, so only the file has to be created, not its directory.
  MemoryDevice device(floppy2hd(false));
  DiskImage disk;
  ASSERT_FALSE(disk.open(device));
  ASSERT_FALSE(disk.createFile("game/plv_key.dat", kNewKeys, kWritten));
  const std::string file = testing::writeVolume(dir_, "created.hdm", device.bytes());
  // `file` comes back quoted already, and the volume begins at byte 0, so no @@offset is needed.
  const testing::ToolRun listed = testing::runTool("mdir -i " + file + " ::GAME");
  // The pattern has the name in upper case, so a name that mdir lists in lower case, as the path
  // above gives it, would not match.
  EXPECT_TRUE(listsNewKeyFile(listed.output)) << listed.output;
  EXPECT_EQ(testing::mcopyOut(file.substr(1, file.size() - 2), 0, "GAME/PLV_KEY.DAT").output, kNewKeys);
  const testing::ToolRun fsck = testing::runTool("fsck.fat -n " + file);
  EXPECT_EQ(fsck.status, 0) << fsck.output;
}

// One more write or flush is let through on each round, from none at all, until the replace
// succeeds; so it is cut off once at every step it takes.
TEST_F(RealImages, AReplaceStoppedAfterAnyStepLeavesOldOrNewAndOnlyLostClusters) {
  const testing::TestPartition only{1, 80, "MS-DOS", partition("p.img", 80)};
  const Bytes image = testing::withFdiHeader(testing::pc98HardDisk(kHardDisk, {only}), kHardDisk, 0);
  const std::uint64_t start = 4096 + partitionStart(kHardDisk, only);
  const std::string longer = kNewKeys + std::string(3000, '#');  // three clusters of 1024 bytes
  for (int n = 0;; ++n) {
    // The failing write is also torn: one of 1024 bytes lands its first 512, so a half-written FAT
    // or cluster is among the states tried.
    testing::StoppingDevice device(image, n, testing::StoppingDevice::Failing::FirstSectors);
    DiskImage disk;
    ASSERT_FALSE(disk.open(device));
    // The error is kept and not asserted, since every round but the last is meant to fail.
    const DiskError e = disk.replaceFile("GAME\\PLV_KEY.DAT", longer, kWritten);
    const std::string where = "stopped after " + std::to_string(n) + " steps";
    // The bytes are opened afresh, as after a restart, so nothing the first DiskImage held in
    // memory can hide what is on the disk.
    MemoryDevice after(device.bytes());
    DiskImage reread;
    ASSERT_FALSE(reread.open(after)) << where;
    std::string bytes;
    ASSERT_FALSE(reread.readFile("GAME\\PLV_KEY.DAT", bytes)) << where;
    // A mixture of the two, or a file cut short, fails here.
    EXPECT_TRUE(bytes == kOldKeys || bytes == longer) << where;
    const Bytes volume(device.bytes().begin() + static_cast<std::ptrdiff_t>(start),
                       device.bytes().begin() + static_cast<std::ptrdiff_t>(start + only.volume.size()));
    std::vector<std::string> faults = testing::fsckFaults(dir_, volume);
    // A stop between the writes of the two FAT copies leaves them different, which is allowed.
    // fsck.fat reports that in two lines, so both are dropped, and whatever it found after them
    // still counts.
    if (faults.size() >= 2 && faults[0] == "FATs differ but appear to be intact.") faults.erase(faults.begin(), faults.begin() + 2);
    EXPECT_EQ(faults, std::vector<std::string>{}) << where;
    // A replace that reports success must have left the new content; the old one is good enough
    // only after an error.
    if (!e) {
      EXPECT_EQ(bytes, longer);
      break;
    }
    // Without this bound, a replace that failed for another reason than the stopped device would
    // keep the loop running for ever.
    ASSERT_LT(n, 100) << "the replace never ends";
  }
}

// FAT32 by mkfs.fat -F 32, as Windows 95 OSR2 and 98 format a disk: without partitions, and as
// a PC-98 hard disk's partition. A file of 34 MB comes before the key file's new copy, so
// that its clusters lie past 65535 and its entry's high word counts. mtools read back what
// was written, fsck.fat finds the volume sound with FSInfo's count right, and the boot
// sector and its backup stay byte for byte.
TEST_F(RealImages, Fat32VolumesAreRewrittenAsMtoolsAndFsckSeeThem) {
  Bytes fat32 = volume("fat32.img", "-F 32 -s 1", 40000);
  {
    const std::string path = dir_ / "fat32.img";
    testing::mcopyIn(dir_, path, 0, "FILLER.BIN", std::string(34 << 20, 'f'));
    testing::mcopyIn(dir_, path, 0, "GAME/PLV_KEY.DAT", kOldKeys);
    fat32 = testing::readImage(path);
  }
  const std::uint64_t entry = entryOf(fat32, "PLV_KEY DAT");
  ASSERT_NE(fat32[entry + 20] | fat32[entry + 21], 0) << "the key file lies past cluster 65535";
  fat::FatLayout layout;
  ASSERT_FALSE(fat::readFatLayout(fat32, fat32.size(), layout));
  EXPECT_EQ(layout.width.bits, 32);
  const Geometry disk{700, 8, 17, 512};
  const testing::TestPartition windows{1, 600, "WINDOWS 98", fat32, 0xA0, 0xE2};
  struct Fat32Case {
    std::string name;
    Bytes image;
    std::uint64_t volumeStart;
    std::string path;
  } const cases[] = {
      {"an HDI hard disk formatted without partitions", testing::withFdiHeader(fat32, {625, 8, 16, 512}, 0), 4096,
       "GAME\\PLV_KEY.DAT"},
      {"an NHD hard disk's FAT32 partition", testing::withNhdHeader(testing::pc98HardDisk(disk, {windows}), disk),
       512 + partitionStart(disk, windows), "GAME\\PLV_KEY.DAT"},
  };
  for (const Fat32Case& k : cases) {
    MemoryDevice device(k.image);
    DiskImage disk;
    const DiskError opened = disk.open(device);
    ASSERT_FALSE(opened) << k.name << ": " << opened.message;
    std::string bytes;
    ASSERT_FALSE(disk.readFile(k.path, bytes)) << k.name;
    EXPECT_EQ(bytes, kOldKeys) << k.name;
    ASSERT_FALSE(disk.replaceFile(k.path, kNewKeys, kWritten)) << k.name;
    ASSERT_FALSE(disk.createFile("GAME\\NEW.DAT", std::string(3000, 'n'), kWritten)) << k.name;

    const auto from = device.bytes().begin() + static_cast<std::ptrdiff_t>(k.volumeStart);
    const Bytes after(from, from + static_cast<std::ptrdiff_t>(fat32.size()));
    const std::string file = testing::writeVolume(dir_, "fat32-after.img", after);
    const std::string unquoted = file.substr(1, file.size() - 2);
    EXPECT_EQ(testing::mcopyOut(unquoted, 0, "GAME/PLV_KEY.DAT").output, kNewKeys) << k.name;
    EXPECT_EQ(testing::mcopyOut(unquoted, 0, "GAME/NEW.DAT").output, std::string(3000, 'n')) << k.name;
    EXPECT_EQ(testing::mcopyOut(unquoted, 0, "README.TXT").output, "read me\r\n") << k.name;
    const testing::ToolRun listed = testing::runTool("mdir -i " + file + " ::GAME");
    EXPECT_TRUE(listsNewKeyFile(listed.output)) << k.name << ": " << listed.output;
    const testing::ToolRun fsck = testing::runTool("fsck.fat -n " + file);
    EXPECT_EQ(fsck.status, 0) << k.name << ": " << fsck.output;
    EXPECT_EQ(fsck.output.find("Free cluster summary"), std::string::npos) << k.name << ": " << fsck.output;
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 512, fat32.begin())) << k.name << ": the boot sector";
    EXPECT_TRUE(std::equal(after.begin() + 6 * 512, after.begin() + 9 * 512, fat32.begin() + 6 * 512))
        << k.name << ": the backup boot sector";
  }
}

}  // namespace
}  // namespace tarv::diskimage
