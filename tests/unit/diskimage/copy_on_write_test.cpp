// A replace stopped after any of its writes and flushes, whole or with its failing write
// landing in part: the file in the image is its old content or its new one, and fsck.fat
// finds nothing wrong but lost clusters; the failure says whether it holds the new one.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fat_tools.h"
#include "image_test_kit.h"
#include "stopping_device.h"
#include "support/written_timestamp.h"

namespace tarv::diskimage {
namespace {

using testing::Bytes;
using testing::FatBuilder;
using testing::kWritten;
using testing::StoppingDevice;

struct Scenario {
  const char* why;
  std::function<FatBuilder()> volume;
  // The image around the volume, and the volume taken back out of an image.
  std::function<Bytes(const Bytes&)> wrap;
  std::function<Bytes(const Bytes&)> unwrap;
  std::string path;
  bool create;  // a new file; else a replace of kOldKeys
};

// New content of three clusters of 512 bytes.
const std::string kLongKeys = testing::keyFileBytes(9) + std::string(1200, ' ');

Bytes fdi(const Bytes& volume) {
  return testing::withFdiHeader(volume, testing::floppyOf(static_cast<std::uint32_t>(volume.size() / 512), 512));
}
Bytes fromFdi(const Bytes& image) { return Bytes(image.begin() + 4096, image.end()); }

std::vector<Scenario> scenarios() {
  testing::FatFormat straddling;
  straddling.totalSectors = 400;
  testing::FatFormat fat16;
  fat16.totalSectors = 4192;
  fat16.rootEntries = 64;
  testing::FatFormat floppy2hd;
  floppy2hd.sectorSize = 1024;
  floppy2hd.totalSectors = 1232;
  floppy2hd.rootEntries = 192;
  testing::FatFormat fat32;
  fat32.fat32 = true;
  fat32.reservedSectors = 8;
  fat32.totalSectors = 4208;  // whole cylinders of 16 sectors
  const testing::Geometry g2hd = testing::k2hd;
  // The D88 image's sector places do not move when sectors are written.
  const auto d88Starts = std::make_shared<std::vector<std::uint64_t>>();
  return {
      {"FAT12 whose new chain's entries straddle two FAT sectors",
       [=] {
         FatBuilder v = testing::keyVolume(straddling);
         v.file("FILLER.DAT", std::string(512 * 336, 'f'));  // the lowest free cluster is then 341, whose entry straddles
         return v;
       },
       fdi, fromFdi, "GAME\\PLV_KEY.DAT", false},
      {"FAT16", [=] { return testing::keyVolume(fat16); }, fdi, fromFdi, "GAME\\PLV_KEY.DAT", false},
      {"a 2HD D88 image, written sector by sector",
       [=] { return testing::keyVolume(floppy2hd); },
       [=](const Bytes& volume) {
         testing::D88Image d88 = testing::asD88(volume, g2hd, {7});
         *d88Starts = d88.sectorStarts;
         return d88.bytes;
       },
       [=](const Bytes& image) { return testing::flatDisk({image, *d88Starts, {}}, 1024); }, "GAME\\PLV_KEY.DAT", false},
      {"a new file, its entry the switch", [=] { return testing::keyVolume(straddling); }, fdi, fromFdi,
       "GAME\\NEW.DAT", true},
      {"FAT32, FSInfo's count marked unknown until the write is whole",
       [=] { return testing::keyVolume(fat32); }, fdi, fromFdi, "GAME\\PLV_KEY.DAT", false},
      {"a new file in FAT32's full root directory, which grows",
       [=] {
         FatBuilder v = testing::keyVolume(fat32);
         for (int i = 0; i < 14; ++i) v.file("F" + std::to_string(i) + ".DAT", "");
         return v;
       },
       fdi, fromFdi, "NEW.DAT", true},
      {"a new file in a full subdirectory, which grows by a cluster first",
       [=] {
         FatBuilder v = testing::keyVolume(straddling);
         v.directory("FULL");
         for (int i = 0; i < 14; ++i) v.file("FULL\\F" + std::to_string(i) + ".DAT", "");
         return v;
       },
       fdi, fromFdi, "FULL\\NEW.DAT", true},
  };
}

DiskError write(const DiskImage& disk, const Scenario& s) {
  return s.create ? disk.createFile(s.path, kLongKeys, kWritten) : disk.replaceFile(s.path, kLongKeys, kWritten);
}

TEST(CopyOnWrite, StoppedAfterAnyStepTheFileIsOldOrNew) {
  const std::string noTools = testing::missingFatTools();
  const testing::ScratchDirectory dir;
  for (const Scenario& s : scenarios()) {
    const Bytes image = s.wrap(s.volume().bytes());
    // How many writes and flushes the whole replace takes.
    StoppingDevice counting(image, 1000000);
    DiskImage counted;
    const DiskError opened = counted.open(counting);
    ASSERT_FALSE(opened) << s.why << ": " << opened.message;
    ASSERT_FALSE(write(counted, s)) << s.why;
    const int steps = counting.steps();
    ASSERT_GE(steps, 6) << s.why << ": data, FAT, flush, entry, flush, then the old clusters freed";

    for (const auto failing : {StoppingDevice::Failing::Nothing, StoppingDevice::Failing::FirstSectors}) {
      for (int n = 0; n <= steps; ++n) {
        const std::string where = std::string(s.why) + ", stopped after " + std::to_string(n) + " of " +
                                  std::to_string(steps) + " steps" +
                                  (failing == StoppingDevice::Failing::FirstSectors ? ", the failing write in part" : "");
        StoppingDevice device(image, n, failing);
        DiskImage disk;
        ASSERT_FALSE(disk.open(device)) << where;
        const DiskError e = write(disk, s);
        EXPECT_EQ(e.number, n < steps ? errors::kDeviceError : 0) << where << ": " << e.message;

        MemoryDevice after(device.bytes());
        DiskImage reread;
        ASSERT_FALSE(reread.open(after)) << where;
        std::string content;
        const DiskError r = reread.readFile(s.path, content);
        const bool isOld = s.create ? r.number == errors::kFileNotFound : !r && content == testing::kOldKeys;
        const bool isNew = !r && content == kLongKeys;
        EXPECT_TRUE(isOld || isNew) << where << ": " << r.message;
        if (n == steps) {
          EXPECT_TRUE(isNew) << where;
        } else {
          EXPECT_EQ(e.contentInPlace, isNew) << where << ": the failure says whether the file holds its new content";
        }
        if (!noTools.empty()) continue;
        std::vector<std::string> faults = testing::fsckFaults(dir, s.unwrap(device.bytes()));
        // Stopped between two FAT copies, they differ in the entries of clusters no file
        // holds; DOS reads the first.
        if (n < steps && faults.size() >= 2 && faults[0] == "FATs differ but appear to be intact." &&
            faults[1] == "  Using first FAT.") {
          faults.erase(faults.begin(), faults.begin() + 2);
        }
        // Stopped before its end, a FAT32 write leaves FSInfo's count unknown, as it marked
        // it, for the next reader to count.
        if (n < steps) std::erase_if(faults, [](const std::string& f) { return f.starts_with("Free cluster summary uninitialized"); });
        EXPECT_EQ(faults, std::vector<std::string>{}) << where;
      }
    }
  }
  if (!noTools.empty()) GTEST_SKIP() << "the images were not checked by fsck.fat: " << noTools;
}

}  // namespace
}  // namespace tarv::diskimage
