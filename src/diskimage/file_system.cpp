#include "diskimage/file_system.h"

#include "diskimage/fat/fat_file_system.h"
#include "diskimage/fat/fat_layout.h"

namespace tarv::diskimage {

bool startsAFileSystem(std::span<const std::uint8_t> firstBytes) { return fat::looksLikeFatBootSector(firstBytes); }

DiskError openFileSystem(const DiskView& disk, std::uint64_t start, std::uint64_t room,
                         std::unique_ptr<FileSystem>& fileSystem) {
  fileSystem.reset();
  auto fat = std::make_unique<fat::FatFileSystem>();
  if (DiskError e = fat->open(disk, start, room)) return e;
  fileSystem = std::move(fat);
  return {};
}

}  // namespace tarv::diskimage
