/*
 * Wraps raw sector data in the headers of disk image files, and lays out a partitioned hard disk
 * in memory. The flat formats put a filled-in header ahead of the disk's unchanged bytes, while
 * the D88 writer copies sector by sector, giving each its own header and noting where it landed.
 * That index, kept in disk order, is what lets flatDisk undo the shuffle.
 */
#include "support/disk_containers.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>

#include "support/byte_fields.h"

namespace tarv::testing {

namespace {

Bytes behind(const Bytes& header, const Bytes& disk) {
  Bytes out = header;
  out.insert(out.end(), disk.begin(), disk.end());
  return out;
}

// Counts the doublings from 128 that reach the size: 1024 gives 3, and 128 or less gives 0.
std::uint8_t sizeCode(std::uint32_t sectorSize) {
  std::uint8_t n = 0;
  while ((128u << n) < sectorSize) ++n;
  return n;
}

}  // namespace

// The first word stays 0 from the fill. The last field ends at byte 32, so a smaller headerSize
// makes put32 throw.
Bytes withFdiHeader(const Bytes& disk, const Geometry& g, std::uint32_t type, std::uint32_t headerSize) {
  Bytes header(headerSize, 0);
  put32(header, 4, type);
  put32(header, 8, headerSize);
  put32(header, 12, static_cast<std::uint32_t>(disk.size()));
  put32(header, 16, g.sectorSize);
  put32(header, 20, g.sectors);
  put32(header, 24, g.heads);
  put32(header, 28, g.cylinders);
  return behind(header, disk);
}

Bytes withNhdHeader(const Bytes& disk, const Geometry& g, std::uint32_t headerSize) {
  Bytes header(headerSize, 0);
  // The length is given because the literal holds a NUL, where a plain conversion from char* would
  // stop.
  const std::string signature("T98HDDIMAGE.R0\0", 15);
  std::copy(signature.begin(), signature.end(), header.begin());
  const std::string comment = "made by tarv's tests";
  std::copy(comment.begin(), comment.end(), header.begin() + 0x10);
  put32(header, 0x110, headerSize);
  put32(header, 0x114, g.cylinders);
  put16(header, 0x118, g.heads);
  put16(header, 0x11A, g.sectors);
  put16(header, 0x11C, g.sectorSize);
  return behind(header, disk);
}

D88Image asD88(const Bytes& disk, const Geometry& g, const D88Options& options) {
  constexpr std::size_t kHeader = 0x2B0;
  const std::uint32_t tracks = g.cylinders * g.heads;
  // The 4-byte track offsets run from 0x20 to the header's end at 0x2B0: 656 bytes, so 164
  // entries.
  if (tracks > 164) throw std::invalid_argument("a D88 image holds 164 tracks at most");
  D88Image image;
  image.bytes.assign(kHeader, 0);
  const std::string name = "TARV TEST";
  std::copy(name.begin(), name.end(), image.bytes.begin());
  image.bytes[0x1A] = options.writeProtected ? 0x10 : 0x00;
  image.bytes[0x1B] = options.media;
  image.sectorStarts.assign(std::size_t{tracks} * g.sectors, 0);
  image.sectorHeaders.assign(image.sectorStarts.size(), 0);
  std::mt19937 random(options.shuffleSeed);
  for (std::uint32_t t = 0; t < tracks; ++t) {
    // Taken before the track's sectors are appended, so the current size is where the track
    // begins. Entries past the last track stay 0.
    put32(image.bytes, 0x20 + 4 * t, static_cast<std::uint32_t>(image.bytes.size()));
    std::vector<std::uint32_t> order(g.sectors);
    std::iota(order.begin(), order.end(), 0);
    if (options.shuffleSeed != 0) std::shuffle(order.begin(), order.end(), random);
    for (const std::uint32_t s : order) {
      // The sector's place on the disk, whatever its turn in the shuffled file. `disk` must hold
      // g.bytes() bytes, as the copy below relies on it.
      const std::size_t index = std::size_t{t} * g.sectors + s;
      const std::uint64_t at = image.bytes.size();
      image.bytes.resize(at + 16, 0);
      image.bytes[at + 0] = static_cast<std::uint8_t>(t / g.heads);
      image.bytes[at + 1] = static_cast<std::uint8_t>(t % g.heads);
      image.bytes[at + 2] = static_cast<std::uint8_t>(s + 1);
      image.bytes[at + 3] = sizeCode(g.sectorSize);
      put16(image.bytes, at + 4, g.sectors);
      put16(image.bytes, at + 14, g.sectorSize);
      image.sectorHeaders[index] = at;
      image.sectorStarts[index] = at + 16;
      const auto from = disk.begin() + static_cast<std::ptrdiff_t>(index * g.sectorSize);
      image.bytes.insert(image.bytes.end(), from, from + g.sectorSize);
    }
  }
  // The header's size field has to wait until the last sector is in.
  put32(image.bytes, 0x1C, static_cast<std::uint32_t>(image.bytes.size()));
  return image;
}

Bytes flatDisk(const D88Image& image, std::uint32_t sectorSize) {
  Bytes disk;
  for (const std::uint64_t start : image.sectorStarts) {
    const auto from = image.bytes.begin() + static_cast<std::ptrdiff_t>(start);
    disk.insert(disk.end(), from, from + sectorSize);
  }
  return disk;
}

Bytes pc98HardDisk(const Geometry& g, const std::vector<TestPartition>& partitions) {
  Bytes disk(g.bytes(), 0);
  // The IPL starts with a jump as a FAT boot sector does.
  disk[0] = 0xEB;
  disk[1] = 0x0A;
  disk[2] = 0x90;
  disk[3] = 0x90;
  std::copy_n("IPL1", 4, disk.begin() + 4);
  disk[0x1FE] = 0x55;
  disk[0x1FF] = 0xAA;
  for (std::size_t i = 0; i < partitions.size(); ++i) {
    const TestPartition& p = partitions[i];
    // Entries are 32 bytes from sector 1 on: with 512-byte sectors the third is at 512 + 64 = 576.
    const std::uint64_t entry = g.sectorSize + i * 32;
    disk[entry] = p.mid;
    disk[entry + 1] = p.sid;
    put16(disk, entry + 10, p.startCylinder);  // sector and head 0
    put16(disk, entry + 6, p.startCylinder);   // the IPL's too
    put16(disk, entry + 14, p.endCylinder);
    std::string name = p.name;
    name.resize(16, ' ');
    std::copy(name.begin(), name.end(), disk.begin() + static_cast<std::ptrdiff_t>(entry + 16));
    // Cylinder 0 holds the IPL and the table, so a volume starting there would overwrite them.
    // With 8 heads and 17 sectors of 512 bytes, cylinder 1 starts at 69,632.
    const std::uint64_t start = partitionStart(g, p);
    if (start + p.volume.size() > disk.size()) throw std::length_error("the partition does not fit on the disk");
    std::copy(p.volume.begin(), p.volume.end(), disk.begin() + static_cast<std::ptrdiff_t>(start));
  }
  return disk;
}

}  // namespace tarv::testing
