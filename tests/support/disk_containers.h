#pragma once
// The emulators' disk image files made around a disk's sectors, as the emulators write
// them: FDI and HDI (a header of eight words), NHD (a signed header), D88 (a track table
// and a header on each sector, the sectors of a track in a shuffled order); and a PC-98
// hard disk (an IPL and a partition table before its partitions).

#include <cstdint>
#include <string>
#include <vector>

#include "support/fat_builder.h"

namespace tarv::testing {

struct Geometry {
  std::uint32_t cylinders = 0;
  std::uint32_t heads = 0;
  std::uint32_t sectors = 0;  // per track
  std::uint32_t sectorSize = 0;
  std::uint64_t bytes() const { return std::uint64_t{cylinders} * heads * sectors * sectorSize; }
};

// The 2HD floppy, 1,261,568 bytes.
inline constexpr Geometry k2hd{77, 2, 8, 1024};

// FDI and HDI share the header: 0, the type, header size, data size, sector size,
// sectors, heads, cylinders.
Bytes withFdiHeader(const Bytes& disk, const Geometry& g, std::uint32_t type = 0x90, std::uint32_t headerSize = 4096);
Bytes withNhdHeader(const Bytes& disk, const Geometry& g, std::uint32_t headerSize = 512);

struct D88Options {
  unsigned shuffleSeed = 1;  // 0: the sectors of a track in their own order
  bool writeProtected = false;
  std::uint8_t media = 0x20;  // 2HD
};

struct D88Image {
  Bytes bytes;
  std::vector<std::uint64_t> sectorStarts;  // where disk sector n's data lie in `bytes`
  std::vector<std::uint64_t> sectorHeaders;  // and its 16-byte header
};

D88Image asD88(const Bytes& disk, const Geometry& g, const D88Options& options = {});
// The disk's sectors taken back out of a D88 image, in their order.
Bytes flatDisk(const D88Image& image, std::uint32_t sectorSize);

struct TestPartition {
  std::uint16_t startCylinder = 1;
  std::uint16_t endCylinder = 1;  // the last cylinder, as PC-98 FORMAT writes it
  std::string name;
  Bytes volume;  // placed at the start cylinder
  std::uint8_t mid = 0xA0;
  std::uint8_t sid = 0xA1;
};

// The disk of geometry `g`: an IPL in sector 0 ("IPL1" at byte 4, 55 AA), the partition
// table in sector 1, each partition's volume at its start cylinder.
Bytes pc98HardDisk(const Geometry& g, const std::vector<TestPartition>& partitions);

// Where partition `p` begins on a disk of geometry `g`.
inline std::uint64_t partitionStart(const Geometry& g, const TestPartition& p) {
  return std::uint64_t{p.startCylinder} * g.heads * g.sectors * g.sectorSize;
}

}  // namespace tarv::testing
