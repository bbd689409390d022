#pragma once
// One FAT volume as one open of the image sees it: where its parts lie (FatVolume), its FAT
// read a few sectors at a time as entries are asked for, and its directories, each read
// once however often a search, a path or a check comes back to it. A write drops all it
// read, so that nothing it may have left half done is taken as read.

#include <cstdint>
#include <map>
#include <string>

#include "diskimage/disk_error.h"
#include "diskimage/fat/fat_directory.h"
#include "diskimage/fat/fat_table.h"
#include "diskimage/fat/fat_volume.h"

namespace tarv::diskimage::fat {

class OpenVolume {
 public:
  // `volume` outlives this.
  explicit OpenVolume(const FatVolume& volume) : volume_(volume), table_(volume) {}
  OpenVolume(const OpenVolume&) = delete;
  OpenVolume& operator=(const OpenVolume&) = delete;

  const FatVolume& fat() const { return volume_; }
  const FatLayout& layout() const { return volume_.layout(); }
  FatTable& table() { return table_; }

  // The directory that starts at `firstCluster` (0: the root), reached as `path`, as
  // readDirectory gives it.
  DiskError directory(std::uint32_t firstCluster, const std::string& path, Directory& into);

  // Forgets every FAT sector and directory read.
  void forget();

 private:
  const FatVolume& volume_;
  FatTable table_;
  std::map<std::uint32_t, Directory> directories_;  // by first cluster; their paths as first reached
};

}  // namespace tarv::diskimage::fat
