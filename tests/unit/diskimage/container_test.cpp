// Recognising the container around the disk's sectors and mapping them to one flat disk:
// the same volume inside every kind of image reads the same, and a header that does not
// hold together is refused with the value that is wrong.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diskimage/container.h"
#include "image_test_kit.h"
#include "support/byte_fields.h"

namespace tarv::diskimage {
namespace {

using testing::Bytes;
using testing::Geometry;
using testing::put16;
using testing::put32;

// The volume fills the whole disk without a partition table: 160 sectors of 512 bytes make 81920
// bytes.
Bytes diskOf(std::uint32_t sectors, std::uint32_t sectorSize) {
  testing::FatFormat format;
  format.sectorSize = sectorSize;
  format.totalSectors = sectors;
  return testing::keyVolume(format).bytes();
}

Bytes readAll(const DiskView& view) {
  Bytes bytes(view.size());
  // A DiskError converts to true when something failed, so EXPECT_FALSE means success. It cannot
  // be an ASSERT, which returns without a value and so does not compile in a function that returns
  // Bytes.
  EXPECT_FALSE(view.read(0, bytes));
  return bytes;
}

TEST(Container, EachKindGivesTheSameFlatDisk) {
  const Geometry small = testing::floppyOf(160, 512);
  const Bytes disk = diskOf(160, 512);
  const Bytes floppy2hd = diskOf(1232, 1024);
  // 20 x 4 x 17 is 1360 sectors, which leaves room for the 1000-sector volume beside the partition
  // data. The flat disk expected for HDI and NHD is this whole hard disk, not just the volume in
  // it.
  const Geometry hard{20, 4, 17, 512};
  const Bytes hardDisk = testing::pc98HardDisk(hard, {{1, 19, "MS-DOS", diskOf(1000, 512)}});
  struct Case {
    Bytes image;
    ContainerKind kind;
    Geometry geometry;
    Bytes disk;
    const char* why;
  } const cases[] = {
      {floppy2hd, ContainerKind::RawFloppy, testing::k2hd, floppy2hd, "a raw 2HD floppy, known by its size"},
      {testing::withFdiHeader(disk, small), ContainerKind::Fdi, small, disk, "FDI: the header's size from the header"},
      {testing::withFdiHeader(disk, small, 0x90, 256), ContainerKind::Fdi, small, disk, "FDI with a short header"},
      {testing::withFdiHeader(hardDisk, hard, 0), ContainerKind::Hdi, hard, hardDisk, "HDI: a hard disk's geometry"},
      {testing::withNhdHeader(hardDisk, hard), ContainerKind::Nhd, hard, hardDisk, "NHD"},
      {testing::asD88(disk, small).bytes, ContainerKind::D88, small, disk, "D88, its tracks' sectors shuffled"},
      {testing::asD88(disk, small, {0}).bytes, ContainerKind::D88, small, disk, "D88, its sectors in order"},
  };
  for (const Case& k : cases) {
    // The container's view works on this device's bytes, so the device has to live as long as
    // c.disk is used.
    MemoryDevice device(k.image);
    Container c;
    ASSERT_FALSE(openContainer(device, c)) << k.why;
    EXPECT_EQ(c.kind, k.kind) << k.why;
    EXPECT_EQ(c.geometry.cylinders, k.geometry.cylinders) << k.why;
    EXPECT_EQ(c.geometry.heads, k.geometry.heads) << k.why;
    EXPECT_EQ(c.geometry.sectorsPerTrack, k.geometry.sectors) << k.why;
    EXPECT_EQ(c.geometry.sectorSize, k.geometry.sectorSize) << k.why;
    EXPECT_EQ(readAll(c.disk), k.disk) << k.why;
    EXPECT_FALSE(c.writeProtected) << k.why;
  }
}

TEST(Container, AD88WriteReachesOnlyTheSectorsData) {
  const Geometry g = testing::floppyOf(160, 512);
  const testing::D88Image d88 = testing::asD88(diskOf(160, 512), g);
  MemoryDevice device(d88.bytes);
  Container c;
  ASSERT_FALSE(openContainer(device, c));
  // Writing the full size of the view from offset 0 takes in every sector of every track, so a
  // sector mapped to a wrong place shows up either in the data or outside it.
  const Bytes ones(c.disk.size(), 0xFF);
  ASSERT_FALSE(c.disk.write(0, ones));
  // The sectors are gathered from the places recorded when the image was built, not through the
  // container, so a mapping that is wrong the same way for reads and writes cannot pass.
  EXPECT_EQ(testing::flatDisk({device.bytes(), d88.sectorStarts, {}}, 512), ones);
  // Everything else, the header and every sector's header, as it was.
  Bytes outside = device.bytes();
  Bytes expected = d88.bytes;
  // The sector data now differs on purpose, so it is zeroed in both copies; whatever still differs
  // is a byte the write should have left alone.
  for (const std::uint64_t start : d88.sectorStarts) {
    std::fill_n(outside.begin() + static_cast<std::ptrdiff_t>(start), 512, 0);
    std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(start), 512, 0);
  }
  EXPECT_EQ(outside, expected);
}

// Write protection does not make opening fail; it is only reported in the flag, and acting on it
// is left to the caller.
TEST(Container, AD88ImageSaysWhetherTheDiskIsWriteProtected) {
  const Geometry g = testing::floppyOf(160, 512);
  MemoryDevice device(testing::asD88(diskOf(160, 512), g, {1, true}).bytes);
  Container c;
  ASSERT_FALSE(openContainer(device, c));
  EXPECT_TRUE(c.writeProtected);
}

// The image is a function rather than bytes, so it is built only when its row is checked.
struct Refusal {
  std::function<Bytes()> image;
  std::string said;  // a part of the message
  const char* why;
};

// The error number alone would also accept a refusal for some other reason; the message part ties
// each row to the check it is meant for.
void expectRefused(const Refusal& k) {
  MemoryDevice device(k.image());
  Container c;
  const DiskError e = openContainer(device, c);
  EXPECT_EQ(e.number, errors::kBadDisk) << k.why << ": " << e.message;
  EXPECT_NE(e.message.find(k.said), std::string::npos) << k.why << ": " << e.message;
}

TEST(Container, RefusesAnArchiveOrAnUnknownFile) {
  const Refusal cases[] = {
      {[] { return testing::bytesOf("PK\x03\x04 and the rest of a zip file"); }, "a zip archive", "a zip file"},
      {[] { return testing::bytesOf("\x1F\x8B\x08 gzip"); }, "a gzip file", "a gzip file"},
      {[] { return testing::bytesOf("xx-lh5- LHA"); }, "an LHA archive", "an LHA archive"},
      {[] { return Bytes(1000, 0x41); }, "not a disk image this tool knows", "no header and no floppy's size"},
      {[] { return Bytes(); }, "0 bytes", "an empty file"},
  };
  for (const Refusal& k : cases) expectRefused(k);
}

TEST(Container, RefusesAHeaderThatDoesNotHoldTogether) {
  const Geometry g = testing::floppyOf(160, 512);
  const Bytes disk = diskOf(160, 512);
  // Each call of the inner lambda starts from a fresh, valid image, so the changed field is the
  // only fault. It captures by value because the change passed in is a temporary that is gone by
  // the time the image is built.
  const auto fdi = [&](const std::function<void(Bytes&)>& change) {
    return [=] {
      Bytes b = testing::withFdiHeader(disk, g);
      change(b);
      return b;
    };
  };
  const auto nhd = [&](const std::function<void(Bytes&)>& change) {
    return [=] {
      Bytes b = testing::withNhdHeader(disk, g);
      change(b);
      return b;
    };
  };
  // The geometry gives 81920 bytes of data, so a size of 1000 contradicts it. Changed sectors,
  // heads or cylinders contradict the data size as well, yet the messages expected name the field
  // itself: its range has to be checked before the product.
  const Refusal cases[] = {
      {fdi([](Bytes& b) { put32(b, 12, 1000); }), "says 1000 bytes of data", "an FDI data size off the geometry"},
      {fdi([](Bytes& b) { put32(b, 20, 0); }), "0 sectors per track", "an FDI track of no sectors"},
      {fdi([](Bytes& b) { put32(b, 24, 300); }), "300 heads", "more heads than there can be"},
      {fdi([](Bytes& b) { put32(b, 28, 70000); }), "70000 cylinders", "more cylinders than there can be"},
      {fdi([](Bytes& b) { b.resize(b.size() - 512); }), "longer than the image's", "an FDI cut short"},
      {nhd([](Bytes& b) { put16(b, 0x11C, 300); }), "sector size 300", "an NHD sector size that is none"},
      {nhd([](Bytes& b) { put32(b, 0x110, 16); }), "header size of 16 bytes", "an NHD header shorter than itself"},
      {nhd([](Bytes& b) { b.resize(0x100); }), "cut short", "an NHD file that ends in its header"},
  };
  for (const Refusal& k : cases) expectRefused(k);
}

TEST(Container, RefusesAD88DiskWhoseSectorsCannotBeMapped) {
  const Geometry g = testing::floppyOf(160, 512);
  const Bytes disk = diskOf(160, 512);
  // With the sectors in order, sector index s on a track carries ID s + 1, which the rows below
  // rely on; shuffled sectors would break that.
  const testing::D88Image sorted = testing::asD88(disk, g, {0});
  // Sector s of track t, its header's byte `field`.
  const auto header = [&](std::uint32_t track, std::uint32_t sector, std::size_t field) {
    // Headers are listed track after track: header(3, 4, 2) is entry 3 x 8 + 4 = 28, the header
    // with ID 5, at its ID byte.
    return sorted.sectorHeaders[track * g.sectors + sector] + field;
  };
  const auto d88 = [&](const std::function<void(Bytes&)>& change) {
    return [=] {
      Bytes b = sorted.bytes;
      change(b);
      return b;
    };
  };
  // Tracks alternate heads, so track 3 is cylinder 1, head 1, and track 2 is cylinder 1, head 0. A
  // count of 9 in sector 1 of track 5 clashes within its track, while in the first sector of track
  // 6 it is compared with track 0. Table entries are 4 bytes from 0x20, so track 2's is at 0x28,
  // and an entry holding 0x28 points at byte 40, inside the table itself.
  const Refusal cases[] = {
      {d88([&](Bytes& b) { b[header(3, 4, 2)] = 2; }), "sector ID 2 appears twice", "a duplicate sector ID"},
      {d88([&](Bytes& b) { b[header(3, 4, 2)] = 9; }), "sector ID 9 outside 1 to 8", "an ID past the track's count"},
      {d88([&](Bytes& b) { b[header(3, 4, 0)] = 7; }), "says cylinder 7, head 1", "a sector of another cylinder"},
      {d88([&](Bytes& b) { b[header(2, 0, 1)] = 1; }), "head 1, on the track of cylinder 1, head 0", "another head"},
      {d88([&](Bytes& b) { b[header(5, 1, 3)] = 3; }), "N=3 and 512 bytes", "a size code off the data size"},
      {d88([&](Bytes& b) { put16(b, header(5, 1, 4), 9); }), "holds 9 sectors", "a sector count off the track's"},
      {d88([&](Bytes& b) { put16(b, header(6, 0, 4), 9); }), "track 6 holds 9 sectors, track 0 holds 8",
       "a track of more sectors than the first"},
      {d88([&](Bytes& b) { b[header(1, 2, 7)] = 0x10; }), "deleted-data mark", "a deleted sector"},
      {d88([&](Bytes& b) { b[header(1, 2, 8)] = 0xB0; }), "read error (status 0xB0)", "a sector read with a CRC error"},
      {d88([&](Bytes& b) { b[0x1B] = 0x55; }), "media type 0x55", "an unknown media type"},
      {d88([&](Bytes& b) { put32(b, 0x20 + 4 * 2, 0); }), "track 2 is missing, but tracks follow it", "a hole"},
      {d88([&](Bytes& b) { put32(b, 0x20 + 4 * 3, 0x28); }), "begins at byte 40, inside the track table",
       "a track inside the table"},
      {d88([&](Bytes& b) { put32(b, 0x20, 0); }), "track 0 is missing", "no first track"},
      {d88([&](Bytes& b) { b.insert(b.end(), b.begin(), b.end()); }), "several disks", "two disks in one file"},
  };
  for (const Refusal& k : cases) expectRefused(k);
}

TEST(Container, RefusesD88TracksThatShareBytes) {
  // Tracks of one 128-byte sector: track 3's table entry leads into track 2's data, where
  // a header fit for track 3 stands, so that both map, on the same bytes.
  const Geometry g{2, 2, 1, 128};
  // Two cylinders, two heads and one sector per track make four tracks, so a track's number is
  // also its index in sectorHeaders and sectorStarts.
  const testing::D88Image d88 = testing::asD88(Bytes(g.bytes(), 0), g, {0});
  Bytes b = d88.bytes;
  const std::uint64_t inside = d88.sectorStarts[2];
  // The 16 bytes copied are track 3's own sector header, so cylinder, head and ID still agree with
  // the track when it is read from the new place. Without them the image would be refused for a
  // bad header before the overlap mattered.
  std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(d88.sectorHeaders[3]), 16, b.begin() + static_cast<std::ptrdiff_t>(inside));
  put32(b, 0x20 + 4 * 3, static_cast<std::uint32_t>(inside));
  expectRefused({[&] { return b; }, "tracks 2 and 3 overlap in the image", "two tracks on the same bytes"});
}

}  // namespace
}  // namespace tarv::diskimage
