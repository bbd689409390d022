#include "diskimage/fat/fat_volume.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarv::diskimage::fat {

DiskError FatVolume::open(const DiskView& disk, std::uint64_t start, std::uint64_t room) {
  disk_ = disk;
  start_ = start;
  layout_ = FatLayout{};
  if (!disk.holds(start, kBootSectorFields)) {
    return diskError(errors::kBadDisk, "the disk ends before the volume's boot sector");
  }
  room = std::min(room, disk.size() - start);
  std::vector<std::uint8_t> boot(kBootSectorFields);
  if (DiskError e = disk.read(start, boot)) return e;
  if (!looksLikeFatBootSector(boot)) {
    return diskError(errors::kBadDisk, "no FAT file system: its boot sector starts " + hex(boot[0]) + " " +
                                           hex(boot[1]) + " " + hex(boot[2]) + ", not with a jump");
  }
  return readFatLayout(boot, room, layout_);
}

DiskError FatVolume::checkInside(std::uint64_t offset, std::uint64_t count) const {
  const std::uint64_t size = layout_.bytes();
  if (offset <= size && count <= size - offset) return {};
  return diskError(errors::kBadDisk, "bytes " + std::to_string(offset) + " to " + std::to_string(offset + count) +
                                         " lie outside the volume's " + std::to_string(size) + " bytes");
}

DiskError FatVolume::read(std::uint64_t offset, std::span<std::uint8_t> into) const {
  if (DiskError e = checkInside(offset, into.size())) return e;
  return disk_.read(start_ + offset, into);
}

DiskError FatVolume::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) const {
  if (DiskError e = checkInside(offset, bytes.size())) return e;
  return disk_.write(start_ + offset, bytes);
}

}  // namespace tarv::diskimage::fat
