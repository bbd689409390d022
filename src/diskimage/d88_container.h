#pragma once
// D88 images (also named D98 and 88D): a header with a table of up to 164 tracks, and in
// each track its sectors, each a 16-byte header (its ID C, H, R, N, the track's sector
// count, density, deleted mark, status, data size) and its data, in any order. The sectors
// are mapped to a flat disk by their IDs; only a disk whose every track holds the same
// sectors 1 to n, each once, with the track's own cylinder and head, is taken.

#include <cstdint>
#include <span>

#include "diskimage/block_device.h"
#include "diskimage/container.h"
#include "diskimage/disk_error.h"

namespace tarv::diskimage {

enum class D88Recognition { NotD88, OneDisk, SeveralDisks };

// Whether the image starts with a D88 header (its disk size is the file's), or is a file
// of several D88 disks one after another. `probe` is the image's first bytes (up to 0x2B0).
D88Recognition recogniseD88(BlockDevice& device, std::span<const std::uint8_t> probe);

// Maps the disk's sectors: no error, or errors::kBadDisk with the track, the sector and the value
// that does not hold together.
DiskError openD88(BlockDevice& device, std::span<const std::uint8_t> probe, Container& container);

}  // namespace tarv::diskimage
