#pragma once
// What holds the disk's sectors: a raw floppy image, or an emulator's image with a header
// (FDI, HDI, NHD) or with a track table and a header on every sector (D88, also named D98
// and 88D). Opening one gives the disk as a flat run of sectors.

#include <cstdint>
#include <string_view>

#include "diskimage/block_device.h"
#include "diskimage/disk_error.h"
#include "diskimage/disk_view.h"

namespace tarv::diskimage {

enum class ContainerKind { RawFloppy, Fdi, Hdi, Nhd, D88 };

struct DiskGeometry {
  std::uint32_t cylinders = 0;
  std::uint32_t heads = 0;
  std::uint32_t sectorsPerTrack = 0;
  std::uint32_t sectorSize = 0;
};

struct Container {
  ContainerKind kind = ContainerKind::RawFloppy;
  DiskGeometry geometry;
  DiskView disk;
  // The image says the disk may not be written (a D88's write-protect flag).
  bool writeProtected = false;
};

// "raw floppy", "FDI", "HDI", "NHD", "D88".
std::string_view containerName(ContainerKind kind);

// Whether the disk may be a hard disk, with a PC-98 partition table.
bool mayHoldPartitions(ContainerKind kind);

// Recognises the container of `device` by its content and checks that its header holds
// together: no error, or errors::kBadDisk naming the container and the value that does not hold
// (an archive, such as a zip file, and anything unknown are refused by name).
DiskError openContainer(BlockDevice& device, Container& container);

}  // namespace tarv::diskimage
