#pragma once
// A FAT12, FAT16 or FAT32 volume behind the FileSystem interface: where its parts lie
// (FatVolume), and what one open of the image has read of it (OpenVolume), made at its
// first use and dropped after each write, so that nothing a write may have left half
// done is taken as read. A path is followed as path_lookup.h does, a file read as
// file_content.h does, and written copy-on-write (copy_on_write.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diskimage/disk_error.h"
#include "diskimage/disk_view.h"
#include "diskimage/fat/fat_directory.h"
#include "diskimage/fat/fat_volume.h"
#include "diskimage/fat/open_volume.h"
#include "diskimage/file_system.h"

namespace tarv::diskimage::fat {

class FatFileSystem : public FileSystem {
 public:
  FatFileSystem() = default;
  FatFileSystem(const FatFileSystem&) = delete;
  FatFileSystem& operator=(const FatFileSystem&) = delete;

  // Reads and checks the volume's boot sector, as FatVolume::open does.
  DiskError open(const DiskView& disk, std::uint64_t start, std::uint64_t room);

  DiskError find(const std::vector<PackedName>& names, Sought sought, Location& found) override;
  DiskError read(const Location& file, std::string& bytes) override;
  DiskError replace(const Location& file, std::string_view bytes, DosTimestamp written) override;
  DiskError create(const Location& place, std::string_view bytes, DosTimestamp written) override;
  DiskError walk(const std::function<void(const WalkedEntry&)>& visit) override;

 private:
  OpenVolume& opened();
  // The directory a find gave, as this open has read it.
  DiskError directoryAt(const Location& at, Directory& directory);

  FatVolume volume_;
  std::optional<OpenVolume> openVolume_;
};

}  // namespace tarv::diskimage::fat
