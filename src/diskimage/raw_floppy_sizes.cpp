#include "diskimage/raw_floppy_sizes.h"

namespace tarv::diskimage {

namespace {

constexpr DiskGeometry kRawFloppies[] = {
    {77, 2, 8, 1024},  // 2HD, 1,261,568 bytes
    {80, 2, 18, 512},  // 1.44 MB
    {80, 2, 15, 512},  // 2HC, 1.2 MB
    {80, 2, 9, 512},   // 720 KB
    {80, 2, 8, 512},   // 2DD, 640 KB
};

}  // namespace

std::optional<DiskGeometry> rawFloppyGeometry(std::uint64_t size) {
  for (const DiskGeometry& g : kRawFloppies) {
    if (std::uint64_t{g.cylinders} * g.heads * g.sectorsPerTrack * g.sectorSize == size) return g;
  }
  return std::nullopt;
}

}  // namespace tarv::diskimage
